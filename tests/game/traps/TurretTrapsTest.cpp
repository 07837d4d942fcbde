/*
 * Runs one set of tests over two shooters, the turret trap and the police man. Each test copies a
 * Turret row, has build() put the real object into a fresh TrapEnemyLevel, then steps frames and
 * reads target, sensor size and shooting state through the row's accessors, which look up the
 * component present. The accessors dereference the object that build() stores, so build() must
 * come first.
 */
#include <gtest/gtest.h>

#include "game/traps/Trap4Active.h"
#include "game/traps/TrapPoliceMan.h"
#include "tests/game/traps/TrapEnemyFixture.h"

namespace {

using wgtest::TrapEnemy;
using wgtest::TrapEnemyLevel;

// The police man drives a bool; its shooting state fires InstantGO.
std::shared_ptr<wg::AnimatorController> policeController() {
    // The looped half-second clip fires its event 0.1 s into each round, so shots keep coming
    // every half second for as long as the bool stays true.
    std::string error;
    auto c = wg::AnimatorController::fromJson(nlohmann::json::parse(R"({
        "default": "Idle", "parameters": {"Attack": false},
        "states": {
            "Idle": {"clip": {"duration": 1, "loop": true}, "transitions": [{"to": "Shoot", "when": {"Attack": true}}]},
            "Shoot": {"clip": {"duration": 0.5, "loop": true, "events": [{"time": 0.1, "method": "InstantGO"}]},
                      "transitions": [{"to": "Idle", "when": {"Attack": false}}]}}})"),
                                              error);
    // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT; hence
    // the null check on the next line.
    EXPECT_TRUE(c) << error;
    if (c) c->name = "police";
    return c;
}

// What the tests need to know of either turret, so one table covers both.
struct Turret {
    // Chooses the builder in build() and ends the generated test name, so it must be unique and
    // purely alphanumeric.
    const char* name;
    // Serves both as the sensor size at which the sweep restarts and as the distance beyond which
    // a held target is dropped.
    float range;
    // Height above the enemy's position at which the shooter is expected to aim.
    float aimHeight;
    // Null in the parameter rows; build() sets it on its own copy. The scene holds the object,
    // this is only a pointer to it.
    wg::GameObject* object = nullptr;

    // Null while nothing is held. An object without Trap4Active is taken to carry TrapPoliceMan,
    // with no further check.
    wg::GameObject* target() const {
        if (auto* t = object->getComponent<Trap4Active>()) return t->enemyTarget.get();
        return object->getComponent<TrapPoliceMan>()->enemyTarget.get();
    }
    // The turret's box is read by its x size and the police man's sphere by its radius; both are
    // compared with range unscaled.
    float sensor() const {
        if (auto* t = object->getComponent<Trap4Active>()) return t->sCol->size.x;
        return object->getComponent<TrapPoliceMan>()->sCol->radius;
    }
    // What the shooting animation is told: the "Attack" state for the turret, the bool for the police man.
    bool attacking() const {
        auto* anim = object->getComponent<wg::Animator>();
        if (object->getComponent<Trap4Active>()) return anim->isPlaying("Attack");
        return anim->getBool("Attack");
    }
    // The part that turns toward the target.
    const wg::Transform& aim() const {
        // The turret turns only its shootPoint child, while the police man turns his whole body.
        if (auto* t = object->getComponent<Trap4Active>()) return t->shootPoint->transform();
        return object->transform();
    }
};

// GoogleTest finds this by argument lookup; without it a failing row would be printed as raw
// bytes.
void PrintTo(const Turret& t, std::ostream* os) { *os << t.name; }

class Turrets : public ::testing::TestWithParam<Turret> {
protected:
    // Works on a copy of the parameter, so the object pointer of one test never ends up in the row
    // the next test reads.
    Turret build(const wg::Vec3& at = {0, 0, 0}) {
        Turret t = GetParam();
        // The name is wrapped in std::string because comparing two char pointers would compare
        // addresses, not text.
        t.object = std::string(t.name) == "Turret" ? l.trap(4, at, 0, R"([{"time": 0.1, "method": "InstArrow"}])")
                                                   : policeMan(at);
        return t;
    }

