// Navigation costs of a 100 x 100 level: building its navmesh with 50 obstacles, and the crowd
// update of 500 agents walking across it. Under callgrind (`--instr-atstart=no`) only the crowd
// updates are counted, so instructions / (iterations x 500) is the cost per agent per update.
#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <random>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/Scene.h"

namespace {

using namespace wg;

constexpr float kHalfLevel = 50;
constexpr int kObstacles = 50;
constexpr int kAgents = 500;
constexpr float kFrame = 1.0f / 60;

struct Level {
    Scene scene;
    std::mt19937 rng{11};
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    explicit Level(int avoidanceQuality) {
        auto* floor = scene.createObject("floor")->addComponent<MeshCollider>();
        floor->shape = "plane";
        floor->size = Vec3(2 * kHalfLevel, 0, 2 * kHalfLevel);
        floor->walkable = true;
        for (int i = 0; i < kObstacles; ++i) {
            GameObject* o = scene.createObject("rock");
            o->transform().setPosition(Vec3(uniform(-40, 40), 1, uniform(-40, 40)));
            o->transform().setEulerAngles(Vec3(0, uniform(0, 90), 0));
            o->addComponent<BoxCollider>()->size = Vec3(uniform(1, 5), 2, uniform(1, 5));
        }
        auto* settings = scene.createObject("settings")->addComponent<NavMeshSettings>();
        settings->avoidanceQuality = avoidanceQuality;
    }
};

void BM_NavMeshBuild(benchmark::State& state) {
    Level level(1);
    NavMeshSystem& nav = level.scene.system<NavMeshSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.build(level.scene));
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

Vec3 randomGoal(Level& level) { return Vec3(level.uniform(-48, 48), 0, level.uniform(-48, 48)); }

// Agents start on the west edge and walk to random points; each one that arrives picks a new goal.
void BM_CrowdUpdate(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    NavMeshSystem& nav = level.scene.system<NavMeshSystem>();
    nav.build(level.scene);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* go = level.scene.createObject("enemy");
        go->transform().setPosition(Vec3(level.uniform(-48, -30), 0, level.uniform(-48, 48)));
        auto* a = go->addComponent<NavAgent>();
        a->setDestination(randomGoal(level));
        agents.push_back(a);
    }
    for (int i = 0; i < 120; ++i) nav.animate(level.scene, kFrame);  // paths found, crowd moving
    int onMesh = 0;
    for (NavAgent* a : agents) onMesh += a->isOnNavMesh();
    for (auto _ : state) {
        CALLGRIND_START_INSTRUMENTATION;
        nav.animate(level.scene, kFrame);
        CALLGRIND_STOP_INSTRUMENTATION;
        state.PauseTiming();
        for (NavAgent* a : agents)
            if (!a->hasPath()) a->setDestination(randomGoal(level));
        state.ResumeTiming();
    }
    state.counters["agents"] = onMesh;
    state.counters["perAgent_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * kAgents,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdUpdate)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
// A fixed count of updates for callgrind, where timing is meaningless: Ir / (100 x 500).
BENCHMARK(BM_CrowdUpdate)
    ->Name("BM_CrowdUpdateCallgrind")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
