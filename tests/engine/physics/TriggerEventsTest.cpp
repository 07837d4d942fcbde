#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

namespace wg {

// Records every trigger call on its object as "Enter:other" etc.
class TriggerLog : public Component {
public:
    std::vector<std::string> events;
    void onTriggerEnter(Collider& c) override { events.push_back("Enter:" + c.gameObject()->name()); }
    void onTriggerStay(Collider& c) override { events.push_back("Stay:" + c.gameObject()->name()); }
    void onTriggerExit(Collider& c) override { events.push_back("Exit:" + c.gameObject()->name()); }
    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};
WG_REGISTER(TriggerLog) {}

namespace {

constexpr float kStep = 0.02f;

struct TriggerScene : ::testing::Test {
    Scene scene;
    GameObject* addBox(const char* name, Vec3 pos, Vec3 size, bool trigger) {
        GameObject* go = scene.createObject(name);
        go->transform().setPosition(pos);
        auto* box = go->addComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        go->addComponent<TriggerLog>();
        return go;
    }
    static TriggerLog& log(GameObject* go) { return *go->getComponent<TriggerLog>(); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) scene.frame(kStep);
    }
};

TEST_F(TriggerScene, MovingIntoABoxTriggerEntersStaysAndExitsOnBothObjects) {
    GameObject* zone = addBox("zone", Vec3(0), Vec3(2), true);
    GameObject* mover = addBox("mover", Vec3(5, 0, 0), Vec3(0.5f), false);
    step(2);
    EXPECT_TRUE(log(zone).events.empty());
    mover->transform().setPosition(Vec3(0.5f, 0, 0));
    step(3);
    mover->transform().setPosition(Vec3(5, 0, 0));
    step(2);
    const std::vector<std::string> expected = {"Enter:mover", "Stay:mover", "Stay:mover", "Exit:mover"};
    EXPECT_EQ(log(zone).events, expected);
    EXPECT_EQ(log(mover).events, (std::vector<std::string>{"Enter:zone", "Stay:zone", "Stay:zone", "Exit:zone"}));
}

TEST_F(TriggerScene, AGrowingSphereReachesAStillObject) {
    GameObject* sensor = scene.createObject("sensor");
    auto* sphere = sensor->addComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0;
    sensor->addComponent<TriggerLog>();
    GameObject* target = addBox("target", Vec3(3, 0, 0), Vec3(1), false);
    float radiusAtEnter = -1;
    for (int i = 0; i < 40 && radiusAtEnter < 0; ++i) {
        sphere->radius += 0.1f;
        step();
        if (log(sensor).count("Enter:target") == 1) radiusAtEnter = sphere->radius;
    }
    // The box's near face is at x = 2.5.
    EXPECT_NEAR(radiusAtEnter, 2.5f, 0.11f);
    EXPECT_EQ(log(target).count("Enter:sensor"), 1);
}

TEST_F(TriggerScene, DisablingATriggerMidOverlapExitsAndReenablingEntersAgain) {
    GameObject* zone = addBox("zone", Vec3(0), Vec3(2), true);
    GameObject* inside = addBox("inside", Vec3(0), Vec3(0.5f), false);
    step(2);
    auto* box = zone->getComponent<BoxCollider>();
    box->setEnabled(false);
    EXPECT_EQ(log(inside).events.back(), "Exit:zone");
    step(2);
    EXPECT_EQ(log(inside).count("Stay:zone"), 1);
    box->setEnabled(true);
    step();
    EXPECT_EQ(log(inside).count("Enter:zone"), 2);
}

TEST_F(TriggerScene, DestroyingAnObjectInsideDeliversExitOnceAtTheEndOfTheFrame) {
    GameObject* zone = addBox("zone", Vec3(0), Vec3(2), true);
    GameObject* inside = addBox("inside", Vec3(0), Vec3(0.5f), false);
    step();
    scene.destroy(inside);  // deferred: this frame's step still sees it
    step(3);
    EXPECT_EQ(log(zone).events, (std::vector<std::string>{"Enter:inside", "Stay:inside", "Exit:inside"}));
}

TEST_F(TriggerScene, TwoObjectsEnteringInOneStepAreReportedInCreationOrder) {
    GameObject* zone = addBox("zone", Vec3(0), Vec3(4), true);
    GameObject* b = addBox("b", Vec3(10, 0, 0), Vec3(0.5f), false);
    GameObject* a = addBox("a", Vec3(-10, 0, 0), Vec3(0.5f), false);
    step();
    a->transform().setPosition(Vec3(-1, 0, 0));
    b->transform().setPosition(Vec3(1, 0, 0));
    step();
    EXPECT_EQ(log(zone).events, (std::vector<std::string>{"Enter:b", "Enter:a"}));
}

// A callback that switches its own trigger off (a projectile hits once) cuts the other pairs of
// the step: the second object never gets an enter, and nobody gets an exit for a pair that never began.
class DisableOnEnter : public Component {
public:
    void onTriggerEnter(Collider&) override { getComponent<BoxCollider>()->setEnabled(false); }
};
WG_REGISTER(DisableOnEnter) {}

TEST_F(TriggerScene, ATriggerSwitchedOffInsideACallbackStopsTheRestOfTheStep) {
    GameObject* shot = addBox("shot", Vec3(0), Vec3(4), true);
    shot->addComponent<DisableOnEnter>();
    GameObject* first = addBox("first", Vec3(-1, 0, 0), Vec3(0.5f), false);
    GameObject* second = addBox("second", Vec3(1, 0, 0), Vec3(0.5f), false);
    step(2);
    EXPECT_EQ(log(first).events, (std::vector<std::string>{"Enter:shot", "Exit:shot"}));
    EXPECT_TRUE(log(second).events.empty());
    EXPECT_EQ(scene.system<PhysicsWorld>().triggerPairCount(), 0u);
}

TEST_F(TriggerScene, TwoSolidsTouchingReportNothing) {
    GameObject* a = addBox("a", Vec3(0), Vec3(1), false);
    addBox("b", Vec3(0.5f, 0, 0), Vec3(1), false);
    step(2);
    EXPECT_TRUE(log(a).events.empty());
}

}  // namespace
}  // namespace wg
