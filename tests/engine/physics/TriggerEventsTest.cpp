#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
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

// A box trigger settles most of its pairs without GJK: from the other shape's bounds (a zone holding
// a walker, a wall beside one), then from the shapes (a box's separating axes, a capsule's or sphere's
// nearest point); whatever it answers must be what the exact test says. Random boxes,
// spheres and capsules, turned every way, about a turned zone: each step's enter against overlapBox,
// which always runs the exact test on the same box. The pair's test may start from either shape:
// from a capsule, GJK once missed a capsule poking into a thin turned box by a few centimetres.
TEST(TriggerBoxes, ABoxTriggerTouchesExactlyWhatTheExactTestSays) {
    std::mt19937 rng(20261224);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto turn = [&] { return Quat(glm::radians(Vec3(uniform(-180, 180), uniform(-180, 180), uniform(-180, 180)))); };
    int touching = 0, apart = 0;
    for (int trial = 0; trial < 600; ++trial) {
        Scene scene;
        GameObject* zone = scene.createObject("zone");
        const Vec3 zoneSize(uniform(0.1f, 6), uniform(0.1f, 6), uniform(0.1f, 6));
        const Quat zoneTurn = trial % 4 == 0 ? Quat(1, 0, 0, 0) : turn();
        zone->transform().setRotation(zoneTurn);
        auto* box = zone->addComponent<BoxCollider>();
        box->size = zoneSize;
        box->isTrigger = true;
        zone->addComponent<TriggerLog>();

        GameObject* other = scene.createObject("other");
        other->transform().setRotation(turn());
        // Half of them just off or just inside one of the zone's faces, where the answers are closest,
        // and half of those off an edge, where two boxes can be kept apart by their edges alone.
        const Vec3 half = zoneSize * 0.5f;
        Vec3 local(uniform(-half.x, half.x), uniform(-half.y, half.y), uniform(-half.z, half.z));
        if (trial % 2) {
            const int face = trial / 2 % 3;
            local[face] = (uniform(0, 1) < 0.5f ? -1.0f : 1.0f) * (half[face] + uniform(-0.3f, 0.6f));
            if (trial % 4 == 3) {
                const int next = (face + 1) % 3;
                local[next] = (uniform(0, 1) < 0.5f ? -1.0f : 1.0f) * (half[next] + uniform(-0.3f, 0.6f));
            }
        } else {
            local *= 1.5f;
        }
        other->transform().setPosition(zoneTurn * local);
        switch (trial % 3) {
            case 0: other->addComponent<BoxCollider>()->size = Vec3(uniform(0.05f, 2), uniform(0.05f, 2), uniform(0.05f, 2)); break;
            case 1: other->addComponent<SphereCollider>()->radius = uniform(0.05f, 1.5f); break;
            default: {
                auto* capsule = other->addComponent<CapsuleCollider>();
                capsule->radius = uniform(0.05f, 0.8f);
                capsule->height = capsule->radius * 2 + uniform(0, 2);
                capsule->direction = trial % 5 % 3;
            }
        }
        scene.frame(kStep);
        std::vector<Collider*> exact;
        scene.system<PhysicsWorld>().overlapBox(Vec3(0), zoneSize * 0.5f, zoneTurn, ~0u, exact);
        const bool want = std::find(exact.begin(), exact.end(), other->getComponent<Collider>()) != exact.end();
        const bool got = zone->getComponent<TriggerLog>()->count("Enter:other") == 1;
        ASSERT_EQ(got, want) << "trial " << trial;
        (want ? touching : apart) += 1;
    }
    // Both answers came up often enough to mean something.
    EXPECT_GT(touching, 200);
    EXPECT_GT(apart, 50);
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
