// Waves and enemies from the shipped content, headless: one frame of Level 1 with 300 live enemies
// walking (the hero parked out of their reach), and a whole three-wave round of Level 1 with its
// simulated-to-wall-clock ratio. For callgrind, run the fixed-count frame benchmark with
//   valgrind --tool=callgrind --toggle-collect='*runEnemyFrames*' bench/bench_waves
//            --benchmark_filter='BM_Level1FrameWithEnemies/300'
// (and /0 for the level's own cost) and divide the difference by enemies x frames.
#include <benchmark/benchmark.h>

#include "bench/ContentRun.h"

#include <chrono>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/enemies/ZombieMotor.h"
#include "game/level/GameController.h"
#include "game/player/PlayerMotor.h"

namespace wg {
namespace {

constexpr int kMeasuredFrames = 300;

struct LevelRun : ContentRun {
    bool load(benchmark::State& state, const char* name) {
        if (!ContentRun::load(state, name)) return false;
        // The hero stands in the north-east corner, away from every path.
        scene.findWithTag("Player")->transform().setPosition({28, 0, 20});
        return true;
    }

    GameController* hub() const { return scene.findWithTag("GameController")->getComponent<GameController>(); }
    PlayerMotor* hero() const { return scene.findWithTag("Player")->getComponent<PlayerMotor>(); }
};

// Spreads 300 walkers over Level 1 about as far apart as a door releases them (a few units), each
// heading for the far side wall, so that all of them keep walking for the whole measurement.
int spawnWalkers(LevelRun& run, benchmark::State& state, int count) {
    std::vector<ContentError> errors;
    auto zombie = run.content.loadTemplate("enemies/Zombie", errors);
    if (!zombie) {
        state.SkipWithError("enemies/Zombie did not load");
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        const float x = -27.0f + 54.0f * static_cast<float>(i % 20) / 19.0f;
        const float z = -22.0f + 3.5f * static_cast<float>(i / 20);
        GameObject* start = run.scene.createObject("WalkFrom");
        start->transform().setPosition({x, 0, z});
        GameObject* goal = run.scene.createObject("WalkTo");
        goal->transform().setPosition({x > 0 ? -29.0f : 29.0f, 0, z});
        GameObject* enemy = run.scene.instantiate(zombie.get(), {x, 0, z}, Quat(1, 0, 0, 0));
        auto* zm = enemy->getComponent<ZombieMotor>();
        zm->wayPoints = {Ref<GameObject>(start), Ref<GameObject>(goal)};
        zm->wayCounter = 1;
    }
    for (int i = 0; i < 60; ++i) run.frame();  // starts, first paths, anyone spawned inside a rock gone
    return static_cast<int>(run.scene.findAllWithTag("Enemy").size());
}

[[gnu::noinline]] void runEnemyFrames(LevelRun& run, int frames) {
    for (int i = 0; i < frames; ++i) run.frame();
}

// Arg: the number of walkers; 0 gives the level's own cost to subtract.
void BM_Level1FrameWithEnemies(benchmark::State& state) {
    LevelRun run;
    if (!run.load(state, "Level1")) return;
    const int live = spawnWalkers(run, state, static_cast<int>(state.range(0)));
    for (auto _ : state) runEnemyFrames(run, 1);
    state.counters["enemies"] = live;
    state.counters["stillWalking"] = static_cast<double>(run.scene.findAllWithTag("Enemy").size());
}
BENCHMARK(BM_Level1FrameWithEnemies)->Arg(0)->Arg(300)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

// A whole round: press start wave whenever it is offered, until the main door finishes the round.
void BM_Level1ThreeWaveRound(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelRun run;
        if (!run.load(state, "Level1")) return;
        Button* start = run.scene.find("HUD/StartWave")->getComponent<Button>();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        int frames = 0;
        while (!run.hero()->finish && frames < 60 * 60 * 10) {
            if (start->interactable && start->isActiveAndEnabled()) start->click();
            run.frame();
            ++frames;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += frames * static_cast<double>(ContentRun::kDt);
        if (run.hub()->enemyCount != 0) state.SkipWithError("the round ended with enemies left");
    }
    state.counters["simulatedSeconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["timesRealTime"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_Level1ThreeWaveRound)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace wg

BENCHMARK_MAIN();
