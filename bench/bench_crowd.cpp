// The enemy frame against the bare crowd, in one process and one run: for N walkers on Level 1's
// navmesh, a DetourCrowd of its own with the walker's agent settings and the level's crowd
// settings (size, neighbour grid, avoidance, neighbour range) and nothing else, and the whole game
// frame with N shipped zombies walking the same lines. Both start from the same points
// and goals, are warmed up alike, and are timed in interleaved blocks so that a machine busy with
// other work slows both alike; each figure is the median block. `ratio` is full / crowd.
// The level's walkers far from the camera skip velocity sampling (NavMeshSettings.avoidanceRange)
// and follow their paths coarsely (steeringRange), while the bare crowd's all steer fully;
// BM_CrowdVsFullFrameSameSteering turns both off in the full frame, for the ratio of the same
// steering on both sides.
//
// For callgrind, the two timed loops are functions of their own:
//   valgrind --tool=callgrind --toggle-collect='*runFullFrames*' bench/bench_crowd
//            --benchmark_filter='BM_CrowdVsFullFrame/300$'
// (and /0 for the level's own cost); the difference over 300 x kBlocks x kBlockFrames is the cost
// of one enemy per frame. The label carries a hash of every walker's final position: the same
// hash before and after an engine change says the change kept the run identical.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/ContentRun.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/detour/DetourNavBackend.h"
#include "game/enemies/ZombieMotor.h"

namespace wg {
namespace {

constexpr int kBlocks = 15;
constexpr int kBlockFrames = 20;
constexpr int kWarmFrames = 60;
constexpr float kMinX = -27, kMaxX = 27, kMinZ = -22, kMaxZ = 27;
constexpr float kWallX = 29;

// The level's crowd settings that the bare crowd takes too, so that both sides steer alike.
struct CrowdTuning {
    int avoidanceQuality = 1;  // the level's NavMeshSettings, or their defaults without one
    float neighbourRange = 0;
    int maxAgents = 1024;
};

CrowdTuning tuningOf(const Scene& scene) {
    CrowdTuning t;
    if (const auto* s = scene.findObjectOfType<NavMeshSettings>()) {
        t.avoidanceQuality = s->avoidanceQuality;
        t.neighbourRange = s->neighbourRange;
        t.maxAgents = s->maxAgents;
    }
    return t;
}

// The shipped walker's agent, as NavAgent and the backend hand it to the crowd.
dtCrowdAgentParams walkerParams(const CrowdTuning& tuning) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = 0.45f;
    p.height = 1.8f;
    p.maxAcceleration = 16;
    p.maxSpeed = 2.2f;
    p.collisionQueryRange = tuning.neighbourRange > 0 ? tuning.neighbourRange : p.radius * 4;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                    (tuning.avoidanceQuality > 0 ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::max(0, tuning.avoidanceQuality - 1));
    return p;
}

struct Walk {
    Vec3 from, to;
};

// N starting points on a grid over the level, each on the mesh, walking to the far side wall:
// two streams that cross, as waves from both doors do.
std::vector<Walk> walks(const NavMeshSystem& nav, int count) {
    std::vector<Walk> out;
    const float area = (kMaxX - kMinX) * (kMaxZ - kMinZ);
    for (float spacing = std::sqrt(area / (count * 1.3f)); static_cast<int>(out.size()) < count; spacing *= 0.95f) {
        out.clear();
        for (float z = kMinZ; z <= kMaxZ && static_cast<int>(out.size()) < count; z += spacing)
            for (float x = kMinX; x <= kMaxX && static_cast<int>(out.size()) < count; x += spacing) {
                Vec3 on;
                if (!nav.nearestPoint({x, 0, z}, {0.2f, 1, 0.2f}, on)) continue;
                out.push_back({on, {x > 0 ? -kWallX : kWallX, 0, z}});
            }
        if (count == 0) break;
    }
    return out;
}

class BareCrowd {
public:
    BareCrowd(const NavMeshSystem& nav, const std::vector<Walk>& lines, const CrowdTuning& tuning)
        : crowd_(dtAllocCrowd()) {
        dtNavMesh* mesh = dynamic_cast<const DetourNavBackend&>(nav.backend()).navMesh();
        // Sized as the system sizes the level's crowd (its neighbour grid follows the radius).
        const int size = std::max<int>(tuning.maxAgents, static_cast<int>(lines.size()));
        crowd_->init(size, std::max(0.5f, nav.settings().agentRadius * 2), mesh);
        // The system's three avoidance levels.
        constexpr unsigned char kLevels[3][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}};
        dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
        for (int i = 0; i < 3; ++i) {
            avoid.velBias = 0.5f;
            avoid.adaptiveDivs = kLevels[i][0];
            avoid.adaptiveRings = kLevels[i][1];
            avoid.adaptiveDepth = kLevels[i][2];
            crowd_->setObstacleAvoidanceParams(i, &avoid);
        }
        const dtCrowdAgentParams params = walkerParams(tuning);
        const float ext[3] = {2, 4, 2};
        for (const Walk& w : lines) {
            const int i = crowd_->addAgent(&w.from.x, &params);
            dtPolyRef ref = 0;
            float pt[3];
            crowd_->getNavMeshQuery()->findNearestPoly(&w.to.x, ext, crowd_->getFilter(0), &ref, pt);
            if (i >= 0 && ref) crowd_->requestMoveTarget(i, ref, pt);
        }
    }
    ~BareCrowd() { dtFreeCrowd(crowd_); }
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;

