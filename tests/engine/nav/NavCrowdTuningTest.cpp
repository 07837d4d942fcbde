#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

constexpr float kFrame = 1.0f / 60;

// A 20 x 20 walkable floor about the origin.
void addFloor(Scene& scene) {
    auto* plane = scene.createObject("floor")->addComponent<MeshCollider>();
    plane->shape = "plane";
    plane->size = Vec3(20, 0, 20);
    plane->walkable = true;
}

NavAgent* agentAt(Scene& scene, Vec3 p) {
    GameObject* go = scene.createObject("agent");
    go->transform().setPosition(p);
    go->addComponent<Rigidbody>()->isKinematic = true;
    return go->addComponent<NavAgent>();
}

// How far sideways a walker strays on an open floor, passing a standing agent 1.2 units off its
// line (their shapes never touch) or walking alone, with the scene's neighbourRange.
float strayPassing(float neighbourRange, bool alone = false) {
    Scene scene;
    addFloor(scene);
    auto* settings = scene.createObject("settings")->addComponent<NavMeshSettings>();
    settings->neighbourRange = neighbourRange;
    scene.notifyLoaded();
    if (!alone) agentAt(scene, {1.2f, 0, 0});
    NavAgent* walker = agentAt(scene, {0, 0, -6});
    EXPECT_TRUE(walker->setDestination({0, 0, 6}));
    float stray = 0;
    for (int i = 0; i < 60 * 8 && walker->hasPath(); ++i) {
        scene.frame(kFrame);
        stray = std::max(stray, std::abs(walker->transform().position().x));
    }
    EXPECT_GT(walker->transform().position().z, 5.5f);
    return stray;
}

// By default an agent keeps clear of whoever is within four of its radii; a scene's shorter
// neighbourRange lets it walk by someone it would not touch.
TEST(NavCrowdTuning, NeighbourRangeSetsWhomAnAgentKeepsClearOf) {
    const float alone = strayPassing(0, true);
    EXPECT_GT(strayPassing(0), alone + 0.2f);
    EXPECT_EQ(strayPassing(0.5f), alone);
}

TEST(NavCrowdTuning, ANegativeNeighbourRangeIsUsedAsNoneAndSaid) {
    Log::clear();
    EXPECT_EQ(strayPassing(-1), strayPassing(0));
    EXPECT_TRUE(Log::contains("neighbourRange -1 is outside 0..50; using 0"));
}

// A 20 x 20 floor whose crowd avoids at quality 1 within avoidanceRange 10 of the camera.
struct AvoidanceByDistance : ::testing::Test {
    Scene scene;
    GameObject* camera = nullptr;
    NavMeshSettings* settings = nullptr;

    void SetUp() override {
        addFloor(scene);
        settings = scene.createObject("settings")->addComponent<NavMeshSettings>();
        settings->avoidanceRange = 10;
        camera = scene.createObject("camera");
        camera->setTag("MainCamera");
    }
    void load() { scene.notifyLoaded(); }
    // The quality `agent` steers with after one frame with the camera at `eye`.
    int qualityWithCameraAt(NavAgent* agent, Vec3 eye) {
        camera->transform().setPosition(eye);
        scene.frame(kFrame);
        return agent->avoidanceQuality();
    }
};

TEST_F(AvoidanceByDistance, FarFromTheCameraAnAgentOnlyKeepsApartAndNearItAvoidsAgain) {
    load();
    NavAgent* agent = agentAt(scene, {0, 0, 0});
    // Each step keeps the camera where the one before left it: the range is left at 10 and only
    // re-entered 2 nearer, so that a walker on the edge does not switch every frame.
    const struct {
        float distance;
        int quality;
    } steps[] = {{5, 1}, {9.9f, 1}, {10.5f, 0}, {9, 0}, {8.1f, 0}, {7.9f, 1}, {9.9f, 1}, {12, 0}, {3, 1}};
    for (const auto& step : steps)
        EXPECT_EQ(qualityWithCameraAt(agent, {step.distance, 0, 0}), step.quality)
            << "camera " << step.distance << " away";
}

TEST_F(AvoidanceByDistance, WithoutACameraOrARangeEveryAgentAvoidsAtTheLevelsQuality) {
    load();
    NavAgent* agent = agentAt(scene, {-9, 0, -9});
    EXPECT_EQ(qualityWithCameraAt(agent, {9, 0, 9}), 0);
    camera->setActive(false);  // nobody looks
    scene.frame(kFrame);
    EXPECT_EQ(agent->avoidanceQuality(), 1);

    Scene open;
    addFloor(open);
    open.createObject("settings")->addComponent<NavMeshSettings>();  // avoidanceRange 0
    open.createObject("camera")->setTag("MainCamera");
    open.notifyLoaded();
    NavAgent* far = agentAt(open, {-9, 0, -9});
    open.find("camera")->transform().setPosition({9, 0, 9});
    open.frame(kFrame);
    EXPECT_EQ(far->avoidanceQuality(), 1);
}

TEST_F(AvoidanceByDistance, ALevelWithoutAvoidanceHasNoneNearTheCameraEither) {
    settings->avoidanceQuality = 0;
    load();
    NavAgent* agent = agentAt(scene, {0, 0, 0});
    EXPECT_EQ(qualityWithCameraAt(agent, {1, 0, 0}), 0);
}

