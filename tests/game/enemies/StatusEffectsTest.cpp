/*
 * Checks how effects cast on an enemy (poison, slow, freeze, knock-back, traps, slime) change its
 * speed, visuals, hit points and payout, and which effect gives way to which. Each test builds an
 * EffectLevel, has it make an enemy, starts an effect on the motor, then steps simulated time with
 * seconds() and reads the state back. The motor's spell flag is the shared sign that an effect is
 * running, and most expectations compare it with the agent, animator and visuals. Normal values
 * are agent speed 3 and animator speed 1, so reduced speeds are fractions of those.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/scene/ContentLoader.h"
#include "tests/game/support/WaveFixture.h"

namespace {

using wgtest::LevelFixture;

// One enemy on a navmesh, hero far away, with the visuals and animator the effects switch.
struct EffectLevel {
    // The lambda runs inside the fixture's constructor, before the navmesh is built and the first
    // frame is stepped. nextLvlExp is put far above the 2 points one enemy pays, so tests can read
    // the payout directly from currentExpLvl.
    explicit EffectLevel(wg::Vec3 heroAt = {0, 0, -30})
        : level([&](LevelFixture& l) {
              l.hero->transform().setPosition(heroAt);
              l.pm->nextLvlExp = 1000;
          }) {
        wgtest::buildNavMesh(level);
        level.frames(1);
    }

    // Holds everything through handles: some tests end with the enemy destroyed.
    struct Enemy {
        wg::Ref<wg::GameObject> object;
        wg::Ref<ZombieMotor> zm;
        wg::Ref<EnemyHp> hp;
        wg::Ref<wg::NavAgent> agent;
        wg::Ref<wg::Rigidbody> rb;
        wg::Ref<wg::Animator> animator;
    };

    // The enemy gets one waypoint 20 units ahead on z, so it has somewhere to walk while an effect
    // runs. The visuals start as on a healthy enemy: crystal and cube hidden, shadow shown.
    // enemyCount is raised by hand because the payout tests expect the enemy's removal to bring it
    // back to 0. One frame passes before the handles are returned.
    Enemy enemy(wg::Vec3 at, float health = 100) {
        wgtest::TestEnemy e = wgtest::makeEnemy(level, at, {wgtest::wayPoint(level, at + wg::Vec3(0, 0, 20))}, health);
        e.zm->iceCristal = visual(e.object, "IceCristal", false);
        e.zm->poisonedCube = visual(e.object, "PoisonedCube", false);
        e.zm->shadow = visual(e.object, "Shadow", true);
        auto* animator = e.object->addComponent<wg::Animator>();
        e.zm->_animator = animator;
        level.gc->enemyCount += 1;
        level.frames(1);
        return {e.object, e.zm, e.hp, e.agent, e.object->getComponent<wg::Rigidbody>(), animator};
    }

    static wg::GameObject* visual(wg::GameObject* parent, const char* name, bool active) {
        wg::GameObject* v = parent->scene().createObject(name, parent);
        v->setActive(active);
        return v;
    }

    // Rounds up and adds a frame, so at least s seconds have passed and something due exactly at s
    // has already happened. Repeated calls therefore drift a little late, never early.
    void seconds(float s) { level.frames(static_cast<int>(std::ceil(s / LevelFixture::kDt)) + 1); }

    LevelFixture level;
};

bool shown(const wg::Ref<wg::GameObject>& v) { return v->activeSelf(); }

// The first tick comes a second after the cast, not at once: hit points go 100, 95, 90, 85, 80.
// The effect must be over as soon as the fourth tick has landed, with both speeds restored.
TEST(StatusEffects, PoisonHurtsTwentyInTicksOfFiveAtHalfSpeed) {
    EffectLevel l;
    auto e = l.enemy({0, 0, 0});
    e.zm->Poisoned();
    EXPECT_TRUE(e.zm->spell);
    EXPECT_FLOAT_EQ(e.agent->speed, 1.5f);
    EXPECT_FLOAT_EQ(e.animator->speed, 0.5f);
    EXPECT_TRUE(shown(e.zm->poisonedCube));
    float expected = 100;
    for (int tick = 0; tick < 4; ++tick) {
        EXPECT_FLOAT_EQ(e.hp->hpEnemy, expected) << "before tick " << tick;
        // The frames that seconds() adds build up over the four rounds, but they stay far below
        // one tick, so each round sees exactly one loss of 5.
        l.seconds(1);
        expected -= 5;
        EXPECT_FLOAT_EQ(e.hp->hpEnemy, expected) << "after tick " << tick;
    }
    EXPECT_FALSE(e.zm->spell);
    EXPECT_FLOAT_EQ(e.agent->speed, 3);
    EXPECT_FLOAT_EQ(e.animator->speed, 1);
    EXPECT_FALSE(shown(e.zm->poisonedCube));
    // Three more seconds would show a fifth tick if the poison were still running.
    l.seconds(3);
    EXPECT_FLOAT_EQ(e.hp->hpEnemy, 80);
}

// While spell is set, a new poison or slow is dropped rather than queued or stacked. A quarter of
// the normal speeds gives 0.75 for the agent and 0.25 for the animator, and both must return to
// their full values after the one slow that ran.
TEST(StatusEffects, SlowAndPoisonGiveWayToARunningEffect) {
    EffectLevel l;
    auto e = l.enemy({0, 0, 0});
    e.zm->FreezTrapVoid();
    EXPECT_FLOAT_EQ(e.agent->speed, 0.75f);
    EXPECT_FLOAT_EQ(e.animator->speed, 0.25f);
    EXPECT_TRUE(shown(e.zm->iceCristal));
    e.zm->Poisoned();
    e.zm->FreezTrapVoid();
    EXPECT_FALSE(shown(e.zm->poisonedCube));
    l.seconds(5);
    EXPECT_FLOAT_EQ(e.hp->hpEnemy, 100);  // the poison never started
    EXPECT_FALSE(e.zm->spell);
    EXPECT_FLOAT_EQ(e.agent->speed, 3);
    EXPECT_FLOAT_EQ(e.animator->speed, 1);
    EXPECT_FALSE(shown(e.zm->iceCristal));
}

TEST(StatusEffects, ASlowedEnemyWalksOnWithoutTurningToTheHero) {
    EffectLevel l;
    auto e = l.enemy({0, 0, 0});
    e.zm->FreezTrapVoid();
    // The hero steps beside the slowed enemy, off its path.
    l.level.mover->setEnabled(false);
    // The hero is now about 3.16 units from the enemy (the root of 9 + 1), well within the 5 units
    // at which it is chased. Only the slow can be what keeps agressiveMode off.
    l.level.hero->transform().setPosition({3, 0, 1});
    l.level.mover->setEnabled(true);
    const wg::Vec3 from = e.object->transform().position();
    const wg::Quat facing = e.object->transform().rotation();
    l.seconds(2);
    EXPECT_FALSE(e.zm->agressiveMode);
    // Rotations are unit quaternions, so a dot product of 1 means the enemy still faces the way it
    // did before the two seconds.
    EXPECT_NEAR(glm::dot(facing, e.object->transform().rotation()), 1, 1e-4f);
    EXPECT_FALSE(e.animator->getBool("Attack"));
    const float walked = glm::distance(from, e.object->transform().position());
    EXPECT_GT(walked, 0.2f);
    EXPECT_LT(walked, 0.75f * 2 + 0.1f);  // a quarter of 3 units a second
    l.seconds(4);
    EXPECT_TRUE(e.zm->agressiveMode);  // the slow is over: the hero within 5 units is chased
}

// Unlike poison and slow, a freeze replaces a running effect. It works through isStopped and the
// animator's enabled switch, and its end restores only those two. The speeds stay at the slow's
// 0.75 and 0.25, because the step that would have reset them was cut off.
TEST(StatusEffects, FreezeCutsOffASlowAndLeavesItsSpeedsReduced) {
    EffectLevel l;
    auto e = l.enemy({0, 0, 0});
    e.zm->FreezTrapVoid();
    l.seconds(1);
    e.zm->IceSpell();
    EXPECT_TRUE(e.agent->isStopped);
    EXPECT_FALSE(e.animator->enabled());
    EXPECT_TRUE(shown(e.zm->iceCristal));
    l.seconds(4.5f);  // the slow would have ended here
    EXPECT_TRUE(e.zm->spell);
    EXPECT_FALSE(e.animator->enabled());
    // This makes eight seconds since the freeze began. It was still running at 4.5, so it has to
    // end between the two checks.
    l.seconds(3.5f);
    EXPECT_FALSE(e.zm->spell);
    EXPECT_FALSE(e.agent->isStopped);
    EXPECT_TRUE(e.animator->enabled());
    EXPECT_FALSE(shown(e.zm->iceCristal));
    // The slow's closing step never ran.
    EXPECT_FLOAT_EQ(e.agent->speed, 0.75f);
    EXPECT_FLOAT_EQ(e.animator->speed, 0.25f);
}

// Two cases: an enemy that dies while frozen, and one that the poison itself kills. In both, dying
// hides the effect's visual, and the animator must be enabled again or the death animation would
// stand still.
TEST(StatusEffects, DeathCutsOffEffectsAndADyingEnemyTakesNoNewOnes) {
    EffectLevel l;
    auto frozen = l.enemy({0, 0, 0});
    frozen.zm->IceSpell();
    frozen.zm->Die();
    EXPECT_TRUE(frozen.animator->enabled());  // the death animation plays
    EXPECT_FALSE(shown(frozen.zm->iceCristal));
    frozen.zm->IceSpell();
    EXPECT_TRUE(frozen.animator->enabled());
    frozen.zm->FreezTrapVoid();
    frozen.zm->Poisoned();
    EXPECT_FALSE(shown(frozen.zm->iceCristal));
    EXPECT_FALSE(shown(frozen.zm->poisonedCube));
    l.seconds(9);
    // The hit points are read through a handle nine seconds after Die(), so this also relies on
    // the dying object still being in the scene. The value is unchanged because the late poison
    // was refused.
    EXPECT_FLOAT_EQ(frozen.hp->hpEnemy, 100);

    // A poison tick that kills ends the poison: no more ticks, no closing step.
    auto weak = l.enemy({4, 0, 0}, 8);
    // Starting from 8 hit points, the ticks give 3 and then -2. The total is not clamped at zero,
    // so a further tick would show as -7.
    weak.zm->Poisoned();
    l.seconds(2);
    ASSERT_TRUE(weak.zm);
    EXPECT_TRUE(weak.zm->dieBool);
    EXPECT_FLOAT_EQ(weak.hp->hpEnemy, -2);
    EXPECT_FALSE(shown(weak.zm->poisonedCube));
    l.seconds(3);
    EXPECT_FLOAT_EQ(weak.hp->hpEnemy, -2);
    // spell stays set because the closing step that clears it does not run for an enemy killed by
    // its own poison.
    EXPECT_TRUE(weak.zm->spell);
}

// An enemy that cannot be thrown loses 10 hit points instead, 100 to 90, and no effect starts: its
// body stays kinematic and spell stays clear. The table holds plain function pointers, so the
// preparing lambdas must not capture anything.
TEST(StatusEffects, KnockBackBecomesTenDamageForBossesAndTrappedEnemies) {
    struct Case {
        const char* name;
        void (*prepare)(ZombieMotor&, wg::GameObject* trap);
    };
    const Case cases[] = {
        {"boss", [](ZombieMotor& z, wg::GameObject*) { z.boss = true; }},
        {"bear trap", [](ZombieMotor& z, wg::GameObject* trap) { z.BearTrap(trap); }},
    };
    for (const Case& c : cases) {
        EffectLevel l;
        auto e = l.enemy({0, 0, 0});
        wg::GameObject* trap = wgtest::wayPoint(l.level, {1, 0, 1}, "Trap");
        c.prepare(*e.zm, trap);
        // Taken after prepare, because the bear trap moves the enemy to the trap and switches its
        // agent off. The later checks compare with this state, as the right agent setting differs
        // between the two cases.
        const wg::Vec3 before = e.object->transform().position();
        const bool agentBefore = e.agent->enabled();
        e.zm->WindSpell(l.level.hero, true);
        EXPECT_FLOAT_EQ(e.hp->hpEnemy, 90) << c.name;
        EXPECT_FALSE(e.zm->spell) << c.name;
        EXPECT_TRUE(e.rb->isKinematic) << c.name;
        EXPECT_EQ(e.agent->enabled(), agentBefore) << c.name;
        l.seconds(1);
        // The boss keeps its agent and may go on walking, so only the trapped enemy can be held to
        // its exact position.
        if (!e.zm->boss) {
            EXPECT_EQ(glm::distance(e.object->transform().position(), before), 0) << c.name;
        }
    }
}

// A knock-back also cuts off a running slow. During the flight physics moves the body: the agent
// is off, the body is not kinematic and the shadow is hidden. Landing reverses all three.
TEST(StatusEffects, KnockBackFliesAndLandsBackOnTheMesh) {
    EffectLevel l;
    auto e = l.enemy({0, 0, 0});
    e.rb->mass = 100;  // 500 units of impulse carry it a few steps
    e.rb->drag = 3;
    e.rb->freezeRotation = true;
    e.zm->FreezTrapVoid();
    // The blast stands one unit to the west, so the push goes towards positive x. An impulse of
    // 500 on a mass of 100 starts the enemy at 5 units a second.
    wg::GameObject* blast = wgtest::wayPoint(l.level, {-1, 0, 0}, "Blast");
    e.zm->WindSpell(blast, false);
    EXPECT_TRUE(e.zm->spell);
    EXPECT_FALSE(e.agent->enabled());
    EXPECT_FALSE(e.rb->isKinematic);
    EXPECT_FALSE(shown(e.zm->shadow));
    EXPECT_FLOAT_EQ(e.agent->speed, 3);           // the slow's speed is given back...
    EXPECT_FLOAT_EQ(e.animator->speed, 0.25f);    // ...its animator speed is not
    l.seconds(1);
    EXPECT_GT(e.object->transform().position().x, 0.5f);  // away from the blast
    l.seconds(2);
    ASSERT_TRUE(e.zm);
    EXPECT_FALSE(e.zm->spell);
    EXPECT_TRUE(e.agent->enabled());
    EXPECT_TRUE(e.agent->isOnNavMesh());
    EXPECT_TRUE(e.rb->isKinematic);
    EXPECT_TRUE(shown(e.zm->shadow));
    EXPECT_FALSE(shown(e.zm->iceCristal));
    // One more second makes sure the landing was not taken for a fall off the mesh, which would
    // remove the enemy.
    l.seconds(1);
    EXPECT_TRUE(e.zm);
    EXPECT_FALSE(e.zm->dieBool);
}

// Pushed from x = 37 while standing at 38, the enemy leaves the walkable ground. It still exists
// after 2.5 seconds and is gone a second later, having paid 4 coins and 2 experience and lowered
// enemyCount from 1 to 0.
TEST(StatusEffects, KnockBackOffTheMeshRemovesTheEnemyWithItsPayout) {
    EffectLevel l;
    auto e = l.enemy({38, 0, 0});  // near the east edge of the walkable ground
    e.rb->freezeRotation = true;
    l.level.gc->coinScoreForTraps = 0;
    // Through reflection, as the shotgun's projectile calls it.
    wg::GameObject* shot = wgtest::wayPoint(l.level, {37, 0, 0}, "Shot");
    l.level.hero->transform().setPosition({36, 0, 0});
    // The method is found by its name at run time, so renaming WindSpell or changing its
    // parameters would fail here and not at compile time.
    EXPECT_EQ(e.zm->callMethod("WindSpell", {wg::ObjectRefValue{shot->handle()}, true}), "");
    l.seconds(2.5f);
    EXPECT_TRUE(e.object);
    l.seconds(1);
    EXPECT_FALSE(e.object);
    EXPECT_EQ(l.level.gc->coinScoreForTraps, 4);
    EXPECT_FLOAT_EQ(l.level.pm->currentExpLvl, 2);
    EXPECT_FLOAT_EQ(l.level.gc->enemyCount, 0);
}

// The trap has switched the agent off, so slow and freeze act on the animator alone: agent speed
// stays 3 and isStopped stays false. When the effects end they must not switch the agent back on,
// or the enemy would walk out of the trap.
TEST(StatusEffects, InABearTrapEffectsLeaveTheAgentAlone) {
    EffectLevel l;
    auto e = l.enemy({0, 0, 0});
    wg::GameObject* trap = wgtest::wayPoint(l.level, {2, 0, 1}, "BearTrap");
    e.zm->BearTrap(trap);
    EXPECT_TRUE(e.zm->bearTrap);
    EXPECT_FALSE(e.agent->enabled());
    EXPECT_EQ(e.object->transform().position(), wg::Vec3(2, 0, 1));
    e.zm->FreezTrapVoid();
    EXPECT_TRUE(e.zm->spell);
    EXPECT_FLOAT_EQ(e.animator->speed, 0.25f);
    EXPECT_FLOAT_EQ(e.agent->speed, 3);
    l.seconds(5);
    e.zm->IceSpell();
    EXPECT_FALSE(e.agent->isStopped);
    EXPECT_FALSE(e.animator->enabled());
    l.seconds(8);
    EXPECT_FALSE(e.zm->spell);
    EXPECT_FALSE(e.agent->enabled());
    EXPECT_EQ(e.object->transform().position(), wg::Vec3(2, 0, 1));
}

// The payout comes in two parts. PortalTrap pays the 4 coins at once and hangs the enemy on the
// cube, while the 2 experience points and the lower enemyCount wait for DieLast. The final coin
// check makes sure the release does not pay them again.
TEST(StatusEffects, PortalTrapPaysCoinsNowAndExperienceOnRelease) {
    EffectLevel l;
    auto e = l.enemy({0, 0, 0});
    wg::GameObject* cube = wgtest::wayPoint(l.level, {3, 1, 3}, "CubePortal");
    l.level.gc->coinScoreForTraps = 0;
    e.zm->PortalTrap(cube);
    EXPECT_TRUE(e.zm->dieBool);
    EXPECT_EQ(e.object->tag(), "Untagged");
    EXPECT_FALSE(e.agent->enabled());
    EXPECT_EQ(e.object->transform().parent(), &cube->transform());
    EXPECT_EQ(e.object->transform().position(), wg::Vec3(3, 1, 3));
    EXPECT_EQ(l.level.gc->coinScoreForTraps, 4);
    EXPECT_FLOAT_EQ(l.level.pm->currentExpLvl, 0);
    EXPECT_FLOAT_EQ(l.level.gc->enemyCount, 1);
    l.seconds(1);
    e.zm->DieLast();
    l.level.frames(1);
    EXPECT_FALSE(e.object);
    EXPECT_FLOAT_EQ(l.level.pm->currentExpLvl, 2);
    EXPECT_FLOAT_EQ(l.level.gc->enemyCount, 0);
    EXPECT_EQ(l.level.gc->coinScoreForTraps, 4);
}

TEST(StatusEffects, SlimeTakesTheEnemysPlaceWithFullPayout) {
    EffectLevel l;
    auto e = l.enemy({5, 0, 5});
    // A bare template with nothing but names is enough here: no component moves the result, so its
    // spawn pose can be checked exactly. The root's name is the one scene.find looks for.
    auto slime = std::make_shared<wg::Template>();
    slime->name = "Slime";
    slime->root.name = "Slime";
    e.zm->slimePref = wg::TemplateRef{slime};
    l.level.gc->coinScoreForTraps = 0;
    const wg::Vec3 at = e.object->transform().position();
    e.zm->SlimeTransformation();
    l.level.frames(1);
    EXPECT_FALSE(e.object);
    EXPECT_EQ(l.level.gc->coinScoreForTraps, 4);
    EXPECT_FLOAT_EQ(l.level.pm->currentExpLvl, 2);
    wg::GameObject* made = l.level.scene.find("Slime");
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(glm::distance(made->transform().position(), at + wg::Vec3(0, 3, 0)), 0, 1e-4f);
    // Lying on its back: its own forward axis points up.
    const wg::Vec3 forward = made->transform().rotation() * wg::Vec3(0, 0, 1);
    EXPECT_NEAR(forward.y, 1, 1e-4f);
}

// The game's own slime drops to the ground, stays a while and removes itself.
TEST(StatusEffects, TheContentSlimeLandsAndMeltsAway) {
    EffectLevel l;
    wg::ContentLoader content{wg::ContentLoader::findRoot("")};
    std::vector<wg::ContentError> errors;
    ASSERT_TRUE(content.loadAssets(errors)) << (errors.empty() ? "" : errors[0].text());
    auto slime = content.loadTemplate("enemies/Slime", errors);
    ASSERT_TRUE(slime) << (errors.empty() ? "" : errors[0].text());
    auto e = l.enemy({0, 0, 0});
    e.zm->slimePref = wg::TemplateRef{slime};
    e.zm->SlimeTransformation();
    l.seconds(2);
    // Held through a handle because the slime destroys itself later; the last check then reads the
    // handle as empty, where a raw pointer would dangle.
    wg::Ref<wg::GameObject> made(l.level.scene.find("Slime"));
    ASSERT_TRUE(made);
    // It appears 3 units above the enemy's place, so a height between 0 and 0.6 after two seconds
    // shows that it fell and that the ground stopped it.
    EXPECT_LT(made->transform().position().y, 0.6f);
    EXPECT_GT(made->transform().position().y, 0.0f);
    l.seconds(5);
    EXPECT_FALSE(made);
}

}  // namespace
