/*
 * Runs enemies, their shots and the trigger zones around them in a small level, frame by frame,
 * and checks what each event leaves in the shared totals. EnemyLevel sets up the hero, the portal
 * life and the navmesh and hands out enemies; payout() reads coins, experience, enemy count and
 * portal life from the level's `gc` and `pm`. Some tests step frames until movement or a trigger
 * does its work, others call a motor's methods directly to reach one state. Enemies and shots can
 * remove themselves during a frame, so tests that outlive them watch through wg::Ref handles
 * instead of raw pointers.
 */
#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/enemies/BulletMotorEnemy.h"
#include "game/enemies/CloseZone.h"
#include "game/enemies/DIeZonePortal.h"
#include "game/enemies/DeathZone.h"
#include "game/enemies/FloatingDamageNumber.h"
#include "tests/game/support/WaveFixture.h"

namespace {

using wgtest::LevelFixture;
using wgtest::TestEnemy;

// A level on a navmesh with the hero standing at `heroAt`.
struct EnemyLevel {
    // The start values are set in the callback given to the fixture; the navmesh and the first
    // frame follow once the fixture exists. Portal life starts at 20, so one enemy with portal
    // damage 3 leaves 17.
    explicit EnemyLevel(wg::Vec3 heroAt = {0, 0, -30}, std::function<void(LevelFixture&)> setup = {})
        : level([&](LevelFixture& l) {
              l.hero->transform().setPosition(heroAt);
              l.gc->portalLifeCount = 20;
              // Far above the few points the tests pay out, so currentExpLvl can be read as a
              // plain sum.
              l.pm->nextLvlExp = 1000;
              // Runs last, so a test can override the defaults above.
              if (setup) setup(l);
          }) {
        wgtest::buildNavMesh(level);
        level.frames(1);
    }

    // Turns `path` into way points in the given order and adds the enemy to the level's count by
    // hand. An ending that counts the enemy off thus brings the count back to 0 rather than to -1.
    TestEnemy enemy(wg::Vec3 at, std::vector<wg::Vec3> path, float health = 100) {
        std::vector<wg::GameObject*> points;
        for (const wg::Vec3& p : path) points.push_back(wgtest::wayPoint(level, p));
        TestEnemy e = wgtest::makeEnemy(level, at, points, health);
        level.gc->enemyCount += 1;
        return e;
    }

    // Moves the hero with the mover switched off, so the position is not written under a running
    // mover. The mover is on afterwards whatever it was before: a test that wants the hero held in
    // the air has to disable it again after this call.
    void placeHero(wg::Vec3 at) {
        level.mover->setEnabled(false);
        level.hero->transform().setPosition(at);
        level.mover->setEnabled(true);
    }

