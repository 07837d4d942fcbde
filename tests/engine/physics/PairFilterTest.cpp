#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace wg {

class EnterCounter : public Component {
public:
    std::vector<std::string> entered;
    int exits = 0;
    void onTriggerEnter(Collider& c) override { entered.push_back(c.gameObject()->name()); }
    void onTriggerExit(Collider&) override { ++exits; }
};
WG_REGISTER(EnterCounter) {}

namespace {

GameObject* sensorTree(Scene& scene, const char* name, int rootLayer, Vec3 at) {
    GameObject* root = scene.createObject(name);
    root->setLayer(rootLayer);
    root->transform().setPosition(at);
    GameObject* body = scene.createObject(std::string(name) + "Body", root);  // layer 0, as in the templates
    auto* box = body->addComponent<BoxCollider>();
    box->size = Vec3(1);
    box->isTrigger = true;
    body->addComponent<EnterCounter>();
    return body;
}

// Roots on a quiet layer keep their parts' sensors apart; a tree on another layer still meets them.
TEST(PairFilter, TreesWhoseRootsAreBothQuietNeverPair) {
    Scene scene;
    auto* settings = scene.createObject("Settings")->addComponent<PhysicsSettings>();
    settings->setEnabled(false);  // fields are read on enable, as a loaded scene has them
    settings->quietLayers = {7};
    settings->setEnabled(true);
    GameObject* a = sensorTree(scene, "A", 7, {0, 0, 0});
    GameObject* b = sensorTree(scene, "B", 7, {0.5f, 0, 0});
    GameObject* c = sensorTree(scene, "C", 0, {0.2f, 0, 0});
    scene.frame(0.02f);
    EXPECT_EQ(a->getComponent<EnterCounter>()->entered, std::vector<std::string>{"CBody"});
    EXPECT_EQ(b->getComponent<EnterCounter>()->entered, std::vector<std::string>{"CBody"});
    EXPECT_EQ(c->getComponent<EnterCounter>()->entered.size(), 2u);

    // Moved off the quiet layer, a tree is offered its overlaps afresh.
    b->transform().parent()->gameObject().setLayer(0);
    scene.frame(0.02f);
    EXPECT_EQ(a->getComponent<EnterCounter>()->entered, (std::vector<std::string>{"CBody", "BBody"}));
}

// Quiet trees are kept apart in the broadphase: trees already in the world when the quiet layers
// are set move there, and queries and a walk onto another tree's sensor still find them.
TEST(PairFilter, QuietTreesSetLateStillMeetQueriesAndOthers) {
    Scene scene;
    GameObject* a = sensorTree(scene, "A", 7, {0, 0, 0});
    GameObject* b = sensorTree(scene, "B", 7, {0.5f, 0, 0});
    GameObject* c = sensorTree(scene, "C", 0, {6, 0, 0});
    scene.frame(0.02f);
    ASSERT_EQ(a->getComponent<EnterCounter>()->entered, std::vector<std::string>{"BBody"});
    auto* settings = scene.createObject("Settings")->addComponent<PhysicsSettings>();
    settings->setEnabled(false);
    settings->quietLayers = {7};
    settings->setEnabled(true);
    scene.frame(0.02f);
    EXPECT_EQ(a->getComponent<EnterCounter>()->exits, 1);  // A and B part: they are quiet now

    PhysicsWorld& world = scene.system<PhysicsWorld>();
    EXPECT_EQ(world.overlapSphere({0.25f, 0, 0}, 0.1f, kAllLayers).size(), 2u);
    const auto hit = world.raycast({-5, 0, 0}, {1, 0, 0}, 10, kAllLayers, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), a);

    b->transform().parent()->setPosition({5.5f, 0, 0});  // a quiet walker onto C
    scene.frame(0.02f);
    EXPECT_EQ(c->getComponent<EnterCounter>()->entered, std::vector<std::string>{"BBody"});
    EXPECT_EQ(a->getComponent<EnterCounter>()->entered, std::vector<std::string>{"BBody"});
}

TEST(PairFilter, ALayerOutsideTheThirtyTwoIsLeftOutAndSaid) {
    Log::clear();
    Scene scene;
    auto* settings = scene.createObject("Settings")->addComponent<PhysicsSettings>();
    settings->setEnabled(false);
    settings->quietLayers = {7, 40, -1};
    settings->setEnabled(true);
    EXPECT_EQ(scene.system<PhysicsWorld>().quietLayers(), 1u << 7);
    EXPECT_TRUE(Log::contains("quiet layer 40 is not a layer"));
    EXPECT_TRUE(Log::contains("quiet layer -1 is not a layer"));
}

// Broadphase boxes of moved colliders carry slack; the events must still come at the very step
// the shapes meet and part, whichever way and at whatever pace the walker goes.
TEST(PairFilter, EnterAndExitComeAtTheStepTheShapesMeetAndPart) {
    for (const float step : {0.05f, 0.013f, 0.3f}) {
        Scene scene;
        GameObject* zone = scene.createObject("zone");
        zone->transform().setPosition({2, 0, 0});
        auto* zoneBox = zone->addComponent<BoxCollider>();
        zoneBox->size = Vec3(1);
        zoneBox->isTrigger = true;
        auto* log = zone->addComponent<EnterCounter>();
        GameObject* walker = scene.createObject("walker");
        walker->addComponent<BoxCollider>()->size = Vec3(1);  // spans x -0.5 .. 0.5 at the start
        int enteredAt = -1, exitedAt = -1;
        for (int i = 1; i <= 400 && exitedAt < 0; ++i) {
            walker->transform().setPosition({step * static_cast<float>(i), 0, 0});
            scene.frame(0.02f);
            if (enteredAt < 0 && !log->entered.empty()) enteredAt = i;
            if (exitedAt < 0 && log->exits > 0) exitedAt = i;
        }
        // Touching counts from the faces meeting (x + 0.5 >= 1.5) to parting (x - 0.5 > 2.5), give
        // or take the shapes' collision margin of a few hundredths.
        const float enterX = step * static_cast<float>(enteredAt);
        const float exitX = step * static_cast<float>(exitedAt);
        EXPECT_NEAR(enterX, 1.0f, 0.05f + step) << step;
        EXPECT_NEAR(exitX, 3.0f, 0.05f + step) << step;
    }
}

}  // namespace
}  // namespace wg
