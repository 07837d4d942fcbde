#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

constexpr float kFrame = 1.0f / 60;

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
    GameObject* floor = scene.createObject("floor");
    auto* plane = floor->addComponent<MeshCollider>();
    plane->shape = "plane";
    plane->size = Vec3(20, 0, 20);
    plane->walkable = true;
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

}  // namespace
}  // namespace wg
