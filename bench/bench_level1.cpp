// Level 1 from the shipped content, headless: loading it (files, templates, avatar, navmesh) and the
// simulation cost of one idle frame (hero standing, no wave running). Run with
// --benchmark_repetitions=5 for medians.
#include <benchmark/benchmark.h>

#include "bench/ContentRun.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace wg {
namespace {

// Level 1 loaded through the shared content harness.
struct Level1Run : ContentRun {
    bool load(benchmark::State& state) { return ContentRun::load(state, "Level1"); }
};

void BM_LoadLevel1(benchmark::State& state) {
    Level1Run run;
    for (auto _ : state) {
        if (!run.load(state)) break;
        benchmark::DoNotOptimize(run.scene.objects().size());
    }
    state.counters["objects"] = static_cast<double>(run.scene.objects().size());
}
BENCHMARK(BM_LoadLevel1)->Unit(benchmark::kMillisecond);

void BM_Level1IdleFrame(benchmark::State& state) {
    Level1Run run;
    if (!run.load(state)) return;
    for (int i = 0; i < 60; ++i) run.frame();  // past the first frame's starts and the hero's landing
    for (auto _ : state) run.frame();
}
BENCHMARK(BM_Level1IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wg

BENCHMARK_MAIN();