    LevelFixture level;
};

// The totals an enemy's end can change. Coins and experience grow, while enemyCount and portal go
// down.
struct Payout {
    int coins;
    float exp;
    float enemyCount;
    int portal;
};

// Takes a snapshot of running totals, not of one enemy's share: a second enemy in the same level
// adds to the first one's coins.
Payout payout(const EnemyLevel& l) {
    return {l.level.gc->coinScoreForTraps, l.level.pm->currentExpLvl, l.level.gc->enemyCount,
            l.level.gc->portalLifeCount};
}

TEST(ZombieMotor, EachEndOfLifePaysItsOwnWay) {
    struct Case {
        const char* name;
        void (*end)(ZombieMotor&);
        Payout atOnce;  // coins 4, experience 2, portal damage 3; start: 1 enemy, portal 20
    };
    // Coins come at once for a kill and for the kill zone, never for the portal. A plain kill
    // holds back experience and count, so it shows 0 and 1 here. The portal ending costs 20 - 3 =
    // 17.
    const Case cases[] = {
        {"killed", [](ZombieMotor& z) { z.Die(); }, {4, 0, 1, 20}},
        {"kill zone", [](ZombieMotor& z) { z.DieDieZone(); }, {4, 2, 0, 20}},
        {"portal", [](ZombieMotor& z) { z.DiePortal(); }, {0, 2, 0, 17}},
    };
    for (const Case& c : cases) {
        EnemyLevel l;
        TestEnemy e = l.enemy({0, 0, 0}, {{0, 0, 10}});
        l.level.frames(1);
        c.end(*e.zm);
        const Payout p = payout(l);
        EXPECT_EQ(p.coins, c.atOnce.coins) << c.name;
        EXPECT_EQ(p.exp, c.atOnce.exp) << c.name;
        EXPECT_EQ(p.enemyCount, c.atOnce.enemyCount) << c.name;
        EXPECT_EQ(p.portal, c.atOnce.portal) << c.name;
        EXPECT_TRUE(e.zm->dieBool);
        // An ended enemy loses its tag at once, while its object may still be in the scene, so a
        // search by tag no longer finds it.
        EXPECT_EQ(e.object->tag(), "Untagged") << c.name;
        // A second ending of any kind changes nothing.
        e.zm->DieDieZone();
        e.zm->DiePortal();
        e.zm->Die();
        EXPECT_EQ(payout(l).coins, c.atOnce.coins) << c.name;
        EXPECT_EQ(payout(l).portal, c.atOnce.portal) << c.name;
    }
    // The killed enemy's experience and count come with the end of its death animation.
    EnemyLevel l;
    TestEnemy e = l.enemy({0, 0, 0}, {{0, 0, 10}});
    l.level.frames(1);
    e.zm->Die();
    EXPECT_TRUE(e.agent->isStopped);
    // Called directly in place of the animation's end; it pays the experience and the count that
    // Die() held back.
    e.zm->DieLast();
    EXPECT_EQ(payout(l).exp, 2);
    EXPECT_EQ(payout(l).enemyCount, 0);
    // The handle is taken while the object still exists. After the next frame e.object may dangle,
    // but the handle turns false.
    wg::Ref<wg::GameObject> gone(e.object);
    l.level.frames(1);
    EXPECT_FALSE(gone);
}

TEST(ZombieMotor, WalksItsPathIntoThePortal) {
    EnemyLevel l;
    TestEnemy e = l.enemy({0, 0, 0}, {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}});
    l.level.frames(1);
    EXPECT_EQ(e.zm->wayCounter, 1);  // the spawn point is reached at once
    wg::Ref<wg::GameObject> ref(e.object);
    // The path is 4 + 4 = 8 units, about 160 frames at speed 3 and 60 frames a second. The limit
    // of 600 only keeps a stuck enemy from hanging the test.
    for (int i = 0; i < 600 && ref; ++i) l.level.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(payout(l).portal, 17);
    EXPECT_EQ(payout(l).coins, 0);
    EXPECT_EQ(payout(l).exp, 2);

    // A single way point is the spawn point: into the portal in the first frame.
    TestEnemy single = l.enemy({5, 0, 0}, {{5, 0, 0}});
    l.level.frames(1);
    EXPECT_TRUE(single.zm->dieBool);
    // The same level goes on, so the second enemy's 3 come off the 17 left by the first.
    EXPECT_EQ(payout(l).portal, 14);
}

