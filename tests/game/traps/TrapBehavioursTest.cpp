/*
 * Runs the traps one type at a time against spawned enemies and checks what each does on firing,
 * how long it cools and what it leaves behind. The tests share one pattern: put a trap and enemies
 * into a level, step until the trap's trigger volume goes off, then read the enemies, the counters
 * and the animator state. Behaviour common to several types is covered by parameterized suites
 * whose tables hold the expected numbers, while the bear, poison, portal, bomb and arrow traps
 * have tests of their own. Times are measured from the moment of firing, so tolerances only have
 * to cover the step size.
 */
#include <gtest/gtest.h>

#include "game/traps/Trap6Active.h"
#include "game/traps/Trap7Active.h"
#include "tests/game/traps/TrapEnemyFixture.h"

namespace {

using wgtest::TrapEnemy;
using wgtest::TrapEnemyLevel;

// A trap has fired while its trigger volume is off (every contact trap switches it off at once).
bool fired(const wg::GameObject* trap) { return !trap->getComponent<wg::Collider>()->enabled(); }

std::string state(const wg::GameObject* trap) { return trap->getComponent<wg::Animator>()->currentState(); }

// ---------------------------------------------------------------- the armed cycle

struct CycleCase {
    int type;
    // Seconds from firing until the trigger volume is on again.
    float coolingSeconds;
    const char* stateWhenArmed;  // type 1 shows no "Start" again
};

// GoogleTest finds this overload through the parameter's namespace and prints the type number in
// failures instead of the struct's raw bytes.
void PrintTo(const CycleCase& c, std::ostream* os) { *os << "type " << c.type; }

class ArmedCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(ArmedCycle, CoolsDownForItsTimeThenAnEnemyStillInsideFiresItAtOnce) {
    const CycleCase& c = GetParam();
    TrapEnemyLevel l;
    wg::GameObject* trap = l.trap(c.type, {0, 0, 0});
    // 1000 hit points let an enemy outlast ordinary trap damage. Type 6 still carries its first
    // enemy off, and there the late arrival is what sets the trap off again.
    l.enemy({0, 0, 0}, 1000);
    ASSERT_TRUE(l.stepUntil([&] { return fired(trap); }, 0.1f));
    const float firedAt = l.now();
    EXPECT_EQ(state(trap), "Attack");

    // An enemy arriving while the trap cools is not acted on until the trap re-arms.
    TrapEnemy late = l.enemy({0.3f, 0, 0}, 1000);
    // Stops a tenth of a second short of the full time, so a trap that re-arms early is caught
    // here and one that re-arms late is caught by the wait below.
    l.seconds(c.coolingSeconds - 0.1f);
    EXPECT_TRUE(fired(trap)) << "re-armed early";
    EXPECT_FLOAT_EQ(late.hp->hpEnemy, 1000);
    EXPECT_FALSE(late.zm->spell);

