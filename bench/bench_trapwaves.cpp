// Traps at work on level 1 as shipped, headless: one frame with 300 walking enemies and 40 placed
// traps (four of each of the ten shipped kinds, activated as placement activates them) against the
// same frame with no traps (goal: within 1.3x). The enemies are too tough to die of the traps so
// that both runs carry the same crowd; what the traps kill or capture anyway (blasts, slimes,
// captures) is topped up before the measurement starts, and `stillWalking` says how many were left.
// Run with --benchmark_repetitions=5 for medians.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ContentRun.h"
#include "engine/core/Math.h"
#include "game/enemies/EnemyHp.h"
#include "game/enemies/ZombieMotor.h"
#include "game/traps/BuildTrap.h"

namespace wg {
namespace {

constexpr int kWalkers = 300;
constexpr int kMeasuredFrames = 300;
constexpr float kTough = 1e7f;
const char* const kTrapKinds[] = {"traps/Spikes", "traps/Ice",  "traps/Jaws", "traps/Turret",    "traps/Poison",
                                  "traps/Portal", "traps/Bomb", "traps/Fan",  "traps/ArrowWall", "traps/PoliceMan"};

struct TrapWaveRun : ContentRun {
    std::shared_ptr<const Template> zombie;

    bool setUp(benchmark::State& state, int traps) {
        if (!load(state, "Level1")) return false;
        scene.findWithTag("Player")->transform().setPosition({28, 0, 20});  // away from every path
        std::vector<ContentError> errors;
        zombie = content.loadTemplate("enemies/Zombie", errors);
        if (!zombie) return state.SkipWithError("enemies/Zombie did not load"), false;
        for (int i = 0; i < kWalkers; ++i) spawnWalker(i);
        if (!placeTraps(state, traps)) return false;
        // Past the starts, the first firings, the spent bombs and the first captures; then the
        // crowd is made whole again so both runs measure the same number of walkers.
        for (int i = 0; i < 240; ++i) frame();
        topUp();
        for (int i = 0; i < 10; ++i) frame();
        return true;
    }

    // Walkers about as far apart as a door releases them, heading for the far side wall along
    // rows that the traps stand on, so that they keep walking through the measurement.
    void spawnWalker(int i) {
        const float x = -27.0f + 54.0f * static_cast<float>(i % 20) / 19.0f;
        const float z = -22.0f + 3.5f * static_cast<float>(i / 20);
        GameObject* start = scene.createObject("WalkFrom");
        start->transform().setPosition({x, 0, z});
        GameObject* goal = scene.createObject("WalkTo");
        goal->transform().setPosition({x > 0 ? -29.0f : 29.0f, 0, z});
        GameObject* enemy = scene.instantiate(zombie.get(), {x, 0, z}, Quat(1, 0, 0, 0));
        auto* zm = enemy->getComponent<ZombieMotor>();
        zm->wayPoints = {Ref<GameObject>(start), Ref<GameObject>(goal)};
        zm->wayCounter = 1;
        enemy->getComponent<EnemyHp>()->hpEnemy = kTough;
    }

    // Walkers that some trap or trap projectile has hit: shows the traps were at work.
    double hurt() const {
        int n = 0;
        for (GameObject* e : scene.findAllWithTag("Enemy")) {
            const EnemyHp* hp = e->getComponent<EnemyHp>();
            n += hp->hpEnemy < hp->maxHpEnemy ? 1 : 0;
        }
        return n;
    }

    void topUp() {
        for (int i = static_cast<int>(scene.findAllWithTag("Enemy").size()); i < kWalkers; ++i) spawnWalker(i);
    }

    // Eight traps on every third row of walkers, kinds taken in turn; activated as a released
    // preview is (BuildITTrap), facing up as placement turns them.
    bool placeTraps(benchmark::State& state, int count) {
        std::vector<std::shared_ptr<const Template>> kinds;
        for (const char* name : kTrapKinds) {
            std::vector<ContentError> errors;
            kinds.push_back(content.loadTemplate(name, errors));
            if (!kinds.back()) return state.SkipWithError((std::string(name) + " did not load").c_str()), false;
        }
        const Quat facingUp = lookRotation({0, 1, 0});
        for (int i = 0; i < count; ++i) {
            const float x = -21.0f + 42.0f * static_cast<float>(i % 8) / 7.0f;
            const float z = -22.0f + 3.5f * 3.0f * static_cast<float>(i / 8);
            GameObject* trap =
                scene.instantiate(kinds[static_cast<std::size_t>(i) % kinds.size()].get(), {x, 0, z}, facingUp);
            if (BuildTrap* build = trap->getComponentInChildren<BuildTrap>()) build->BuildITTrap();
        }
        return true;
    }
};

[[gnu::noinline]] void runTrapFrames(TrapWaveRun& run, int frames) {
    for (int i = 0; i < frames; ++i) run.frame();
}

// Arg: the number of placed traps; 0 is the same crowd without traps.
void BM_Level1FrameWithTraps(benchmark::State& state) {
    TrapWaveRun run;
    if (!run.setUp(state, static_cast<int>(state.range(0)))) return;
    const double walkers = static_cast<double>(run.scene.findAllWithTag("Enemy").size());
    for (auto _ : state) runTrapFrames(run, 1);
    state.counters["enemies"] = walkers;
    state.counters["stillWalking"] = static_cast<double>(run.scene.findAllWithTag("Enemy").size());
    state.counters["traps"] = static_cast<double>(state.range(0));
    state.counters["hurt"] = run.hurt();
}
BENCHMARK(BM_Level1FrameWithTraps)->Arg(0)->Arg(40)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wg

BENCHMARK_MAIN();
