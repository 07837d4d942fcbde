// Level 1 from the shipped content, headless: loading it (files, templates, avatar, navmesh) and the
// simulation cost of one idle frame (hero standing, no wave running). Run with
// --benchmark_repetitions=5 for medians.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace wg {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Level1Run {
    ContentLoader content{ContentLoader::findRoot("")};
    Scene scene;
    SceneManager* scenes = nullptr;

    Level1Run() {
        Log::setEcho(false);
        Prefs::reset();
        std::vector<ContentError> errors;
        content.loadBuildList(errors);
        content.loadAssets(errors);
        scenes = &scene.system<SceneManager>();
        scenes->setContent(&content);
    }

    bool load(benchmark::State& state) {
        std::vector<ContentError> errors;
        if (scenes->loadNow("Level1", errors)) return true;
        state.SkipWithError(errors.empty() ? "Level1 did not load" : errors.front().text().c_str());
        return false;
    }

    void frame() {
        Input::beginFrame(kDt);
        scene.frame(kDt);
    }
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
