// The navigation backend on its own, from a triangle soup: built natively against Recast and
// DetourCrowd, and in the web build (tests/engine/nav/web) against the browser build of the same
// libraries. Both compare their paths and walks with one committed file of expected results,
// written by the native backend (WAVEGATE_WRITE_NAV_EXPECTATIONS=1 rewrites it), so the two
// builds are held to the same navmesh within a tolerance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/nav/NavBackend.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace wg {
namespace {

constexpr float kFrame = 1.0f / 60;
const char* const kExpectations = WAVEGATE_SOURCE_DIR "/tests/engine/nav/data/backend_expectations.json";

#ifdef __EMSCRIPTEN__
// The same Recast and Detour, built by another compiler: a corner may move by a fraction of a
// cell and a walk, whose steering feeds back on itself, by a little more.
constexpr float kCornerTolerance = 0.05f;
constexpr float kWalkTolerance = 0.3f;
#else
constexpr float kCornerTolerance = 1e-3f;
constexpr float kWalkTolerance = 1e-3f;
#endif

void addBox(NavMeshBuilder& soup, Vec3 lo, Vec3 hi, bool walkable) {
    std::vector<Vec3> v;
    for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    const std::vector<int> faces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    walkable ? soup.addWalkable(v, faces) : soup.addObstacle(v, faces);
}

// A box turned about the vertical by the angle whose cosine and sine are given: written as
// numbers rather than computed, so that both builds hand Recast the very same vertices.
void addTurnedBox(NavMeshBuilder& soup, Vec3 center, Vec3 half, float cosine, float sine) {
    std::vector<Vec3> v;
    for (int i = 0; i < 8; ++i) {
        const float x = i & 1 ? half.x : -half.x, z = i & 4 ? half.z : -half.z;
        v.emplace_back(center.x + cosine * x - sine * z, i & 2 ? center.y + half.y : center.y - half.y,
                       center.z + sine * x + cosine * z);
    }
    soup.addObstacle(v, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                         2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
}

void addFloor(NavMeshBuilder& soup, float x0, float z0, float x1, float z1) {
    soup.addWalkable({{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}, {0, 2, 1, 0, 3, 2});
}

NavCrowdSettings crowdSettings() {
    NavCrowdSettings c;
    c.maxAgents = 8;
    c.maxAgentRadius = 1;
    c.maxQueryNodes = 2048;
    c.velocityBias = 0.5f;
    c.avoidance = {NavAvoidanceLevel{5, 2, 1}, NavAvoidanceLevel{5, 2, 2}, NavAvoidanceLevel{7, 2, 3}};
    return c;
}

NavAgentParams walker(float speed = 3.5f) {
    NavAgentParams p;
    p.radius = 0.5f;
    p.height = 2;
    p.maxAcceleration = 8;
    p.maxSpeed = speed;
    p.collisionQueryRange = 2;
    p.pathOptimizationRange = 15;
    p.separationWeight = 2;
    p.avoidanceQuality = 1;
    return p;
}

nlohmann::json toJson(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 fromJson(const nlohmann::json& j) { return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()); }

// A 20 x 20 floor with a wall across the middle that leaves a gap at x > 6, a block and a turned
// box to walk round, a ramp up to a platform, and an island 3 m off its east edge that nothing
// reaches.
struct NavBackendTest : ::testing::Test {
    std::unique_ptr<NavBackend> nav = NavBackend::create();

    void SetUp() override {
        NavMeshBuilder soup;
        addFloor(soup, -10, -10, 10, 10);
        addBox(soup, {-10, 0, -0.5f}, {6, 2, 0.5f}, false);
        addBox(soup, {-6, 0, -7}, {-4, 3, -6}, false);
        addFloor(soup, 13, -2, 17, 2);
        addTurnedBox(soup, {3, 1, 6}, {1.5f, 1, 0.75f}, 0.8f, 0.6f);
        // A ramp up to a platform 1 m high in the north-west corner.
        soup.addWalkable({{-9, 0, 3}, {-6, 0, 3}, {-6, 1, 6}, {-9, 1, 6}}, {0, 2, 1, 0, 3, 2});
        addBox(soup, {-9, 0, 6}, {-6, 1, 9}, true);
        std::string error;
        ASSERT_TRUE(nav->build(soup, NavBuildSettings{}, crowdSettings(), error)) << error;
    }
};

TEST_F(NavBackendTest, NearestPointSnapsOntoTheFloorAndFindsNothingFarFromIt) {
    EXPECT_GT(nav->polygonCount(), 0);
    struct Case {
        Vec3 point, extents;
        bool found;
        Vec3 expected;
    };
    const Case cases[] = {
        {{-3, 0.3f, 4}, {0.5f, 1, 0.5f}, true, {-3, 0, 4}},    // just above the floor
        {{2, 0, 0}, {0.2f, 1, 0.2f}, false, {}},               // inside the wall
        {{2, 0, 0.2f}, {0.2f, 1, 1.5f}, true, {2, 0, 1.25f}},  // beside it, kept off by the agent radius
        {{30, 0, 30}, {0.5f, 1, 0.5f}, false, {}},             // off the level
        {{-3, 5, 4}, {0.5f, 1, 0.5f}, false, {}},              // high in the air
    };
    for (const Case& c : cases) {
        Vec3 out(99);
        EXPECT_EQ(nav->nearestPoint(c.point, c.extents, out), c.found) << c.point.x << " " << c.point.z;
        if (c.found) {
            EXPECT_LT(glm::distance(out, c.expected), 0.1f) << out.x << " " << out.y << " " << out.z;
        }
    }
}

TEST_F(NavBackendTest, PathsGoRoundTheWallAndAnIslandIsOutOfReach) {
    const NavPath round = nav->findPath({-4, 0, -5}, {-4, 0, 5}, {1, 2, 1}, 256, 32);
    ASSERT_TRUE(round.found);
    EXPECT_TRUE(round.complete);
    ASSERT_GE(round.corners.size(), 3u);
    EXPECT_GT(std::max_element(round.corners.begin(), round.corners.end(),
                               [](const Vec3& a, const Vec3& b) { return a.x < b.x; })
                  ->x,
              6.0f);
    EXPECT_LT(glm::distance(round.corners.back(), Vec3(-4, 0, 5)), 0.1f);

    const NavPath island = nav->findPath({-4, 0, -5}, {15, 0, 0}, {1, 2, 1}, 256, 32);
    EXPECT_TRUE(island.found);  // toward the nearest reachable spot
    EXPECT_FALSE(island.complete);
    EXPECT_FALSE(nav->findPath({-4, 0, -5}, {40, 0, 0}, {1, 2, 1}, 256, 32).found);
    EXPECT_TRUE(nav->findPath({14, 0, 0}, {16, 0, 1}, {1, 2, 1}, 256, 0).complete);
}

TEST_F(NavBackendTest, AnAgentWalksRoundTheWallToItsGoalAndStandsThere) {
    const int agent = nav->addAgent({-4, 0, -5}, walker());
    ASSERT_GE(agent, 0);
    float maxX = -100;
    Vec3 onMesh;
    ASSERT_TRUE(nav->requestMoveTarget(agent, {-4, 0, 5}, {2, 4, 2}, onMesh));
    for (int i = 0; i < 60 * 20; ++i) {
        nav->step(kFrame);
        const Vec3 p = nav->agentState(agent).position;
        ASSERT_FALSE(p.x < 6 && std::abs(p.z) < 0.5f) << p.x << " " << p.z;
        maxX = std::max(maxX, p.x);
        if (glm::distance(p, onMesh) < 0.05f) break;
    }
    EXPECT_GT(maxX, 6.0f);
    const NavAgentState end = nav->agentState(agent);
    EXPECT_LT(glm::distance(end.position, Vec3(-4, 0, 5)), 0.1f);
    EXPECT_TRUE(end.targetValid);
    const NavCorners corners = nav->agentCorners(agent);
    ASSERT_GT(corners.count, 0);
    EXPECT_TRUE(corners.reachesEnd);
    nav->resetMoveTarget(agent);
    EXPECT_FALSE(nav->agentState(agent).targetValid);
}

TEST_F(NavBackendTest, AHaltedAgentStandsAtOnceAndAWarpedOneStartsWhereItWasPut) {
    const int agent = nav->addAgent({-8, 0, -5}, walker());
    Vec3 onMesh;
    ASSERT_TRUE(nav->requestMoveTarget(agent, {8, 0, -5}, {2, 4, 2}, onMesh));
    for (int i = 0; i < 60; ++i) nav->step(kFrame);
    EXPECT_GT(glm::length(nav->agentState(agent).velocity), 2.0f);
    nav->updateAgent(agent, walker(0));
    nav->haltAgent(agent);
    EXPECT_EQ(nav->agentState(agent).velocity, Vec3(0));
    nav->step(kFrame);
    const Vec3 stoppedAt = nav->agentState(agent).position;
    for (int i = 0; i < 60; ++i) nav->step(kFrame);
    EXPECT_LT(glm::distance(nav->agentState(agent).position, stoppedAt), 0.01f);

    // A warp: out of the crowd and back in elsewhere, the slot reused.
    nav->removeAgent(agent);
    const int again = nav->addAgent({5, 0, 5}, walker());
    EXPECT_EQ(again, agent);
    EXPECT_LT(glm::distance(nav->agentState(again).position, Vec3(5, 0, 5)), 0.01f);
    EXPECT_FALSE(nav->agentState(again).targetValid);
}

TEST_F(NavBackendTest, AFullCrowdRefusesAnotherAgent) {
    for (int i = 0; i < crowdSettings().maxAgents; ++i) ASSERT_GE(nav->addAgent({-8.0f + i, 0, 5}, walker()), 0);
    EXPECT_EQ(nav->addAgent({0, 0, 7}, walker()), -1);
}

TEST(NavBackendBuild, SoupsWithNothingToWalkOnAreRefusedWithAReason) {
    auto nav = NavBackend::create();
    std::string error;
    NavMeshBuilder empty;
    addBox(empty, {0, 0, 0}, {1, 1, 1}, false);
    EXPECT_FALSE(nav->build(empty, NavBuildSettings{}, crowdSettings(), error));
    EXPECT_EQ(error, "no walkable geometry");
    NavMeshBuilder narrow;  // a 0.6 m ledge, gone once eroded by a 0.5 m agent
    addFloor(narrow, 0, 0, 0.6f, 10);
    EXPECT_FALSE(nav->build(narrow, NavBuildSettings{}, crowdSettings(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(nav->ready());
    Vec3 out;
    EXPECT_FALSE(nav->nearestPoint({0.3f, 0, 5}, {1, 1, 1}, out));
}

#ifdef __EMSCRIPTEN__
// clang-format off
// What the page left for us: nothing (0), or a module whose Recast offers none of its calls (1).
EM_JS(void, replaceNavigationModule, (int replacement), {
    globalThis.WavegateRecastAside = globalThis.WavegateRecastAside || globalThis.WavegateRecast;
    if (replacement == 0) delete globalThis.WavegateRecast;
    else globalThis.WavegateRecast = Object.assign({}, globalThis.WavegateRecastAside, {Recast: function() { return {}; }});
});
EM_JS(void, restoreNavigationModule, (), {
    globalThis.WavegateRecast = globalThis.WavegateRecastAside;
    delete globalThis.WavegateRecastAside;
});
// clang-format on

// A page that forgot to load the navigation module before ours, or loaded one without what we call.
TEST(NavWebBackend, WithoutAUsableNavigationModuleTheBuildSaysWhatIsWrong) {
    NavMeshBuilder soup;
    addFloor(soup, -10, -10, 10, 10);
    struct Case {
        int module;
        const char* says;
    };
    for (const Case& c :
         {Case{0, "is not loaded (globalThis.WavegateRecast)"}, Case{1, "the navigation module failed: "}}) {
        replaceNavigationModule(c.module);
        auto nav = NavBackend::create();
        std::string error;
        const bool built = nav->build(soup, NavBuildSettings{}, crowdSettings(), error);
        restoreNavigationModule();
        EXPECT_FALSE(built);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(nav->ready());
    }
}
#endif

struct Route {
    Vec3 from, to;
};
// Routes the two builds must agree on: round the wall, across the level, round the block, toward
// the island, round the turned box and up the ramp.
const Route kRoutes[] = {{{-4, 0, -5}, {-4, 0, 5}},     {{-9, 0, -9}, {9, 0, 9}},  {{-7, 0, -8}, {-3, 0, -5}},
                         {{8, 0, 8}, {-8, 0, -8}},      {{-4, 0, -5}, {15, 0, 0}}, {{0, 0, 9}, {6, 0, 3}},
                         {{8, 0, -8}, {-7.5f, 1, 7.5f}}};

nlohmann::json measure(NavBackend& nav) {
    nlohmann::json out;
    out["polygons"] = nav.polygonCount();
    for (const Route& r : kRoutes) {
        const NavPath path = nav.findPath(r.from, r.to, {1, 2, 1}, 256, 32);
        nlohmann::json corners = nlohmann::json::array();
        for (const Vec3& c : path.corners) corners.push_back(toJson(c));
        out["paths"].push_back({{"complete", path.complete}, {"corners", corners}});
    }
    // Two walkers, one along the wall and one round its end.
    const int a = nav.addAgent({-8, 0, -5}, walker());
    const int b = nav.addAgent({8, 0, -5}, walker(3));
    Vec3 onMesh;
    nav.requestMoveTarget(a, {8, 0, -4.8f}, {2, 4, 2}, onMesh);
    nav.requestMoveTarget(b, {-8, 0, 5}, {2, 4, 2}, onMesh);
    for (int second = 1; second <= 8; ++second) {
        for (int i = 0; i < 60; ++i) nav.step(kFrame);
        out["walk"].push_back({toJson(nav.agentState(a).position), toJson(nav.agentState(b).position)});
    }
    return out;
}

// One path or one second of the walk per line, so that a change reads as a small diff.
std::string compact(const nlohmann::json& j) {
    std::string out = "{\"polygons\": " + j["polygons"].dump() + ",\n";
    for (const char* key : {"paths", "walk"}) {
        out += std::string(" \"") + key + "\": [\n";
        for (std::size_t i = 0; i < j[key].size(); ++i)
            out += "  " + j[key][i].dump() + (i + 1 < j[key].size() ? ",\n" : "\n");
        out += std::string(" ]") + (key == std::string("paths") ? ",\n" : "\n");
    }
    return out + "}\n";
}

TEST_F(NavBackendTest, PathsAndWalksAgreeWithTheCommittedExpectations) {
    const nlohmann::json got = measure(*nav);
#ifndef __EMSCRIPTEN__
    if (std::getenv("WAVEGATE_WRITE_NAV_EXPECTATIONS")) {
        std::ofstream(kExpectations) << compact(got);
        GTEST_SKIP() << "wrote " << kExpectations;
    }
#endif
    std::ifstream file(kExpectations);
    ASSERT_TRUE(file) << kExpectations;
    const nlohmann::json want = nlohmann::json::parse(file);
    EXPECT_EQ(got["polygons"], want["polygons"]);
    ASSERT_EQ(got["paths"].size(), want["paths"].size());
    for (std::size_t i = 0; i < want["paths"].size(); ++i) {
        const auto &g = got["paths"][i], &w = want["paths"][i];
        EXPECT_EQ(g["complete"], w["complete"]) << "path " << i;
        ASSERT_EQ(g["corners"].size(), w["corners"].size()) << "path " << i << ": " << g.dump();
        for (std::size_t k = 0; k < w["corners"].size(); ++k)
            EXPECT_LT(glm::distance(fromJson(g["corners"][k]), fromJson(w["corners"][k])), kCornerTolerance)
                << "path " << i << " corner " << k << ": " << g["corners"][k].dump() << " vs "
                << w["corners"][k].dump();
    }
    for (std::size_t s = 0; s < want["walk"].size(); ++s)
        for (int agent = 0; agent < 2; ++agent)
            EXPECT_LT(glm::distance(fromJson(got["walk"][s][agent]), fromJson(want["walk"][s][agent])), kWalkTolerance)
                << "second " << s + 1 << " agent " << agent << ": " << got["walk"][s][agent].dump() << " vs "
                << want["walk"][s][agent].dump();
}

}  // namespace
}  // namespace wg