// steeringRange switches with the same 2 of slack, on its own and in a level without avoidance.
TEST_F(AvoidanceByDistance, FarFromTheCameraAnAgentFollowsItsPathCoarselyAndNearItClosely) {
    settings->avoidanceRange = 0;
    settings->avoidanceQuality = 0;
    settings->steeringRange = 10;
    load();
    NavAgent* agent = agentAt(scene, {0, 0, 0});
    const struct {
        float distance;
        bool coarse;
    } steps[] = {{5, false}, {10.5f, true}, {8.1f, true}, {7.9f, false}, {9.9f, false}, {12, true}, {3, false}};
    for (const auto& step : steps) {
        camera->transform().setPosition({step.distance, 0, 0});
        scene.frame(kFrame);
        EXPECT_EQ(agent->coarseSteering(), step.coarse) << "camera " << step.distance << " away";
    }
    camera->setActive(false);
    scene.frame(kFrame);
    EXPECT_FALSE(agent->coarseSteering());
}

// A walk from one side of a wall to the other, round its end at x = 6, seen from `eye`; the camera
// jumps to `eyeLater` and the destination to `laterTarget` (when given) after two seconds.
struct WallWalk {
    bool arrived = false;
    bool throughWall = false;
    float seconds = 0;
    float maxX = -100;
    Vec3 end{0};
};

WallWalk walkRoundTheWall(float steeringRange, Vec3 eye, Vec3 eyeLater, const Vec3* laterTarget = nullptr) {
    Scene scene;
    addFloor(scene);
    GameObject* wall = scene.createObject("wall");
    wall->transform().setPosition(Vec3(-2, 1, 0));
    wall->addComponent<BoxCollider>()->size = Vec3(16, 2, 1);
    scene.createObject("settings")->addComponent<NavMeshSettings>()->steeringRange = steeringRange;
    GameObject* camera = scene.createObject("camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition(eye);
    scene.notifyLoaded();
    NavAgent* agent = agentAt(scene, {-4, 0, -5});
    EXPECT_TRUE(agent->setDestination({-4, 0, 5}));
    WallWalk w;
    for (int i = 0; i < 60 * 20 && agent->hasPath(); ++i) {
        if (i == 120) {
            camera->transform().setPosition(eyeLater);
            if (laterTarget) agent->setDestination(*laterTarget);
        }
        scene.frame(kFrame);
        const Vec3 p = agent->transform().position();
        w.maxX = std::max(w.maxX, p.x);
        w.throughWall |= p.x < 6 && std::abs(p.z) < 0.5f;
        w.seconds += kFrame;
    }
    w.arrived = !agent->hasPath();
    w.end = agent->transform().position();
    return w;
}

float flatDistance(Vec3 a, Vec3 b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

// Far from the camera the walk takes the same way round the wall, about as long, to the same end;
// coming near the camera mid-way, or given a new destination, the agent goes on without a hitch.
TEST(FarSteering, AFarAgentWalksRoundTheWallAsACloseOneDoes) {
    const Vec3 farAway{100, 0, 100}, near{0, 0, 0};
    const WallWalk close = walkRoundTheWall(0, farAway, farAway);
    ASSERT_TRUE(close.arrived);
    const struct {
        const char* what;
        Vec3 eyeLater;
    } cases[] = {{"far all the way", farAway}, {"seen closely from two seconds on", near}};
    for (const auto& c : cases) {
        const WallWalk w = walkRoundTheWall(5, farAway, c.eyeLater);
        EXPECT_TRUE(w.arrived) << c.what;
        EXPECT_FALSE(w.throughWall) << c.what;
        EXPECT_GT(w.maxX, 6.0f) << c.what;
        EXPECT_LT(flatDistance(w.end, {-4, 0, 5}), 0.1f) << c.what;
        EXPECT_NEAR(w.seconds, close.seconds, close.seconds * 0.1f) << c.what;
    }
    const Vec3 elsewhere{8, 0, 8};
    const WallWalk moved = walkRoundTheWall(5, farAway, farAway, &elsewhere);
    EXPECT_TRUE(moved.arrived);
    EXPECT_FALSE(moved.throughWall);
    EXPECT_LT(flatDistance(moved.end, elsewhere), 0.1f);
}

// Told to stop mid-way, a far agent stands still instead of walking on where it was heading.
TEST(FarSteering, AFarAgentWhosePathIsTakenAwayStops) {
    Scene scene;
    addFloor(scene);
    scene.createObject("settings")->addComponent<NavMeshSettings>()->steeringRange = 5;
    GameObject* camera = scene.createObject("camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({100, 0, 100});
    scene.notifyLoaded();
    NavAgent* agent = agentAt(scene, {-8, 0, 0});
    ASSERT_TRUE(agent->setDestination({8, 0, 0}));
    for (int i = 0; i < 60; ++i) scene.frame(kFrame);
    ASSERT_TRUE(agent->coarseSteering());
    agent->resetPath();
    for (int i = 0; i < 60; ++i) scene.frame(kFrame);
    const Vec3 stood = agent->transform().position();
    for (int i = 0; i < 60; ++i) scene.frame(kFrame);
    EXPECT_LT(flatDistance(agent->transform().position(), stood), 0.01f);
    EXPECT_LT(stood.x, 0.0f);
}

}  // namespace
}  // namespace wg
