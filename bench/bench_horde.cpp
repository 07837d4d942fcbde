// The horde level as shipped, headless: its director hurried on (a portal that cannot fall, the
// first wave at once and large) until 2,000 enemies are alive, then the frame at that size, all of
// it — crowd, physics, enemies, animators — on one core. Goal: under 4 ms.
#include <benchmark/benchmark.h>

#include "bench/ContentRun.h"
#include "game/level/GameController.h"
#include "game/waves/HordeDirector.h"

namespace wg {
namespace {

struct HordeRun : ContentRun {
    HordeDirector* director = nullptr;

    int live() const { return static_cast<int>(scene.findAllWithTag("Enemy").size()); }

    bool fill(benchmark::State& state, int target) {
        if (!load(state, "Horde")) return false;
        scene.findWithTag("Player")->transform().setPosition({28, 0, 20});  // away from every path
        scene.findWithTag("GameController")->getComponent<GameController>()->portalLifeCount = 1 << 30;
        director = scene.find("Waves")->getComponent<HordeDirector>();
        director->maxAlive = target;
        director->firstWaveCount = 1 << 20;
        director->spawnPerSecond = 240;
        director->pauseLeft = 0;
        for (int i = 0; i < 60 * 120 && live() < target; ++i) frame();
        if (live() < target) return state.SkipWithError("the horde never reached its size"), false;
        return true;
    }
};

[[gnu::noinline]] void runHordeFrames(HordeRun& run, int frames) {
    for (int i = 0; i < frames; ++i) run.frame();
}

// Arg: live enemies.
void BM_HordeFrame(benchmark::State& state) {
    HordeRun run;
    if (!run.fill(state, static_cast<int>(state.range(0)))) return;
    for (auto _ : state) runHordeFrames(run, 1);
    state.counters["alive"] = run.live();
    state.counters["released"] = run.director->released;
}
BENCHMARK(BM_HordeFrame)->Arg(1000)->Arg(2000)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wg

BENCHMARK_MAIN();
