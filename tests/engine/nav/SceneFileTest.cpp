/*
 * Feeds level JSON through ContentLoader and checks both outcomes. A good document becomes
 * ObjectDesc roots, which a Scene instantiates; after notifyLoaded the components hold the values
 * from the text, a navmesh exists and an agent can walk across it. A bad document must be refused
 * with an error that says where the mistake is. The order is parse, instantiateRoots,
 * notifyLoaded, and the systems are queried only after that.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

// A level as content writes it: ground, a trap trigger, an enemy with agent and kinematic body,
// the hero's mover and the navmesh settings, all set through reflected fields.
const char* kLevel = R"({
  "objects": [
    {"name": "Ground", "tag": "Floor", "components": [
      {"type": "MeshCollider", "fields": {"shape": "plane", "size": [30, 0, 30], "walkable": true}}]},
    {"name": "Trap", "position": [0, 0.5, 5], "components": [
      {"type": "BoxCollider", "fields": {"size": [3, 1, 3], "isTrigger": true, "center": [0, 0.5, 0]}}]},
    {"name": "Zombie", "tag": "Enemy", "layer": 7, "position": [0, 0, -5], "components": [
      {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
      {"type": "Rigidbody", "fields": {"isKinematic": true, "mass": 2, "drag": 1}},
      {"type": "NavAgent", "fields": {"speed": 2.5, "stoppingDistance": 1, "acceleration": 12}}]},
    {"name": "Hero", "tag": "Player", "position": [5, 0, 0], "components": [
      {"type": "CharacterMover", "fields": {"radius": 0.4, "height": 1.8, "stepOffset": 0.6}}]},
    {"name": "Navigation", "components": [
      {"type": "NavMeshSettings", "fields": {"agentRadius": 0.4, "maxClimb": 0.5, "cellSize": 0.2}}]}
  ]
})";

TEST(PhysicsSceneFile, ALevelFileBuildsCollidersBodiesAgentsAndTheNavmesh) {
    ContentLoader loader("content");
    std::vector<ObjectDesc> roots;
    std::vector<ContentError> errors;
    ASSERT_TRUE(loader.parseScene(nlohmann::json::parse(kLevel), "level.json", roots, errors));
    ASSERT_TRUE(errors.empty());
    Scene scene;
    scene.instantiateRoots(roots);
    scene.notifyLoaded();

    GameObject* zombie = scene.find("Zombie");
    // A fatal check, because the pointer is dereferenced in the lines below.
    ASSERT_TRUE(zombie);
    auto* agent = zombie->getComponent<NavAgent>();
    EXPECT_FLOAT_EQ(agent->speed, 2.5f);
    EXPECT_TRUE(zombie->getComponent<Rigidbody>()->isKinematic);
    EXPECT_FLOAT_EQ(scene.find("Hero")->getComponent<CharacterMover>()->stepOffset, 0.6f);
    // No frame has run yet, so the navmesh has to be ready from loading alone.
    ASSERT_TRUE(scene.system<NavMeshSystem>().hasNavMesh());
    EXPECT_FLOAT_EQ(scene.system<NavMeshSystem>().settings().agentRadius, 0.4f);
    EXPECT_TRUE(agent->isOnNavMesh());

    // The enemy walks into the trap; the trap's trigger sees it on the enemies' layer.
    agent->setDestination(Vec3(0, 0, 5));
    // 360 frames make 6 seconds. The walk from z -5 to 5 is 10 units, 4 seconds at speed 2.5,
    // which leaves time to spare for speeding up.
    for (int i = 0; i < 60 * 6; ++i) scene.frame(1.0f / 60);
    auto inTrap =
        scene.system<PhysicsWorld>().overlapBox(Vec3(0, 1, 5), Vec3(1.5f, 0.5f, 1.5f), Quat(1, 0, 0, 0), 1u << 7);
    // The queried box starts at z 3.5, so an agent halting its stopping distance of 1 short of the
    // goal, near z 4, is still inside. The Trap's own collider has no layer set in the level, so
    // the mask for layer 7 must leave it out.
    ASSERT_EQ(inTrap.size(), 1u);
    EXPECT_EQ(inTrap[0]->gameObject(), zombie);
}

TEST(PhysicsSceneFile, AMisspelledColliderFieldNamesFileObjectAndField) {
    ContentLoader loader("content");
    std::vector<ObjectDesc> roots;
    std::vector<ContentError> errors;
    const auto doc = nlohmann::json::parse(R"({"objects": [{"name": "Wall", "components": [
        {"type": "BoxCollider", "fields": {"sise": [1, 2, 3]}}]}]})");
    EXPECT_FALSE(loader.parseScene(doc, "level.json", roots, errors));
    ASSERT_FALSE(errors.empty());
    // Only the first error is read, so file, object and field must all stand in that one message.
    const std::string text = errors[0].text();
    EXPECT_NE(text.find("level.json"), std::string::npos) << text;
    EXPECT_NE(text.find("Wall"), std::string::npos) << text;
    EXPECT_NE(text.find("sise"), std::string::npos) << text;
}

}  // namespace
}  // namespace wg