TEST(ZombieMotor, ABossOffTheMeshTakesTwoHundredAFrameUntilItDies) {
    EnemyLevel l;
    TestEnemy boss = l.enemy({0, 0, 0}, {{0, 0, 10}}, 500);
    boss.zm->boss = true;
    l.level.frames(1);
    const float start = boss.hp->hpEnemy;  // 500 outside the numbered levels
    // The agent is off during the move and on again after it, so it has to find its place anew at
    // the far point, where there is no mesh. The assertion below makes sure of that before any
    // damage is counted.
    boss.agent->setEnabled(false);
    boss.object->transform().setPosition({0, 0, 300});  // far off the ground
    boss.agent->setEnabled(true);
    ASSERT_FALSE(boss.agent->isOnNavMesh());
    l.level.frames(1);
    EXPECT_EQ(boss.hp->hpEnemy, start - 200);
    EXPECT_FALSE(boss.zm->dieBool);
    // Health goes 500, 300, 100, -100: the boss outlives the first two frames off the mesh and
    // dies in the third.
    l.level.frames(2);
    EXPECT_TRUE(boss.zm->dieBool);  // 500 - 600: killed, through the death branch
    EXPECT_EQ(payout(l).coins, 4);
    EXPECT_EQ(payout(l).exp, 0);  // the rest waits for the death animation

    // A plain enemy off the mesh is removed at once with its full payout.
    TestEnemy lost = l.enemy({0, 0, 0}, {{0, 0, 10}});
    l.level.frames(1);
    lost.agent->setEnabled(false);
    lost.object->transform().setPosition({300, 0, 0});
    lost.agent->setEnabled(true);
    l.level.frames(1);
    EXPECT_TRUE(lost.zm->dieBool);
    // The 4 coins add to the boss's 4. The 2 experience belong to this enemy alone, as the boss's
    // are still held back.
    EXPECT_EQ(payout(l).coins, 8);
    EXPECT_EQ(payout(l).exp, 2);
}

TEST(ZombieMotor, ChasesAndAttacksAHeroWithinReachAndGivesUpByEndHit) {
    // The hero stands 20 units ahead and the path leads the other way, so a later destination at
    // the hero's z can only come from the chase.
    EnemyLevel l({0, 0, 20});
    TestEnemy e = l.enemy({0, 0, 0}, {{0, 0, -20}});
    l.level.frames(2);
    EXPECT_FALSE(e.zm->agressiveMode);
    e.zm->SetTarget();  // a hit from 20 units away does not start a chase
    EXPECT_FALSE(e.zm->agressiveMode);

    l.placeHero({0, 0, 4});
    l.level.frames(2);  // the first frame in reach starts the chase, the next one heads for the hero
    EXPECT_TRUE(e.zm->agressiveMode);
    EXPECT_EQ(e.agent->destination().z, l.level.hero->transform().position().z);
    for (int i = 0; i < 120 && e.agent->speed > 0; ++i) l.level.frames(1);
    EXPECT_EQ(e.agent->speed, 0);  // within distanceAttack: stands and attacks
    // Health and armour are added up, so the check holds however the 7 points of damage are split
    // between them.
    const float before = l.level.pm->hpPlayer + l.level.pm->armorPlayer;
    e.zm->DamageToPlayer();
    EXPECT_EQ(l.level.pm->hpPlayer + l.level.pm->armorPlayer, before - 7);

    e.zm->EndHit();  // the hero is still within range: the attack goes on
    EXPECT_EQ(e.agent->speed, 0);
    EXPECT_TRUE(e.zm->agressiveMode);

    // 3 units is out of reach of the attack but still close enough to chase. The checks after
    // EndHit therefore run without another frame, which could start the chase again.
    l.placeHero(e.object->transform().position() + wg::Vec3(0, 0, 3));
    l.level.frames(1);
    EXPECT_EQ(e.agent->speed, 0);  // nothing but EndHit gives the speed back
    e.zm->EndHit();
    EXPECT_EQ(e.agent->speed, 3);
    EXPECT_FALSE(e.zm->agressiveMode);
    EXPECT_EQ(e.agent->destination().z, -20);
}

