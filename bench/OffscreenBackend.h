// OffscreenBackend: one offscreen SDL window with its GL context and renderer at the benchmarks'
// picture size, opened on first use and kept for the process (GL contexts are costly to open, and
// every case of a benchmark draws with the same one). A context that cannot open ends the run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/SdlBackend.h"

namespace wg::bench {

constexpr int kShotWidth = 1280, kShotHeight = 720;

inline SdlBackend& offscreenBackend(const char* benchName) {
    static SdlBackend* b = [benchName] {
        SdlBackend::Options o;
        o.width = kShotWidth;
        o.height = kShotHeight;
        o.offscreen = true;
        auto* created = new SdlBackend(o);
        std::string error;
        if (!created->open(error)) {
            std::fprintf(stderr, "%s: %s\n", benchName, error.c_str());
            std::exit(1);
        }
        return created;
    }();
    return *b;
}

}  // namespace wg::bench
