// Physics costs of a busy level: a fixed step with 1,000 moving kinematic enemies and 200 trap
// triggers, and single overlap/ray queries against that world.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

namespace {

using namespace wg;

constexpr int kEnemies = 1000;
constexpr int kTriggers = 200;
constexpr float kHalfLevel = 50;

// Entries of enemies and velocity with the same index belong together, so the two must grow in
// step. The fixed seed repeats the level from run to run of one build, but not across compilers or
// standard libraries: the distribution's results and the order in which a call's arguments are
// evaluated may both differ.
struct BusyLevel {
    Scene scene;
    std::vector<GameObject*> enemies;
    std::vector<Vec3> velocity;
    std::mt19937 rng{7};

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    BusyLevel() {
        auto* floor = scene.createObject("floor")->addComponent<MeshCollider>();
        floor->shape = "plane";
        floor->size = Vec3(2 * kHalfLevel, 0, 2 * kHalfLevel);
        for (int i = 0; i < kTriggers; ++i) {
            GameObject* trap = scene.createObject("trap");
            trap->transform().setPosition(
                Vec3(uniform(-kHalfLevel, kHalfLevel), 0.5f, uniform(-kHalfLevel, kHalfLevel)));
            trap->setTag("Trap");
            // Odd indices become spheres and even ones boxes, so 200 traps give 100 of each shape.
            if (i % 2) {
                auto* s = trap->addComponent<SphereCollider>();
                s->radius = 1.5f;
                s->isTrigger = true;
            } else {
                auto* b = trap->addComponent<BoxCollider>();
                b->size = Vec3(3, 1, 3);
                b->isTrigger = true;
            }
        }
        for (int i = 0; i < kEnemies; ++i) {
            GameObject* e = scene.createObject("enemy");
            // BM_OverlapBox selects the enemies with the mask 1u << 7, so this number and that
            // mask must change together.
            e->setLayer(7);
            e->setTag("Enemy");
            e->transform().setPosition(Vec3(uniform(-kHalfLevel, kHalfLevel), 1, uniform(-kHalfLevel, kHalfLevel)));
            auto* c = e->addComponent<CapsuleCollider>();
            c->radius = 0.4f;
            c->height = 2;
            e->addComponent<Rigidbody>()->isKinematic = true;
            enemies.push_back(e);
            // A random heading at 3.5 units per second: a step of 0.02 s moves an enemy 0.07
            // units.
            const float a = uniform(0, 6.2831853f);
            velocity.push_back(Vec3(std::cos(a), 0, std::sin(a)) * 3.5f);
        }
        scene.frame(0.02f);
    }

    // An enemy that crosses the edge is still stored outside it, and only its velocity turns. From
    // x = 49.98 at 3.5 it lands on 50.05, and the next step brings it back to 49.98. This relies
    // on dt staying the same between calls: a shorter step back would leave it outside, where the
    // velocity would flip outwards again.
    void moveEnemies(float dt) {
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            Transform& t = enemies[i]->transform();
            Vec3 p = t.position() + velocity[i] * dt;
            if (std::abs(p.x) > kHalfLevel) velocity[i].x = -velocity[i].x;
            if (std::abs(p.z) > kHalfLevel) velocity[i].z = -velocity[i].z;
            t.setPosition(p);
        }
    }
};

// One fixed step: sync 1,000 moved enemies, simulate, deliver trigger events.
void BM_FixedStepWithTriggers(benchmark::State& state) {
    BusyLevel level;
    PhysicsWorld& world = level.scene.system<PhysicsWorld>();
    for (auto _ : state) {
        // Moving the enemies is left out of the measured time, while the step that has to take in
        // their new positions is counted.
        state.PauseTiming();
        level.moveEnemies(0.02f);
        state.ResumeTiming();
        world.fixedStep(level.scene, 0.02f);
    }
    // Read once after the loop, so it describes the world after the last step and is not an
    // average.
    state.counters["triggerPairs"] = static_cast<double>(world.triggerPairCount());
}
BENCHMARK(BM_FixedStepWithTriggers)->Unit(benchmark::kMicrosecond);

// A trap's burst query: a turned 3-unit cube against the enemies' layer.
void BM_OverlapBox(benchmark::State& state) {
    BusyLevel level;
    PhysicsWorld& world = level.scene.system<PhysicsWorld>();
    std::vector<Collider*> out;
    std::vector<Vec3> centers;
    // Centres are drawn before the loop to keep the random generator out of the timing. The count
    // is a power of two so that i & 255 wraps: query 256 uses centre 0 again.
    for (int i = 0; i < 256; ++i) centers.push_back(Vec3(level.uniform(-45, 45), 1, level.uniform(-45, 45)));
    const Quat turned = quatFromEulerDegrees(Vec3(0, 30, 0));
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        // The extents are halves, so 1.5 gives the 3-unit cube. The vector out is reused by each
        // query instead of being constructed inside the timed loop.
        found += static_cast<std::size_t>(world.overlapBox(centers[i++ & 255], Vec3(1.5f), turned, 1u << 7, out));
    }
    state.counters["hitsPerQuery"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapBox);

void BM_OverlapSphere(benchmark::State& state) {
    BusyLevel level;
    PhysicsWorld& world = level.scene.system<PhysicsWorld>();
    std::vector<Collider*> out;
    std::vector<Vec3> centers;
    for (int i = 0; i < 256; ++i) centers.push_back(Vec3(level.uniform(-45, 45), 1, level.uniform(-45, 45)));
    std::size_t i = 0;
    // Unlike the box query, the mask admits all layers, so it isn't limited to the enemies.
    for (auto _ : state) benchmark::DoNotOptimize(world.overlapSphere(centers[i++ & 255], 5, kAllLayers, out));
}
BENCHMARK(BM_OverlapSphere);

// The blob-shadow ray straight down and a placement ray across the level.
void BM_Raycast(benchmark::State& state) {
    BusyLevel level;
    PhysicsWorld& world = level.scene.system<PhysicsWorld>();
    std::vector<Vec3> origins;
    for (int i = 0; i < 256; ++i) origins.push_back(Vec3(level.uniform(-45, 45), 10, level.uniform(-45, 45)));
    std::size_t i = 0;
    // Argument 0 casts straight down from height 10; 1 keeps only the origin's x and z and casts
    // from height 1, the enemies' own, with a limit of 30.
    const bool across = state.range(0) != 0;
    for (auto _ : state) {
        const Vec3& o = origins[i++ & 255];
        auto hit = across ? world.raycast(Vec3(o.x, 1, o.z), Vec3(1, 0, 0.3f), 30) : world.raycast(o, Vec3(0, -1, 0));
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Raycast)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