TEST(ZombieMotor, AHeroFarAboveKeepsTheChaseButTheEnemyWalksItsPath) {
    EnemyLevel l({0, 0, -30});
    TestEnemy e = l.enemy({0, 0, 0}, {{0, 0, -20}});
    l.level.frames(1);
    // The distance is the root of 2² + 3² = 13, about 3.6, so the hero is in chase range although
    // the height alone keeps him out of attack range.
    l.placeHero({0, 3, 2});            // within 5 units, 3 above: at least distanceAttack
    l.level.mover->setEnabled(false);  // keep the hero up there
    l.level.frames(1);
    EXPECT_TRUE(e.zm->agressiveMode);
    EXPECT_EQ(e.agent->destination().z, -20);
}

TEST(ZombieMotor, NeverAgressiveEnemiesWalkOnAndPausedEnemiesFreeze) {
    EnemyLevel l({0, 0, 3});
    TestEnemy e = l.enemy({0, 0, 0}, {{0, 0, -20}});
    e.zm->notAgressiveEver = true;
    l.level.frames(5);
    EXPECT_FALSE(e.zm->agressiveMode);
    // It still swings when a random attack comes up (1 in 11) and the hero stands close.
    l.placeHero(e.object->transform().position() + wg::Vec3(0, 0, 1));
    int tries = 0;
    // At 1 chance in 11, 500 misses in a row are practically impossible, so the limit is reached
    // only if the attack never comes up.
    while (!e.zm->randomAttackBool && tries < 500) {
        e.zm->RandomAttack();
        ++tries;
    }
    EXPECT_TRUE(e.zm->randomAttackBool);
    EXPECT_GT(tries, 1);
    EXPECT_EQ(e.agent->speed, 0);
    const float before = l.level.pm->hpPlayer + l.level.pm->armorPlayer;
    e.zm->DamageToPlayer();
    EXPECT_EQ(l.level.pm->hpPlayer + l.level.pm->armorPlayer, before - 7);
    EXPECT_FALSE(e.zm->agressiveMode);

    // The flag is set before PlayerDieWaiting and cleared before PlayerConinueGame, so motor and
    // level agree on the pause while frames run.
    l.level.pm->finish = true;
    e.zm->PlayerDieWaiting();
    EXPECT_EQ(e.agent->speed, 0);
    const wg::Quat facing = e.object->transform().rotation();
    // The hero moves off to the side, so an enemy that still turned towards him would change its
    // rotation.
    l.placeHero({3, 0, 0});
    l.level.frames(30);
    EXPECT_EQ(e.object->transform().rotation(), facing);
    l.level.pm->finish = false;
    e.zm->PlayerConinueGame();
    // The swing had already brought the speed to 0 before the pause. What comes back is the
    // walking speed, not the speed at the moment of pausing.
    EXPECT_EQ(e.agent->speed, 3);
}

TEST(EnemyHp, HealthIsCutInTheFirstThreeLevels) {
    const std::pair<int, float> cases[] = {{0, 100}, {1, 60}, {2, 80}, {3, 90}, {4, 100}};
    for (const auto& [index, health] : cases) {
        // Each case gets its own level, with the build index set through `setup` before the enemy
        // is made, since the cut is applied when its health starts. Of 100 points, index 1 leaves
        // 60, while indexes 0 and 4 leave all.
        EnemyLevel l({0, 0, -30}, [index](LevelFixture& f) { f.scene.buildIndex = index; });
        TestEnemy e = l.enemy({0, 0, 0}, {{0, 0, 10}});
        l.level.frames(1);
        EXPECT_EQ(e.hp->hpEnemy, health) << index;
        EXPECT_EQ(e.hp->maxHpEnemy, health) << index;
    }
}

// Builds the number's template in code, with the label on a child object. It has no
// FloatingDamageNumber, so labels made from it do not remove themselves and can be counted; the
// test of that component adds it to the root.
std::shared_ptr<wg::Template> damageNumber() {
    auto tpl = std::make_shared<wg::Template>();
    tpl->root.name = "DamageNumber";
    wg::ObjectDesc label;
    label.name = "Label";
    label.components.push_back({&wg::TypeRegistry::of<wg::TextLabel>(), true, {}});
    tpl->root.children.push_back(label);
    return tpl;
}