    ASSERT_TRUE(l.stepUntil([&] { return !fired(trap); }, 0.3f));
    EXPECT_NEAR(l.now() - firedAt, c.coolingSeconds, 0.03f);
    EXPECT_EQ(state(trap), c.stateWhenArmed);
    const float armedAt = l.now();
    // Nobody enters anew here: the enemies have been standing inside since before the trap
    // re-armed.
    ASSERT_TRUE(l.stepUntil([&] { return fired(trap); }, 0.1f));
    EXPECT_LE(l.now() - armedAt, 0.045f) << "more than a physics step or two";
}

// Types 3 and 7 are left out because they have no fixed cycle: the bear trap holds on until its
// enemy is gone, and the bomb stays spent. Both are tested further down.
INSTANTIATE_TEST_SUITE_P(Types, ArmedCycle,
                         ::testing::Values(CycleCase{1, 3, "Attack"}, CycleCase{2, 4, "Start"},
                                           CycleCase{5, 5, "Start"}, CycleCase{6, 6, "Start"}, CycleCase{8, 6, "Start"},
                                           CycleCase{9, 3, "Start"}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

// ---------------------------------------------------------------- stopped play, enter vs stay

struct StopCase {
    int type;
    bool firesOnStay;  // an enemy already inside when play resumes sets it off
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << "type " << c.type; }

class StoppedPlay : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedPlay, NothingFiresThenOnlyTheStayTypesNoticeAnEnemyAlreadyInside) {
    TrapEnemyLevel l;
    wg::GameObject* trap = l.trap(GetParam().type, {0, 0, 0});
    // Play is stopped before the enemy is created, so its entry into the volume happens while the
    // trap must ignore it.
    l.level.pm->finish = true;
    TrapEnemy e = l.enemy({0, 0, 0}, 1000);
    l.seconds(0.5f);
    EXPECT_FALSE(fired(trap));
    EXPECT_FLOAT_EQ(e.hp->hpEnemy, 1000);

    l.level.pm->finish = false;
    // stepUntil returns false when the time runs out, so for the types with firesOnStay false this
    // line demands half a second without firing. Those types do fire on an enemy still inside
    // after cooling, but there the volume has been switched off and on again; here it stays on.
    EXPECT_EQ(l.stepUntil([&] { return fired(trap); }, 0.5f), GetParam().firesOnStay);
}

INSTANTIATE_TEST_SUITE_P(Types, StoppedPlay,
                         ::testing::Values(StopCase{1, false}, StopCase{2, false}, StopCase{3, true}, StopCase{5, true},
                                           StopCase{6, true}, StopCase{7, true}, StopCase{8, false},
                                           StopCase{9, false}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

// ---------------------------------------------------------------- the burst query

struct BurstCase {
    int type;
    // Hit points left out of 100 after one burst, for ordinary enemies and for the boss.
    float hpHit, hpBoss;
    bool spellHit, spellBoss;
};

void PrintTo(const BurstCase& c, std::ostream* os) { *os << "type " << c.type; }

class Burst : public ::testing::TestWithParam<BurstCase> {};

// The trap is turned 45 degrees: the enemy at (2.3, 0, 0) only reaches the box's corner.
TEST_P(Burst, ActsOnceOnEveryEnemyInTheTurnedBoxAndNoFurther) {
    const BurstCase& c = GetParam();
    TrapEnemyLevel l;
    wg::GameObject* trap = l.trap(c.type, {0, 0, 0}, 45);
    TrapEnemy centre = l.enemy({0, 0, 0});
    TrapEnemy corner = l.enemy({2.3f, 0, 0});
    // The boss stands well inside the box with the same 100 hit points as the others, so the
    // differences in the table come from its being a boss.
    TrapEnemy boss = l.enemy({-0.5f, 0, 0}, 100, true);
    TrapEnemy outside = l.enemy({0, 0, 3.5f});
    ASSERT_TRUE(l.stepUntil([&] { return fired(trap); }, 0.1f));

    for (const TrapEnemy* e : {&centre, &corner}) {
        EXPECT_FLOAT_EQ(e->hp->hpEnemy, c.hpHit);
        EXPECT_EQ(e->zm->spell, c.spellHit);
    }
    // Type 1 takes 10 from a boss, so acting once per collider would leave 80 instead of 90; for
    // type 8, which takes 20, it would leave 60 instead of 80.
    EXPECT_FLOAT_EQ(boss.hp->hpEnemy, c.hpBoss) << "a boss with two colliders is one enemy";
    EXPECT_EQ(boss.zm->spell, c.spellBoss);
    EXPECT_FLOAT_EQ(outside.hp->hpEnemy, 100);
    EXPECT_FALSE(outside.zm->spell);
    // The starting speed of 3 is multiplied by the factor once; a second application would
    // multiply it again.
    if (c.type == 2) EXPECT_FLOAT_EQ(centre.agent->speed, 3 * ZombieMotor::kSlowFactor);
}

INSTANTIATE_TEST_SUITE_P(Types, Burst,
                         ::testing::Values(BurstCase{1, 90, 90, false, false}, BurstCase{2, 100, 100, true, true},
                                           BurstCase{8, 90, 80, true, false}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

// ---------------------------------------------------------------- one enemy at a time

struct BossCase {
    int type;
    // Hit points left out of 1000: type 3 takes 50, type 5 takes 30 and type 6 takes 80.
    float hpAfter;
    bool poisoned;
};

void PrintTo(const BossCase& c, std::ostream* os) { *os << "type " << c.type; }

class BossInTrap : public ::testing::TestWithParam<BossCase> {};

TEST_P(BossInTrap, TakesItsHitAndIsNeitherHeldNorCaptured) {
    TrapEnemyLevel l;
    wg::GameObject* trap = l.trap(GetParam().type, {0, 0, 0});
    TrapEnemy boss = l.enemy({0.5f, 0, 0}, 1000, true);
    ASSERT_TRUE(l.stepUntil([&] { return fired(trap); }, 0.1f));
    l.level.frames(1);
    EXPECT_FLOAT_EQ(boss.hp->hpEnemy, GetParam().hpAfter);
    EXPECT_EQ(boss.zm->spell, GetParam().poisoned);
    // Each check stands for something an ordinary enemy suffers: bearTrap is the bear trap's hold,
    // and a changed tag and a new parent are the marks of a portal capture.
    EXPECT_FALSE(boss.zm->bearTrap);
    EXPECT_FALSE(boss.zm->dieBool);
    EXPECT_EQ(boss.object->tag(), "Enemy");
    EXPECT_EQ(boss.object->transform().parent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Types, BossInTrap,
                         ::testing::Values(BossCase{3, 950, false}, BossCase{5, 970, true}, BossCase{6, 920, false}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

// The enemy is moved onto the trap and its agent switched off, but the catch itself costs nothing.
// Bites of 10 follow at one, two and three seconds, which take 30 hit points to exactly 0.
TEST(BearTrap, HoldsAnEnemyAndBitesEverySecondUntilItIsGone) {
    TrapEnemyLevel l;
    wg::GameObject* trap = l.trap(3, {0, 0, 0});
    TrapEnemy e = l.enemy({0.6f, 0, 0.3f}, 30);
    ASSERT_TRUE(l.stepUntil([&] { return fired(trap); }, 0.1f));
    const float firedAt = l.now();
    EXPECT_TRUE(e.zm->bearTrap);
    EXPECT_FALSE(e.agent->enabled());
    EXPECT_EQ(e.object->transform().position(), trap->transform().position());
    EXPECT_FLOAT_EQ(e.hp->hpEnemy, 30);

    for (float hp : {20.0f, 10.0f, 0.0f}) {
        // Looks 0.05 s after each bite is due: for 20 hit points that is (30 - 20) / 10 + 0.05 =
        // 1.05 s after firing.
        l.advanceTo(firedAt + (30 - hp) / 10 + 0.05f);
        EXPECT_FLOAT_EQ(e.hp->hpEnemy, hp);
    }
    EXPECT_TRUE(e.zm->dieBool);
    e.zm->DieLast();  // the end of its death animation
    l.level.frames(1);
    ASSERT_FALSE(e.object);

    // Seen alive before the fourth wait, gone before the fifth: re-armed when that one ends.
    ASSERT_TRUE(l.stepUntil([&] { return !fired(trap); }, 2));
    EXPECT_NEAR(l.now() - firedAt, 5, 0.03f);
    EXPECT_EQ(state(trap), "Start");
}

// Undo takes the trap away mid-hold: the enemy must walk on, not stand pinned for ever.
TEST(BearTrap, UndoneWhileHoldingLetsTheEnemyGo) {
    TrapEnemyLevel l;
    wg::GameObject* trap = l.trap(3, {0, 0, 0});
    TrapEnemy e = l.enemy({0.6f, 0, 0});
    ASSERT_TRUE(l.stepUntil([&] { return fired(trap); }, 0.1f));
    ASSERT_TRUE(e.zm->bearTrap);
    // Long enough for one bite and too short for the second. The 90 hit points checked at the end
    // therefore also show that no bite follows the trap's removal.
    l.seconds(1.5f);
    l.level.scene.destroy(trap);
    l.level.frames(1);
    EXPECT_FALSE(e.zm->bearTrap);
    EXPECT_TRUE(e.agent->enabled());
    // The release must switch the agent back on; the stop flag is cleared by the test so that the
    // enemy can actually walk.
    e.agent->isStopped = false;
    const wg::Vec3 held = e.object->transform().position();
    l.seconds(1);
    EXPECT_GT(glm::distance(e.object->transform().position(), held), 1) << "still pinned";
    EXPECT_FLOAT_EQ(e.hp->hpEnemy, 90);
}

TEST(PoisonTrap, AboutOneOrdinaryEnemyInFiveMeltsAndABossNever) {
    TrapEnemyLevel l;
    // A fixed seed makes the random melts repeat from run to run.
    l.level.scene.random().reseed(20261224);
    std::vector<wg::GameObject*> traps;
    // Lays the traps out five by five, 6 units apart, from -12 to 12 on both axes. The row uses
    // integer division on purpose: trap 7 is column 2 of row 1, at x 0 and z -6.
    for (int i = 0; i < 25; ++i)
        traps.push_back(l.trap(5, {static_cast<float>(i % 5) * 6 - 12, 0, (i / 5) * 6.0f - 12}));

    // Plays one round: an enemy on every trap, one frame after all have fired, then a tally of the
    // melted and the poisoned. An ASSERT inside the lambda leaves only the lambda, not the test.
    auto round = [&](bool boss, int& melted, int& poisoned) {
        std::vector<TrapEnemy> inside;
        for (wg::GameObject* t : traps) inside.push_back(l.enemy(t->transform().position(), 1000, boss));
        ASSERT_TRUE(l.stepUntil([&] { return std::all_of(traps.begin(), traps.end(), fired); }, 0.1f));
        l.level.frames(1);
        for (TrapEnemy& e : inside) {
            // The reference reads as empty once its object is destroyed, which is how a melted
            // enemy is recognised.
            if (!e.object) {
                ++melted;
                continue;
            }
            EXPECT_FLOAT_EQ(e.hp->hpEnemy, boss ? 970 : 990);
            poisoned += e.zm->spell ? 1 : 0;
            // Survivors are removed before the traps re-arm; one left inside would set its trap
            // off again before the next round.
            l.level.scene.destroy(e.object.get());
        }
        // Slightly more than the 5 seconds a type 5 trap cools, so all the traps are armed when
        // the next round starts.
        l.seconds(5.1f);
    };

    int melted = 0, poisoned = 0;
    const int before = l.level.gc->enemyCount;
    for (int r = 0; r < 10; ++r) round(false, melted, poisoned);
    EXPECT_EQ(melted + poisoned, 250);
    // One in five of 250 is 50. The limits of 30 and 70 lie about three standard deviations (6.3
    // each) to either side.
    EXPECT_GE(melted, 30);
    EXPECT_LE(melted, 70);
    // Spawning raised the count by 250, and destroying the survivors directly does not lower it,
    // so the difference is the melted enemies alone.
    EXPECT_EQ(before + 250 - l.level.gc->enemyCount, melted) << "a slime is counted off at once";

    int bossMelted = 0, bossPoisoned = 0;
    for (int r = 0; r < 2; ++r) round(true, bossMelted, bossPoisoned);
    EXPECT_EQ(bossMelted, 0);
    // Two rounds on 25 traps make 50 bosses, and each must be poisoned.
    EXPECT_EQ(bossPoisoned, 50);
}

TEST(PortalTrap, CapturesAnEnemyPaysAtOnceAndCountsItOffASecondLater) {
    TrapEnemyLevel l;
    wg::GameObject* trap = l.trap(6, {0, 0, 0});
    TrapEnemy e = l.enemy({0.5f, 0, 0});
    const int coins = l.level.gc->coinScoreForTraps;
    const int count = l.level.gc->enemyCount;
    const float exp = l.level.pm->currentExpLvl;
    ASSERT_TRUE(l.stepUntil([&] { return fired(trap); }, 0.1f));
    const float firedAt = l.now();
    wg::GameObject* anchor = l.level.scene.find("Trap6/Portal");
    // The captured enemy hangs under the portal's anchor object, so destroying the trap destroys
    // the enemy too; the next test relies on this.
    EXPECT_EQ(&e.object->transform().parent()->gameObject(), anchor);
    EXPECT_EQ(e.object->tag(), "Untagged");
    EXPECT_EQ(l.level.gc->coinScoreForTraps, coins + 4);

    // Looks just before and just after the one-second mark. The coins have been paid by then,
    // while the enemy count and the experience wait for the enemy to go.
    l.advanceTo(firedAt + 0.95f);
    EXPECT_TRUE(e.object);
    EXPECT_EQ(l.level.gc->enemyCount, count);
    l.advanceTo(firedAt + 1.05f);
    EXPECT_FALSE(e.object);
    EXPECT_EQ(l.level.gc->enemyCount, count - 1);
    EXPECT_FLOAT_EQ(l.level.pm->currentExpLvl, exp + 2);
}

// Undo destroys the trap with the captured enemy hanging under its portal: the enemy must still
// be counted off (once), or the wave could never end.
TEST(PortalTrap, UndoneDuringTheCaptureCountsTheEnemyOffOnce) {
    TrapEnemyLevel l;
    wg::GameObject* trap = l.trap(6, {0, 0, 0});
    TrapEnemy e = l.enemy({0.5f, 0, 0});
    const int count = l.level.gc->enemyCount;
    const float exp = l.level.pm->currentExpLvl;
    ASSERT_TRUE(l.stepUntil([&] { return fired(trap); }, 0.1f));
    // Half a second is midway through the capture, before the normal count-off at one second.
    l.seconds(0.5f);
    l.level.scene.destroy(trap);
    l.level.frames(1);
    EXPECT_FALSE(e.object);
    EXPECT_EQ(l.level.gc->enemyCount, count - 1);
    EXPECT_FLOAT_EQ(l.level.pm->currentExpLvl, exp + 2);
    // Runs well past the moment at which the capture would have ended, so a second count-off would
    // show up.
    l.seconds(2);
    EXPECT_EQ(l.level.gc->enemyCount, count - 1);
}

// ---------------------------------------------------------------- the bomb and the arrow wall

// The "Attack" clip's blast event reaches every component with AttackTrap: Trap7Helper blasts,
// Trap7Active (already spent) does nothing.
TEST(Bomb, BlastsOnceWithinTenUnitsAndThenLetsEnemiesPass) {
    TrapEnemyLevel l;
    // The clip is given its blast event at 0.1 s, so the 0.3 s waited below include it.
    wg::GameObject* trap = l.trap(7, {0, 0, 0}, 0, R"([{"time": 0.1, "method": "AttackTrap"}])");
    TrapEnemy onIt = l.enemy({0.5f, 0, 0});
    // At 8 units this enemy is inside the blast's reach of 10, and the one at 12 units is outside.
    // The boss at 5 is hit but survives, so only two enemies are counted off.
    TrapEnemy near = l.enemy({0, 0, 8});
    TrapEnemy boss = l.enemy({5, 0, 0}, 1000, true);
    TrapEnemy far = l.enemy({-12, 0, 0});
    const int count = l.level.gc->enemyCount;
    ASSERT_TRUE(l.stepUntil([&] { return fired(trap); }, 0.1f));
    l.seconds(0.3f);

    EXPECT_FALSE(onIt.object);
    EXPECT_FALSE(near.object);
    EXPECT_EQ(l.level.gc->enemyCount, count - 2);
    EXPECT_FLOAT_EQ(boss.hp->hpEnemy, 1000 - ZombieMotor::kBossInstantDamage) << "blasted once, not per collider";
    EXPECT_FLOAT_EQ(far.hp->hpEnemy, 100);
    EXPECT_EQ(state(trap), "Attack");
    EXPECT_GT(trap->getComponent<wg::Animator>()->normalizedTime(), 0.2f) << "the clip was restarted";

    // Calls both receivers again by hand. The boss still stands within reach, so a second blast
    // would show in its hit points at the end.
    trap->getComponent<Trap7Active>()->AttackTrap();
    trap->getComponent<Trap7Helper>()->AttackTrap();
    TrapEnemy later = l.enemy({0.3f, 0, 0});
    l.seconds(2);
    EXPECT_TRUE(later.object);
    EXPECT_FLOAT_EQ(later.hp->hpEnemy, 100);
    EXPECT_FLOAT_EQ(boss.hp->hpEnemy, 1000 - ZombieMotor::kBossInstantDamage);
    EXPECT_TRUE(fired(trap));
}

TEST(ArrowWall, EachVolleyEventFiresFromItsPointAndMissingPointsAreSkipped) {
    TrapEnemyLevel l;
    const std::string volley = R"([{"time": 0.1, "method": "InstArrow0"}, {"time": 0.2, "method": "InstArrow1"},
                                   {"time": 0.3, "method": "InstArrow2"}, {"time": 0.4, "method": "InstArrow3"},
                                   {"time": 0.5, "method": "InstArrow4"}])";
    wg::GameObject* full = l.trap(9, {0, 0, 0}, 0, volley);
    wg::GameObject* short3 = l.trap(9, {20, 0, 0}, 0, volley);
    // Three points serve InstArrow0 to InstArrow2. The two later events find no point and must be
    // skipped, which gives 3 arrows here against 5 from the full wall.
    short3->getComponent<Trap9Helper>()->instPoints.resize(3);
    l.enemy({0, 0, 0});
    l.enemy({20, 0, 0});
    ASSERT_TRUE(l.stepUntil([&] { return fired(full) && fired(short3); }, 0.1f));
    l.seconds(0.7f);
    EXPECT_EQ(l.countNamed("Arrow"), 5 + 3);
    const wg::Vec3 point4 = l.level.scene.find("Trap9/Point4")->transform().position();
    // The total alone would not notice five arrows leaving from one point, so one arrow must be
    // found exactly at the last point.
    bool fromPoint4 = false;
    for (wg::GameObject* o : l.level.scene.objects())
        fromPoint4 |= o->name() == "Arrow" && glm::distance(o->transform().position(), point4) < 1e-4f;
    EXPECT_TRUE(fromPoint4);
}

}  // namespace