    // Builds by hand what TrapEnemyLevel::trap() does for numbered traps. The references are
    // filled in before the closing frame, which lets the behaviour start with all of them set.
    wg::GameObject* policeMan(const wg::Vec3& at) {
        wg::GameObject* o = l.level.scene.createObject("PoliceMan");
        o->transform().setPosition(at);
        o->addComponent<wg::Animator>()->controller = {policeController()};
        auto* sensor = o->addComponent<wg::SphereCollider>();
        sensor->isTrigger = true;
        sensor->radius = 0;
        auto* police = o->addComponent<TrapPoliceMan>();
        police->sCol = sensor;
        police->goPointInst = l.level.scene.createObject("Hand", o);
        police->prefGo = TrapEnemyLevel::arrowTemplate();
        l.level.frames(1);
        return o;
    }

    TrapEnemyLevel l;
};

// At 50 per second the sensor measures 5 after 0.1 s, give or take one frame's growth. The test
// then watches a whole second for restarts.
TEST_P(Turrets, SensorSweepsOutAtFiftyPerSecondAndStartsAgainAtTheRange) {
    Turret t = build();
    l.seconds(0.1f);
    EXPECT_NEAR(t.sensor(), 5, 50 * wgtest::LevelFixture::kDt + 1e-3f);

    const float start = l.now();
    std::vector<float> restarts;
    float previous = t.sensor();
    while (l.now() < start + 1) {
        l.level.frames(1);
        EXPECT_LT(t.sensor(), t.range);
        // A size smaller than the frame before can only mean that the sweep began again.
        if (t.sensor() < previous) restarts.push_back(l.now());
        previous = t.sensor();
    }
    // A full sweep takes 15 / 50 = 0.3 s or 13 / 50 = 0.26 s, so at least three restarts fit into
    // the second. ASSERT, since the next line indexes the third.
    ASSERT_GE(restarts.size(), 3u);
    EXPECT_NEAR(restarts[2] - restarts[1], t.range / 50, 1.5f * wgtest::LevelFixture::kDt);
}

TEST_P(Turrets, FirstEnemyReachedIsHeldFacedAndShotUntilItIsOutOfRange) {
    Turret t = build();
    TrapEnemy a = l.enemy({4, 0, 0});
    TrapEnemy b = l.enemy({-4, 0, 0});
    // Half a second is longer than a full sweep of either shooter, so an enemy 4 away must be met
    // within it.
    ASSERT_TRUE(l.stepUntil([&] { return t.target() != nullptr; }, 0.5f));
    // Both come within the sweep in the same step; contacts are reported in creation order.
    wg::GameObject* first = a.object.get();
    wg::GameObject* other = b.object.get();
    EXPECT_EQ(t.target(), first);
    // A second leaves ample time for the event at 0.1 s of the clip, so at least one arrow must
    // exist afterwards.
    l.seconds(1);
    EXPECT_EQ(t.target(), first) << "the second enemy took over";
    EXPECT_TRUE(t.attacking());
    EXPECT_GE(l.countNamed("Arrow"), 1);
    const wg::Vec3 aimAt = first->transform().position() + wg::Vec3(0, t.aimHeight, 0);
    // A dot product above 0.999 allows an error of about 2.6 degrees.
    EXPECT_GT(glm::dot(t.aim().forward(), glm::normalize(aimAt - t.aim().position())), 0.999f);

    // Moving the turret away: held up to the range, dropped a tenth beyond it.
    const wg::Vec3 away = glm::normalize(t.object->transform().position() - first->transform().position());
    t.object->transform().setPosition(first->transform().position() + away * (t.range - 0.1f));
    l.level.frames(1);
    EXPECT_EQ(t.target(), first);
    t.object->transform().setPosition(first->transform().position() + away * (t.range + 0.1f));
    l.level.frames(1);
    EXPECT_EQ(t.target(), nullptr);
    // Dropping the target also collapses the sensor in the same frame, so the next search grows
    // from nothing.
    EXPECT_EQ(t.sensor(), 0);

    // Back between the two: the sweep finds whichever it reaches, the first included.
    t.object->transform().setPosition({0, 0, 0});
    ASSERT_TRUE(l.stepUntil([&] { return t.target() != nullptr; }, 0.5f));
    EXPECT_TRUE(t.target() == first || t.target() == other);
}

