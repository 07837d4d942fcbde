// ContentError: one problem found in a content file — which file, which object (path of names from
// the file's root), which field, and why. Loading collects them instead of stopping at the first.
#pragma once

#include <string>

namespace wg {

struct ContentError {
    std::string file;
    std::string path;   // "Level/Spawner/Door1"; empty for file-level problems
    std::string field;  // "Door.openSpeed", "position"; empty if none
    std::string message;

    // "content/scenes/a.json: Level/Door1: Door.openSpeed: expected a number, got string \"x\""
    std::string text() const {
        std::string out = file;
        for (const std::string* part : {&path, &field})
            if (!part->empty()) out += (out.empty() ? "" : ": ") + *part;
        return out + (out.empty() ? "" : ": ") + message;
    }
};

}  // namespace wg
