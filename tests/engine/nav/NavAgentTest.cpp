/*
 * Runs navigation agents end to end inside a live Scene. The fixture lays out a small level and
 * loads it, and the tests then place an agent, give it a destination and step whole frames.
 * Results are judged from the transform and from what the agent reports about its path. Later
 * cases hand the body from crowd to physics and back. The last two tests skip the fixture and
 * build the navmesh directly, to check a level with no ground and a setting outside its range.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

constexpr float kFrame = 1.0f / 60;

// A 20 x 20 floor with a wall across the middle that leaves a gap at x > 6.
struct NavScene : ::testing::Test {
    Scene scene;
    NavMeshSystem& nav() { return scene.system<NavMeshSystem>(); }

    void SetUp() override {
        GameObject* floor = scene.createObject("floor");
        auto* plane = floor->addComponent<MeshCollider>();
        plane->shape = "plane";
        plane->size = Vec3(20, 0, 20);
        // Only the floor is marked walkable; the wall keeps the default and so acts as an
        // obstacle.
        plane->walkable = true;
        GameObject* wall = scene.createObject("wall");
        wall->transform().setPosition(Vec3(-2, 1, 0));
        // Centred at x = -2 and 16 wide, the wall spans x from -10 to 6 and z from -0.5 to 0.5,
        // which are the bounds the walking test checks against.
        wall->addComponent<BoxCollider>()->size = Vec3(16, 2, 1);
        scene.createObject("settings")->addComponent<NavMeshSettings>();
        // Floor, wall and settings must exist before this call, since the tests expect a navmesh
        // right after it without building one themselves.
        scene.notifyLoaded();
    }
    // The position is set before the NavAgent is added, because the agent looks for the mesh as it
    // is added: tests assert isOnNavMesh() before any frame has run.
    NavAgent* agentAt(Vec3 p) {
        GameObject* go = scene.createObject("agent");
        go->transform().setPosition(p);
        auto* rb = go->addComponent<Rigidbody>();
        rb->isKinematic = true;
        return go->addComponent<NavAgent>();
    }
    void run(float seconds) {
        // The count is truncated. kFrame as a float lies a hair above 1/60, so run(1) steps 59
        // frames, not 60; keep margins wide enough for that.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) scene.frame(kFrame);
    }
};

TEST_F(NavScene, AnAgentWalksAroundTheWallToItsDestination) {
    ASSERT_TRUE(nav().hasNavMesh());
    NavAgent* agent = agentAt(Vec3(-4, 0, -5));
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->setDestination(Vec3(-4, 0, 5)));
    float maxX = -100;
    // Arrival clears the path and ends the loop; the cap of 1200 frames, 20 seconds, stops a stuck
    // agent from hanging the test.
    for (int i = 0; i < 60 * 20 && agent->hasPath(); ++i) {
        scene.frame(kFrame);
        maxX = std::max(maxX, agent->transform().position().x);
        // Never through the wall.
        const Vec3 p = agent->transform().position();
        ASSERT_FALSE(p.x < 6 && std::abs(p.z) < 0.5f) << p.x << " " << p.z;
    }
    EXPECT_GT(maxX, 6.0f);  // went round the end of the wall
    const Vec3 end = agent->transform().position();
    EXPECT_LT(glm::distance(Vec2(end.x, end.z), Vec2(-4, 5)), 0.1f);
    EXPECT_NEAR(end.y, 0, 0.01f);  // stands on the floor, not a cell height above it
    EXPECT_LT(agent->remainingDistance(), 0.2f);
}

// A negative acceleration is none: the crowd is told 0 from the start, as after any change of the
// agent's settings, and the agent given somewhere to go stays where it stands.
TEST_F(NavScene, ANegativeAccelerationIsNoneFromTheStart) {
    GameObject* go = scene.createObject("agent");
    // Inactive while it is set up, so that the acceleration is already negative when the agent
    // first joins the crowd. agentAt() would add it with the default value.
    go->setActive(false);
    go->transform().setPosition(Vec3(-8, 0, -5));
    go->addComponent<Rigidbody>()->isKinematic = true;
    auto* agent = go->addComponent<NavAgent>();
    agent->acceleration = -5;
    go->setActive(true);
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vec3 start = agent->transform().position();
    ASSERT_TRUE(agent->setDestination(Vec3(8, 0, -5)));
    run(1);
    EXPECT_LT(glm::distance(agent->transform().position(), start), 0.01f);
}

TEST_F(NavScene, SpeedChangesTakeEffectAndAStoppedAgentStands) {
    NavAgent* agent = agentAt(Vec3(-8, 0, -5));
    agent->speed = 1;
    agent->setDestination(Vec3(8, 0, -5));
    run(1);
    const float slowX = agent->transform().position().x;
    agent->speed = 4;
    run(1);
    const float fastX = agent->transform().position().x;
    // slowX + 8 is the distance covered in the first second. If that was 0.9, the next second must
    // cover more than 2.25; the full factor of 4 is not asked for, as the agent needs time to
    // speed up.
    EXPECT_GT(fastX - slowX, 2.5f * (slowX + 8));
    agent->isStopped = true;
    // A moment to come to rest before the reference position is taken.
    run(0.1f);
    const Vec3 stoppedAt = agent->transform().position();
    run(1);
    EXPECT_LT(glm::distance(agent->transform().position(), stoppedAt), 0.01f);
    // No new destination is given: a stopped agent keeps its path and resumes it.
    agent->isStopped = false;
    run(0.5f);
    EXPECT_GT(agent->transform().position().x, stoppedAt.x + 0.5f);
}

TEST_F(NavScene, StoppingDistanceEndsThePathEarly) {
    NavAgent* agent = agentAt(Vec3(-8, 0, -5));
    agent->stoppingDistance = 3;
    agent->setDestination(Vec3(0, 0, -5));
    run(6);
    EXPECT_FALSE(agent->hasPath());
    // The goal at x = 0 less the stopping distance of 3 gives -3.
    EXPECT_NEAR(agent->transform().position().x, -3, 0.8f);
}

TEST_F(NavScene, ADisabledAgentCarriedOffTheMeshReportsOffMeshWhenEnabled) {
    NavAgent* agent = agentAt(Vec3(-4, 0, -5));
    agent->setEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    agent->transform().setPosition(Vec3(-4, 4, -5));  // thrown up into the air
    // Enabling searches for the mesh again, but only near the agent, and 4 units up is too far.
    agent->setEnabled(true);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination(Vec3(0, 0, -5)));
    run(0.5f);
    EXPECT_EQ(agent->transform().position(), Vec3(-4, 4, -5));
    // Landed close to the mesh: snapped back on.
    agent->setEnabled(false);
    agent->transform().setPosition(Vec3(-3, 0.3f, -5));
    agent->setEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().y, 0, 0.25f);
    // The floor ends at 10, so there is no mesh near this point and the warp is refused.
    EXPECT_FALSE(agent->warp(Vec3(30, 0, 30)));
}

// The knock-back: agent off, body dynamic and pushed, then back on the mesh where it landed.
TEST_F(NavScene, AKnockedBackEnemyFliesLandsAndWalksOnFromWhereItLanded) {
    NavAgent* agent = agentAt(Vec3(-4, 0, -5));
    auto* capsule = agent->gameObject()->addComponent<CapsuleCollider>();
    // Raised by 1 so that the transform stays at the feet, which is why landing is expected at y =
    // 0.
    capsule->center = Vec3(0, 1, 0);
    capsule->radius = 0.4f;
    auto* rb = agent->getComponent<Rigidbody>();
    rb->freezeRotation = true;  // lands on its feet
    run(0.1f);
    // The agent goes off before the body turns dynamic, so that crowd and physics never both move
    // the object. The way back below runs in reverse: kinematic first, then the agent on.
    agent->setEnabled(false);
    rb->isKinematic = false;
    rb->addImpulse(Vec3(6, 4, 0));
    scene.frame(kFrame);
    scene.frame(kFrame);
    EXPECT_GT(agent->transform().position().x, -4 + 0.05f);  // the push acts in the first step
    run(3);
    const Vec3 landed = agent->transform().position();
    EXPECT_GT(landed.x, -1.0f);
    EXPECT_NEAR(landed.y, 0, 0.1f);
    rb->isKinematic = true;
    agent->setEnabled(true);
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->setDestination(Vec3(landed.x, 0, -8)));
    run(2);
    // From z = -5 towards -8, at least half the way must be done in two seconds.
    EXPECT_LT(agent->transform().position().z, -6.5f);
}

TEST(NavMeshBuild, ASceneWithoutWalkableGroundHasNoNavMesh) {
    Scene scene;
    scene.createObject("box")->addComponent<BoxCollider>();
    EXPECT_FALSE(scene.system<NavMeshSystem>().build(scene));
    NavAgent* agent = scene.createObject("agent")->addComponent<NavAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    // An agent without any navmesh must also get through a frame.
    scene.frame(kFrame);
}

TEST(NavMeshBuild, AnOutOfRangeSettingIsReportedAndTheNearestValidValueUsed) {
    Scene scene;
    auto* floor = scene.createObject("floor")->addComponent<MeshCollider>();
    floor->shape = "plane";
    floor->size = Vec3(10, 0, 10);
    floor->walkable = true;
    GameObject* nav = scene.createObject("Navigation");
    nav->addComponent<NavMeshSettings>()->cellSize = 0;
    // Emptied so that the message found below can only come from this build.
    Log::clear();
    ASSERT_TRUE(scene.system<NavMeshSystem>().build(scene));
    EXPECT_TRUE(Log::contains("NavMeshSettings on 'Navigation': cellSize 0 is outside 0.05..5; using 0.05"));
    EXPECT_FLOAT_EQ(scene.system<NavMeshSystem>().settings().cellSize, 0.05f);
}

}  // namespace
}  // namespace wg