TEST(EnemyHp, DamageShowsItsNumberRedForHeadShotsAndKillsAtZero) {
    EnemyLevel l;
    TestEnemy e = l.enemy({0, 0, 0}, {{0, 0, 10}}, 30);
    e.hp->tmpDamage.tpl = damageNumber();
    l.level.gc->enemyHpSlider = l.level.scene.createObject("Bar")->addComponent<wg::Image>();
    l.level.frames(1);
    // Set by hand, so that an untouched bar can be told from one that was written.
    l.level.gc->enemyHpSlider->fillAmount = 1;

    // Relies on the newest label coming last in the list; gives null while no number has been
    // shown.
    auto lastNumber = [&] {
        auto labels = l.level.scene.findObjectsOfType<wg::TextLabel>();
        return labels.empty() ? nullptr : labels.back();
    };
    e.hp->DamageToEnemy(7.5f, false);
    ASSERT_NE(lastNumber(), nullptr);
    EXPECT_EQ(lastNumber()->text, "7.5");
    EXPECT_EQ(lastNumber()->color, wg::Color::white());
    EXPECT_EQ(l.level.gc->enemyHpSlider->fillAmount, 1);  // not the hero's target: bar untouched

    // Makes this enemy the hero's target, so from here on hits also write the bar. Health goes 30
    // - 7.5 - 12.5 = 10, a third of the bar.
    l.level.pm->eHp = e.hp;
    e.hp->DamageToEnemy(12.5f, true);
    EXPECT_EQ(lastNumber()->text, "12.5");
    EXPECT_EQ(lastNumber()->color, wg::Color::red());
    EXPECT_FLOAT_EQ(l.level.gc->enemyHpSlider->fillAmount, 10.0f / 30.0f);
    EXPECT_FALSE(e.zm->dieBool);

    e.hp->DamageToEnemy(10, false);  // exactly to zero
    EXPECT_TRUE(e.zm->dieBool);
    // Counted after the killing hit, so any further label could only come from the hit on the
    // dying enemy. Its health must also stay at 0 rather than drop to -10.
    const std::size_t numbers = l.level.scene.findObjectsOfType<wg::TextLabel>().size();
    e.hp->DamageToEnemy(10, false);  // a dying enemy takes nothing and shows nothing
    EXPECT_EQ(e.hp->hpEnemy, 0);
    EXPECT_EQ(l.level.scene.findObjectsOfType<wg::TextLabel>().size(), numbers);
}

TEST(FloatingDamageNumber, RisesFadesAndRemovesItself) {
    LevelFixture level;
    auto tpl = damageNumber();
    tpl->root.components.push_back({&wg::TypeRegistry::of<FloatingDamageNumber>(), true, {}});
    wg::GameObject* number = level.scene.instantiate(tpl.get(), {0, 2, 0}, wg::Quat(1, 0, 0, 0));
    wg::Ref<wg::GameObject> ref(number);
    auto* label = number->getComponentInChildren<wg::TextLabel>();
    // 30 frames are 0.5 s: at 1.5 units a second the number has risen 0.75, from 2 to 2.75, and
    // its alpha is halfway to 0.
    level.frames(30);  // half of its 1 s
    EXPECT_NEAR(number->transform().position().y, 2 + 1.5f * 0.5f, 0.05f);
    EXPECT_NEAR(label->color.a, 0.5f, 0.05f);
    // 61 frames in all, just past the full second.
    level.frames(31);
    EXPECT_FALSE(ref);
}

// Both pointers dangle once the shot removes itself, so a test that expects this takes a Ref
// first.
struct Projectile {
    wg::GameObject* object;
    BulletMotorEnemy* motor;
};

