// One bot game of level 1 from load to the finish panel, headless at the fixed step, as
// `wavegate --autoplay` plays it. The goal: under a second of wall time, at least 150 times real time
// (the "speedup" counter: game seconds per wall second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdControllerSet.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/level/GameController.h"

namespace {

void BM_AutoplayLevel1(benchmark::State& state) {
    wg::Log::setEcho(false);
    wg::ContentLoader content(wg::ContentLoader::findRoot(""));
    std::vector<wg::ContentError> errors;
    content.loadBuildList(errors);
    content.loadAssets(errors);
    double gameSeconds = 0, wallSeconds = 0;
    int won = 0, runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        wg::Input::reset();
        wg::EventSystem::reset();
        wg::Prefs::reset();
        wg::Prefs::setInt(GameController::kChoiceHeroKey, 0);
        wg::Scene scene;
        scene.random().reseed(1);
        wg::HeadlessBackend backend;
        wg::App app(scene, backend);
        auto& scenes = scene.system<wg::SceneManager>();
        scenes.setContent(&content);
        if (!scenes.loadNow("Level1", errors)) {
            state.SkipWithError("Level1 did not load");
            return;
        }
        AdControllerSet::ensure(scene);
        AutoplaySession bot(app, AutoplaySettings{}, 0);
        app.run();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += scene.time().time;
        won += bot.won() ? 1 : 0;
        ++runs;
    }
    state.counters["game_s"] = gameSeconds / runs;
    state.counters["speedup"] = gameSeconds / wallSeconds;
    state.counters["won"] = static_cast<double>(won) / runs;
}
BENCHMARK(BM_AutoplayLevel1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