TEST_P(Turrets, DropsATargetThatStartsDyingAndForgetsOneThatIsGone) {
    Turret t = build();
    TrapEnemy e = l.enemy({3, 0, 0});
    ASSERT_TRUE(l.stepUntil([&] { return t.target() != nullptr; }, 0.5f));
    // Far more than the 100 health an enemy gets by default, so one hit starts the death.
    e.hp->DamageToEnemy(1000, false);
    ASSERT_TRUE(e.zm->dieBool);
    l.level.frames(1);
    EXPECT_EQ(t.target(), nullptr);
    EXPECT_EQ(t.sensor(), 0);
    // The target goes in the first frame; the animation is only checked after a second one.
    l.level.frames(1);
    EXPECT_FALSE(t.attacking());

    // Tagged like an enemy but without enemy behaviour: held by range alone, let go when destroyed.
    wg::GameObject* dummy = l.level.scene.createObject("Dummy");
    dummy->setTag("Enemy");
    dummy->setLayer(7);
    dummy->transform().setPosition({0, 0, 3});
    dummy->addComponent<wg::CapsuleCollider>();
    dummy->addComponent<wg::Rigidbody>()->isKinematic = true;
    // Waits for the dummy by name, not just for any target, because the dying enemy stood within
    // range too.
    ASSERT_TRUE(l.stepUntil([&] { return t.target() == dummy; }, 0.5f));
    l.seconds(0.5f);
    EXPECT_EQ(t.target(), dummy);
    l.level.scene.destroy(dummy);
    l.level.frames(2);
    EXPECT_EQ(t.target(), nullptr);
}

TEST_P(Turrets, WithPlayStoppedNothingIsAcquiredAndTheShootingStops) {
    Turret t = build();
    l.seconds(0.1f);  // a sensor already grown: an enemy inside it now would be reported
    l.level.pm->finish = true;
    // Placed only after play has stopped, and well inside a sensor that has grown to about 5.
    l.enemy({1.5f, 0, 0});
    l.seconds(0.5f);
    EXPECT_EQ(t.target(), nullptr);
    EXPECT_FALSE(t.attacking());
    const bool turret = t.object->getComponent<Trap4Active>() != nullptr;
    auto* anim = t.object->getComponent<wg::Animator>();
    EXPECT_EQ(anim->enabled(), !turret) << "the turret freezes, the police man only lowers the bool";

    l.level.pm->finish = false;
    ASSERT_TRUE(l.stepUntil([&] { return t.target() != nullptr; }, 0.5f));
    EXPECT_TRUE(anim->enabled());
    // One more frame after the target is taken, for the animator to enter its shooting state.
    l.level.frames(1);
    EXPECT_TRUE(t.attacking());
    l.level.pm->finish = true;
    l.level.frames(1);
    EXPECT_EQ(anim->enabled(), !turret);
    // Asked of the police man only: the turret's animator is disabled in mid-attack, so its
    // current state says nothing about shooting.
    if (!turret) EXPECT_FALSE(t.attacking());
}

// Each row gives name, range and aim height, and leaves object null. The lambda makes the tests
// end in /Turret and /PoliceMan instead of an index.
INSTANTIATE_TEST_SUITE_P(Both, Turrets, ::testing::Values(Turret{"Turret", 15, 1}, Turret{"PoliceMan", 13, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