// Makes an arrow that faces `to`, with its box longest along the flight. At speed 12 it covers 6
// units in half a second, well within its 3 s of life and the 60 frames the tests wait.
// `destroyIt` chooses whether a hit removes it or leaves it stuck in the hero.
Projectile fireAt(LevelFixture& level, wg::Vec3 from, wg::Vec3 to, bool destroyIt) {
    wg::GameObject* o = level.scene.createObject("Arrow");
    o->transform().setPosition(from);
    o->transform().lookAt(to);
    auto* box = o->addComponent<wg::BoxCollider>();
    box->isTrigger = true;
    box->size = {0.2f, 0.2f, 0.6f};
    auto* motor = o->addComponent<BulletMotorEnemy>();
    motor->speed = 12;
    motor->damage = 15;
    motor->lifeTimer = 3;
    motor->destroyIt = destroyIt;
    return {o, motor};
}

TEST(BulletMotorEnemy, HurtsTheHeroOrSticksInItAndDealsNothingAfterTheRound) {
    EnemyLevel l({0, 0, 0});
    l.level.frames(20);
    l.level.pm->cancelInvoke();  // no armour regrowth between the shots
    // Without armour the whole 15 of each hit shows up in the health.
    l.level.pm->armorPlayer = 0;
    const float health = l.level.pm->hpPlayer;
    Projectile hit = fireAt(l.level, {0, 1, -6}, {0, 1, 0}, true);
    wg::Ref<wg::GameObject> hitRef(hit.object);
    l.level.frames(60);
    EXPECT_FALSE(hitRef);
    EXPECT_EQ(l.level.pm->hpPlayer, health - 15);

    Projectile stuck = fireAt(l.level, {0, 1, 6}, {0, 1, 0}, false);
    l.level.frames(60);
    EXPECT_EQ(l.level.pm->hpPlayer, health - 30);
    EXPECT_EQ(stuck.object->transform().parent(), &l.level.hero->transform());
    // The offset is taken before the hero is moved; an unchanged offset afterwards shows that the
    // arrow travels with its new parent.
    const wg::Vec3 offset = stuck.object->transform().position() - l.level.hero->transform().position();
    l.placeHero({5, 0, 5});
    EXPECT_NEAR(glm::distance(stuck.object->transform().position() - l.level.hero->transform().position(), offset), 0,
                1e-4f);

    l.level.pm->finish = true;
    Projectile late = fireAt(l.level, {0, 1, -1.5f + 5}, {5, 1, 5}, true);
    // Replaces the start given to fireAt: now 4 units from the hero and aimed at him. That is 20
    // frames of flight, so within the 30 it would have hit had the round still been on.
    late.object->transform().setPosition({5, 1, 1});
    late.object->transform().lookAt({5, 1, 5});
    l.level.frames(30);
    EXPECT_EQ(l.level.pm->hpPlayer, health - 30);
    EXPECT_FALSE(late.motor->bc->enabled());
    EXPECT_TRUE(late.object);  // not removed: it flies on until its life time ends
}