    void update() { crowd_->update(ContentRun::kDt, nullptr); }

private:
    dtCrowd* crowd_;
};

struct FullRun : ContentRun {
    // sameSteering: every walker steers as the bare crowd's do, wherever the camera is.
    bool setUp(benchmark::State& state, int count, bool sameSteering) {
        if (!load(state, "Level1")) return false;
        scene.findWithTag("Player")->transform().setPosition({28, 0, 20});  // away from every line
        NavMeshSystem& nav = scene.system<NavMeshSystem>();
        if (auto* settings = scene.findObjectOfType<NavMeshSettings>()) {
            const bool tooSmall = settings->maxAgents < count + 16;  // the crowd is sized for the level's own waves
            const bool steerFar = sameSteering && (settings->avoidanceRange > 0 || settings->steeringRange > 0);
            if (tooSmall) settings->maxAgents = count + 16;
            if (steerFar) settings->avoidanceRange = settings->steeringRange = 0;
            if (tooSmall || steerFar) nav.build(scene);  // the settings are read when the mesh is built
        }
        lines = walks(nav, count);
        std::vector<ContentError> errors;
        auto zombie = content.loadTemplate("enemies/Zombie", errors);
        if (!zombie) return state.SkipWithError("enemies/Zombie did not load"), false;
        for (const Walk& w : lines) {
            GameObject* start = scene.createObject("WalkFrom");
            start->transform().setPosition(w.from);
            GameObject* goal = scene.createObject("WalkTo");
            goal->transform().setPosition(w.to);
            GameObject* enemy = scene.instantiate(zombie.get(), w.from, Quat(1, 0, 0, 0));
            auto* zm = enemy->getComponent<ZombieMotor>();
            zm->wayPoints = {Ref<GameObject>(start), Ref<GameObject>(goal)};
            zm->wayCounter = 1;
        }
        return true;
    }

    int walking() const { return static_cast<int>(scene.findAllWithTag("Enemy").size()); }

    // FNV-1a over the exact bits of every walker's position, in scene order.
    std::uint32_t trace() const {
        std::uint32_t h = 2166136261u;
        for (GameObject* e : scene.findAllWithTag("Enemy")) {
            const Vec3 p = e->transform().position();
            unsigned char bytes[sizeof(p)];
            std::memcpy(bytes, &p, sizeof(p));
            for (unsigned char b : bytes) h = (h ^ b) * 16777619u;
        }
        return h;
    }

    std::vector<Walk> lines;
};

[[gnu::noinline]] void runBareCrowd(BareCrowd& crowd, int frames) {
    for (int i = 0; i < frames; ++i) crowd.update();
}

[[gnu::noinline]] void runFullFrames(FullRun& run, int frames) {
    for (int i = 0; i < frames; ++i) run.frame();
}

template <class F>
double microsecondsPerFrame(F&& block) {
    const auto t0 = std::chrono::steady_clock::now();
    block();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kBlockFrames;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void crowdVsFullFrame(benchmark::State& state, bool sameSteering) {
    const int n = static_cast<int>(state.range(0));
    FullRun run;
    if (!run.setUp(state, n, sameSteering)) return;
    BareCrowd crowd(run.scene.system<NavMeshSystem>(), run.lines, tuningOf(run.scene));
    for (int i = 0; i < kWarmFrames; ++i) run.frame(), crowd.update();
    std::vector<double> bare, full;
    for (auto _ : state) {
        for (int b = 0; b < kBlocks; ++b) {
            bare.push_back(microsecondsPerFrame([&] { runBareCrowd(crowd, kBlockFrames); }));
            full.push_back(microsecondsPerFrame([&] { runFullFrames(run, kBlockFrames); }));
        }
        state.SetIterationTime(median(full) * 1e-6);
    }
    const double crowdUs = median(bare), fullUs = median(full);
    state.counters["enemies"] = static_cast<double>(run.lines.size());
    state.counters["stillWalking"] = run.walking();
    state.counters["crowd_us"] = crowdUs;
    state.counters["full_us"] = fullUs;
    state.counters["ratio"] = crowdUs > 0 && n > 0 ? fullUs / crowdUs : 0;
    char label[32];
    std::snprintf(label, sizeof(label), "trace=%08x", static_cast<unsigned>(run.trace()));
    state.SetLabel(label);
}

// One timed run per N: each already holds kBlocks interleaved blocks of both kinds.
void walkerCounts(benchmark::internal::Benchmark* b) {
    for (int n : {300, 1000, 2000}) b->Arg(n);
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

// Arg: N walkers; 0 gives the level's own frame for the callgrind difference. The level's
// walkers beyond its avoidanceRange of the camera skip velocity sampling, and beyond its
// steeringRange follow their paths coarsely, as in the game.
void BM_CrowdVsFullFrame(benchmark::State& state) { crowdVsFullFrame(state, false); }
BENCHMARK(BM_CrowdVsFullFrame)->Arg(0)->Apply(walkerCounts);

// Like for like: every walker samples velocities and follows its path as every agent of the bare
// crowd does, so the ratio is what the rest of the frame costs on top of the same steering.
void BM_CrowdVsFullFrameSameSteering(benchmark::State& state) { crowdVsFullFrame(state, true); }
BENCHMARK(BM_CrowdVsFullFrameSameSteering)->Apply(walkerCounts);

}  // namespace
}  // namespace wg

BENCHMARK_MAIN();
