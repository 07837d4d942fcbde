/*
 * Drives a lever through its whole cycle on a code-built level and checks what it shows against
 * the level's clock. Each test creates a TrapEnemyLevel first and a LeverSetup on top of it,
 * because the setup keeps a reference to the level and steps its frames. A strike moves a tagged
 * pickaxe head onto the lever; from then on the tests advance time and read the label, the
 * animators, the busy flag and the enemies' health. Times run from the return of strike(): 0.8 s
 * to the effect, then the count-down, then the lever is ready again.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/TextLabel.h"
#include "game/traps/LeverArm.h"
#include "tests/game/traps/TrapEnemyFixture.h"

namespace {

using wgtest::TrapEnemy;
using wgtest::TrapEnemyLevel;

// Start loops and Action lasts 0.8 s, the same delay after which the tests expect the effect. The
// lever and the log each get a controller of their own from here, and the tests compare
// currentState() with these two state names.
std::shared_ptr<wg::AnimatorController> actionController() {
    std::string error;
    auto c = wg::AnimatorController::fromJson(nlohmann::json::parse(R"({"default": "Start", "states": {
        "Start": {"clip": {"duration": 1, "loop": true}}, "Action": {"clip": {"duration": 0.8}}}})"),
                                              error);
    // EXPECT does not leave the function, so a failed parse still reaches the next line, hence its
    // null check.
    EXPECT_TRUE(c) << error;
    if (c) c->name = "lever";
    return c;
}

// A lever at the origin, its label, its action point (turned 45 degrees) at `pointAt`, a driven
// log, and a pickaxe head parked away from it.
struct LeverSetup {
    explicit LeverSetup(TrapEnemyLevel& level, int count, bool withPointAndLabel = true, wg::Vec3 pointAt = {0, 0, 10})
        : l(level) {
        wg::Scene& s = l.level.scene;
        lever = s.createObject("Lever");
        lever->addComponent<wg::BoxCollider>()->isTrigger = true;
        lever->addComponent<wg::Animator>()->controller = {actionController()};
        wg::GameObject* log = s.createObject("Log");
        log->addComponent<wg::Animator>()->controller = {actionController()};
        arm = lever->addComponent<LeverArm>();
        arm->countDownTimer = count;
        arm->actorObjectAnim = log->getComponent<wg::Animator>();
        arm->actionBeginAs = lever->addComponent<wg::AudioSource>();
        // Without this block label and point stay null, so text() must not be called on such a
        // lever.
        if (withPointAndLabel) {
            label = s.createObject("Label", lever)->addComponent<wg::TextLabel>();
            label->text = "+";
            arm->portalLifeTmp = label;
            point = s.createObject("ActionPoint");
            point->transform().setPosition(pointAt);
            point->transform().setRotation(wg::quatFromEulerDegrees({0, 45, 0}));
            arm->actionPoint = point;
        }
        pickAxe = s.createObject("PickAxeHead");
        pickAxe->setTag("PickAxe");
        pickAxe->setLayer(8);
        pickAxe->addComponent<wg::BoxCollider>()->isTrigger = true;
        // Parked before the frame below runs, so that the head's starting place cannot count as a
        // strike.
        pickAxe->transform().setPosition({0, 0, -20});
        l.level.frames(1);
    }

    // Swings the pickaxe head into the lever; true once the cycle has begun.
    bool strike() {
        // Steps until the lever reports itself busy or the 0.1 limit runs out, then parks the head
        // again so that it does not stay in contact during the cycle.
        pickAxe->transform().setPosition({0, 0, 0});
        const bool began = l.stepUntil([&] { return arm->actionAct; }, 0.1f);
        pickAxe->transform().setPosition({0, 0, -20});
        return began;
    }

    std::string text() const { return label->text; }
    std::string leverState() const { return lever->getComponent<wg::Animator>()->currentState(); }
    std::string logState() const { return arm->actorObjectAnim->currentState(); }

    TrapEnemyLevel& l;
    wg::GameObject* lever = nullptr;
    wg::GameObject* point = nullptr;
    wg::GameObject* pickAxe = nullptr;
    LeverArm* arm = nullptr;
    wg::TextLabel* label = nullptr;
};

// The first mark is the strike itself and the last is the moment the lever is ready again. For a
// count of n that is 0.8 + 1 + n seconds: 6.8 for 5, 1.8 for 0 and 0.8 for -1. Counts of 0 and -1
// show no number at all.
struct TimelineCase {
    int count;
    std::vector<std::pair<float, const char*>> marks;  // seconds after the strike, label from then on
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
void PrintTo(const TimelineCase& c, std::ostream* os) { *os << "count " << c.count; }

class LeverTimeline : public ::testing::TestWithParam<TimelineCase> {};

// Each change of the label is pinned from both sides. For count 5 and the mark at 2.8 s, the label
// must still read 5 at 2.75 s and must read 4 at 2.85 s.
TEST_P(LeverTimeline, LabelCountsDownAndTheLeverReArmsIgnoringStrikesMeanwhile) {
    const TimelineCase& c = GetParam();
    TrapEnemyLevel l;
    LeverSetup lever(l, c.count);
    ASSERT_TRUE(lever.strike());
    const float struck = l.now();
    EXPECT_EQ(lever.leverState(), "Action");
    EXPECT_EQ(lever.logState(), "Action");
    const float rearm = c.marks.back().first;

    for (std::size_t i = 0; i < c.marks.size(); ++i) {
        const auto [at, text] = c.marks[i];
        if (i > 0) {
            l.advanceTo(struck + at - 0.05f);
            EXPECT_EQ(lever.text(), c.marks[i - 1].second) << "just before " << at << " s";
        }
        l.advanceTo(struck + at + 0.05f);
        EXPECT_EQ(lever.text(), text) << "just after " << at << " s";
        EXPECT_EQ(lever.arm->actionAct, at < rearm);
        if (at < rearm) {
            // A strike while busy starts nothing: the timeline below stays as it is.
            lever.arm->ActionMake();
            lever.arm->onTriggerEnter(*lever.pickAxe->getComponent<wg::Collider>());
        }
    }
    EXPECT_EQ(lever.arm->countDownTimer, c.count);
    EXPECT_EQ(lever.leverState(), "Start");
    EXPECT_EQ(lever.logState(), "Start");
    // With count 5, a strike remembered from the busy time would start a new 6.8 s cycle, which
    // would still be showing after these 3 s.
    l.seconds(3);
    EXPECT_EQ(lever.text(), "+");
    EXPECT_FALSE(lever.arm->actionAct);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, LeverTimeline,
    ::testing::Values(
        TimelineCase{5, {{0, "!"}, {1.8f, "5"}, {2.8f, "4"}, {3.8f, "3"}, {4.8f, "2"}, {5.8f, "1"}, {6.8f, "+"}}},
        TimelineCase{0, {{0, "!"}, {1.8f, "+"}}}, TimelineCase{-1, {{0, "!"}, {0.8f, "+"}}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the minus sign has to be
        // spelled out.
        return info.param.count < 0 ? std::string("Negative") : "Count" + std::to_string(info.param.count);
    });

struct EffectCase {
    bool notFroze;
    float hpInside;
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << "notFroze " << c.notFroze; }

class LeverEffect : public ::testing::TestWithParam<EffectCase> {};

// The box is turned like the action point: along its own x axis an enemy whose body reaches 0.1 into
// it is struck, one 0.1 beyond it is not (an unturned box would hold both).
TEST_P(LeverEffect, FreezesAndHurtsWhatReachesIntoTheTurnedBoxOnce) {
    TrapEnemyLevel l;
    const wg::Vec3 centre{0, 0, 10};
    LeverSetup lever(l, 0, true, centre);
    lever.arm->notFroze = GetParam().notFroze;
    const wg::Vec3 axis = lever.point->transform().right();
    const float radius = 0.5f;  // the enemies' capsule
    // The box reaches 6 along this axis and the capsule adds 0.5, so contact ends at 6.5: the
    // centre at 6.4 is in, the one at 6.6 is out. Measured along the world x axis, 6.6 is only
    // about 4.67, which is why an unturned box would fail to tell them apart.
    TrapEnemy reaching = l.enemy(centre + axis * (6 + radius - 0.1f));
    TrapEnemy beyond = l.enemy(centre + axis * (6 + radius + 0.1f));
    TrapEnemy boss = l.enemy(centre, 100, true);
    l.level.pm->finish = true;  // levers work whatever the round does
    ASSERT_TRUE(lever.strike());
    l.seconds(0.7f);
    EXPECT_FLOAT_EQ(reaching.hp->hpEnemy, 100) << "struck before 0.8 s";
    l.seconds(0.2f);

    const bool struck = !GetParam().notFroze;
    EXPECT_FLOAT_EQ(reaching.hp->hpEnemy, GetParam().hpInside);
    EXPECT_EQ(reaching.zm->spell, struck);
    // One hit takes 10, so 90 means a single hit; a hit for each collider would leave 80.
    EXPECT_FLOAT_EQ(boss.hp->hpEnemy, GetParam().hpInside) << "a boss with two colliders is one enemy";
    EXPECT_FLOAT_EQ(beyond.hp->hpEnemy, 100);
    EXPECT_FALSE(beyond.zm->spell);
    EXPECT_EQ(lever.arm->colliders.empty(), !struck);
    l.seconds(1);
    EXPECT_EQ(lever.text(), "+") << "the count-down runs either way";
}

INSTANTIATE_TEST_SUITE_P(NotFroze, LeverEffect, ::testing::Values(EffectCase{false, 90}, EffectCase{true, 100}),
                         [](const auto& info) { return info.param.notFroze ? "Set" : "Clear"; });

TEST(LeverArm, OnlyThePickaxeWorksItAndALeverWithoutPointOrLabelStillCycles) {
    TrapEnemyLevel l;
    LeverSetup lever(l, 2, false);
    TrapEnemy e = l.enemy({0, 0, 0});
    l.seconds(0.5f);
    EXPECT_FALSE(lever.arm->actionAct) << "an enemy touching the lever";
    ASSERT_TRUE(lever.strike());
    // Count 2 needs 0.8 s, then 3 s of count-down, with 0.1 s to spare. The enemy stands on the
    // lever throughout and keeps its health, as there is no action point to strike around.
    l.seconds(0.8f + 3 + 0.1f);
    EXPECT_FALSE(lever.arm->actionAct);
    EXPECT_EQ(lever.arm->countDownTimer, 2);
    EXPECT_FLOAT_EQ(e.hp->hpEnemy, 100);
}

}  // namespace