TEST(DeathZone, PutsTheHeroBackWithFallDamageAndRemovesEnemies) {
    EnemyLevel l({0, 0, -30});
    wg::GameObject* zoneObject = l.level.scene.createObject("Pit");
    zoneObject->transform().setPosition({0, 0, 0});
    auto* box = zoneObject->addComponent<wg::BoxCollider>();
    box->isTrigger = true;
    // The pit reaches 2 units to each side of the origin, across the hero's drop point and both
    // enemies' paths.
    box->size = {4, 4, 4};
    auto* zone = zoneObject->addComponent<DeathZone>();
    zone->teleportator = wgtest::wayPoint(l.level, {10, 0, -10}, "Return");
    l.level.pm->armorPlayer = 50;
    l.level.frames(2);

    const float health = l.level.pm->hpPlayer;
    l.placeHero({0, 0.5f, 0});
    l.level.frames(2);
    // The 20 come straight off the health; the 50 points of armour take none of it.
    EXPECT_EQ(l.level.pm->hpPlayer, health - 20);
    EXPECT_EQ(l.level.pm->armorPlayer, 50);
    EXPECT_NEAR(l.level.hero->transform().position().x, 10, 0.2f);
    EXPECT_TRUE(l.level.mover->enabled());

    TestEnemy walker = l.enemy({0, 0, 8}, {{0, 0, -8}});
    TestEnemy boss = l.enemy({1, 0, 8}, {{1, 0, -8}}, 500);
    boss.zm->boss = true;
    // The kill zone removes the walker at once: watch it through a handle.
    const wg::Ref<ZombieMotor> walkerMotor(walker.zm);
    // The handle is tested before it is used, as the walker can vanish in any frame. Its 16 units
    // take about 320 frames at speed 3, so 400 are enough to cross the pit.
    for (int i = 0; i < 400 && walkerMotor && !walkerMotor->dieBool; ++i) l.level.frames(1);
    EXPECT_TRUE(!walkerMotor || walkerMotor->dieBool);
    EXPECT_EQ(payout(l).coins, 4);
    EXPECT_EQ(payout(l).exp, 2);
    // At speed 3 the boss covers about 3 units here, less than the pit's 4. It loses 200 once on
    // entering, 500 - 200 = 300, and not again for each frame inside.
    l.level.frames(60);
    EXPECT_FALSE(boss.zm->dieBool);
    EXPECT_EQ(boss.hp->hpEnemy, 300);
}

TEST(DIeZonePortal, TakesInEnemiesByTheirHead) {
    EnemyLevel l({0, 0, -30});
    wg::GameObject* portal = l.level.scene.createObject("Portal");
    // With radius 1 the sphere spans heights 0.5 to 2.5 and z from -7 to -5, so it hangs clear of
    // the ground across the enemy's path.
    portal->transform().setPosition({0, 1.5f, -6});
    auto* sphere = portal->addComponent<wg::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 1;
    portal->addComponent<DIeZonePortal>();
    TestEnemy e = l.enemy({0, 0, 0}, {{0, 0, -20}});
    // The portal removes the enemy at once, so hold it only through handles.
    const wg::Ref<ZombieMotor> zm(e.zm);
    const wg::Ref<wg::GameObject> body(e.object);
    float lastZ = 0;
    for (int i = 0; i < 300 && zm && !zm->dieBool; ++i) {
        // Read before the frame, because the body may be gone after it.
        lastZ = body->transform().position().z;
        l.level.frames(1);
    }
    EXPECT_TRUE(!zm || zm->dieBool);
    EXPECT_EQ(payout(l).portal, 17);
    EXPECT_LT(lastZ, -3);  // long before the path's end
}

TEST(CloseZone, ShowsItsObjectOnlyWhileTheHeroIsInside) {
    EnemyLevel l({0, 0, -10});
    wg::GameObject* zoneObject = l.level.scene.createObject("Hint");
    auto* box = zoneObject->addComponent<wg::BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 4, 4};
    auto* zone = zoneObject->addComponent<CloseZone>();
    zone->closeQuad = l.level.scene.createObject("Quad");
    // Hidden by hand at the start, so the quad can be visible later only if the zone shows it.
    zone->closeQuad->setActive(false);
    // The enemy starts inside the zone and needs about 20 frames for the 1 unit to its edge, so 30
    // frames cover both its stay and its leaving.
    l.enemy({0, 0, 1}, {{0, 0, 1}, {0, 0, 20}});  // an enemy walking through shows nothing
    l.level.frames(30);
    EXPECT_FALSE(zone->closeQuad->activeSelf());
    l.placeHero({0, 0, 0});
    l.level.frames(3);
    EXPECT_TRUE(zone->closeQuad->activeSelf());
    l.placeHero({0, 0, -10});
    l.level.frames(3);
    EXPECT_FALSE(zone->closeQuad->activeSelf());
}

}  // namespace
