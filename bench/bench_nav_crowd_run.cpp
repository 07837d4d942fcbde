// The navigation crowd as the game drives it, in whichever backend the build links: a 100 x 100
// level with 50 obstacles (the scene of bench_nav), N agents walking to random goals through
// NavMeshSystem and NavAgent, and the time of the navigation frame (parameters in, crowd step,
// positions out). A plain headless run so that the web build runs the same program under node:
//   build-n/bench/bench_nav_crowd_run [agents]
//   node --no-experimental-fetch tests/engine/nav/web/run.mjs build-web/tests/engine/nav/web/bench_nav_crowd_run.js
//   [agents]
// (the web one is built by `cmake --build build-web --target bench_nav_crowd_run`). Prints one
// line of figures: the frame is the median of several timed blocks after a warm-up, and
// includes new goals for the agents that arrived; the trace is a hash of where every agent ended.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/Log.h"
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
constexpr float kFrame = 1.0f / 60;
constexpr int kWarmFrames = 120;
constexpr int kBlocks = 9;
constexpr int kBlockFrames = 60;

struct Level {
    Scene scene;
    std::mt19937 rng{11};
    // Both builds must place the same rocks and send agents to the same goals: the numbers are
    // made by hand rather than by std::uniform_real_distribution, whose results differ between
    // standard libraries, and drawn one statement at a time, as compilers evaluate a call's
    // arguments in different orders.
    float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng() >> 8) / 16777216.0f; }
    Vec3 randomFlat(float x0, float x1, float y, float z0, float z1) {
        const float x = uniform(x0, x1);
        return Vec3(x, y, uniform(z0, z1));
    }
    Vec3 randomGoal() { return randomFlat(-48, 48, 0, -48, 48); }

    Level() {
        auto* floor = scene.createObject("floor")->addComponent<MeshCollider>();
        floor->shape = "plane";
        floor->size = Vec3(2 * kHalfLevel, 0, 2 * kHalfLevel);
        floor->walkable = true;
        for (int i = 0; i < kObstacles; ++i) {
            GameObject* o = scene.createObject("rock");
            o->transform().setPosition(randomFlat(-40, 40, 1, -40, 40));
            o->transform().setEulerAngles(Vec3(0, uniform(0, 90), 0));
            o->addComponent<BoxCollider>()->size = randomFlat(1, 5, 2, 1, 5);
        }
        scene.createObject("settings")->addComponent<NavMeshSettings>();
    }
};

// FNV-1a over the exact bits of every agent's position: the same in both builds when their crowds
// walked alike.
std::uint32_t trace(const std::vector<NavAgent*>& agents) {
    std::uint32_t h = 2166136261u;
    for (const NavAgent* a : agents) {
        const Vec3 p = a->transform().position();
        unsigned char bytes[sizeof(p)];
        std::memcpy(bytes, &p, sizeof(p));
        for (unsigned char b : bytes) h = (h ^ b) * 16777619u;
    }
    return h;
}

double milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    Log::setEcho(false);
    Level level;
    NavMeshSystem& nav = level.scene.system<NavMeshSystem>();
    const auto buildStart = std::chrono::steady_clock::now();
    if (!nav.build(level.scene)) {
        std::fprintf(stderr, "bench_nav_crowd_run: the navmesh did not build\n");
        return 1;
    }
    const double buildMs = milliseconds(buildStart);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject* go = level.scene.createObject("enemy");
        go->transform().setPosition(level.randomFlat(-48, -30, 0, -48, 48));
        auto* agent = go->addComponent<NavAgent>();
        agent->setDestination(level.randomGoal());
        agents.push_back(agent);
    }
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            nav.animate(level.scene, kFrame);
            for (NavAgent* a : agents)
                if (!a->hasPath()) a->setDestination(level.randomGoal());
        }
    };
    frames(kWarmFrames);
    std::vector<double> blocks;
    for (int b = 0; b < kBlocks; ++b) {
        const auto start = std::chrono::steady_clock::now();
        frames(kBlockFrames);
        blocks.push_back(milliseconds(start) * 1000 / kBlockFrames);
    }
    std::sort(blocks.begin(), blocks.end());
    int onMesh = 0;
    for (NavAgent* a : agents) onMesh += a->isOnNavMesh();
    const double frameUs = blocks[blocks.size() / 2];
    std::printf("agents=%d onMesh=%d polygons=%d build_ms=%.2f frame_us=%.1f perAgent_us=%.3f trace=%08x\n", count,
                onMesh, nav.polygonCount(), buildMs, frameUs, frameUs / count, static_cast<unsigned>(trace(agents)));
    return 0;
}
