/*
 * Checks the hero's attacks and the projectiles they launch inside a small running level. The
 * weapon tests call the start of an attack, its hit or shot, and its end as separate steps, in
 * that order, and read the shared state on pm and gc between them: the action flag, the weapon
 * type and the round counts. The projectile tests leave the weapons out and spawn a template right
 * on its target, so contact doesn't depend on aim or flight. Frames must run in between, because
 * turning and contacts are worked out there.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/inventory/InventorySlot.h"
#include "game/player/BulletMotor.h"
#include "tests/game/support/WaveFixture.h"

namespace {

using wgtest::LevelFixture;
using wgtest::makeEnemy;
using wgtest::TestEnemy;

// A level with a navmesh, the hero at the origin facing +Z, and five muzzle points.
struct Arena : LevelFixture {
    // The callback runs inside the base constructor, before the navmesh exists, so it must work
    // through the LevelFixture it is given and not through the Arena. The test's own setup runs
    // last and can override the muzzle points or the base damage of 10.
    explicit Arena(std::function<void(LevelFixture&)> setup = {})
        : LevelFixture([setup](LevelFixture& l) {
              for (int i = 0; i < 7; ++i)
                  l.pm->bulletInstPoint.emplace_back(l.scene.createObject("Point" + std::to_string(i), l.hero));
              l.pm->playerDamage = 10;
              if (setup) setup(l);
          }) {
        wgtest::buildNavMesh(*this);
        frames(2);
    }
    TestEnemy enemyAt(const wg::Vec3& at, float health = 100) {
        TestEnemy e = makeEnemy(*this, at, {}, health);
        e.zm->notAgressiveEver = true;  // stands where it is put
        return e;
    }
    void target(TestEnemy& e) {
        // The enemy list is gathered again here, so an enemy added after an earlier call is
        // considered too. The frame that follows gives the hero time to choose. A failed ASSERT
        // returns only from this helper, and the calling test goes on.
        pm->FindArrayEnenmys();
        frames(1);
        ASSERT_EQ(pm->followGO.get(), e.object);
    }
};

// Builds the projectile as data, by field name, so a renamed BulletMotor or BoxCollider field has
// to be changed here as well. An arrow gets destroyIt false, which lets it stay in what it hits,
// while other projectiles get true. Without an impact template the field is left at its default.
std::shared_ptr<wg::Template> projectile(float damage, bool trap, bool arrow, const wg::TemplateRef& impact = {}) {
    auto tpl = std::make_shared<wg::Template>();
    tpl->root.name = "Projectile";
    const wg::TypeInfo& bullet = wg::TypeRegistry::of<BulletMotor>();
    wg::ComponentDesc motor{&bullet, true, {}};
    motor.fields.push_back({bullet.field("damage"), wg::Value(damage)});
    motor.fields.push_back({bullet.field("lifeTimer"), wg::Value(5.0f)});
    motor.fields.push_back({bullet.field("destroyIt"), wg::Value(!arrow)});
    motor.fields.push_back({bullet.field("trapPref"), wg::Value(trap)});
    motor.fields.push_back({bullet.field("arrow"), wg::Value(arrow)});
    if (impact) motor.fields.push_back({bullet.field("imactPref"), wg::Value(wg::TemplateRefValue{impact.tpl})});
    tpl->root.components.push_back(motor);
    const wg::TypeInfo& box = wg::TypeRegistry::of<wg::BoxCollider>();
    wg::ComponentDesc collider{&box, true, {}};
    collider.fields.push_back({box.field("isTrigger"), wg::Value(true)});
    collider.fields.push_back({box.field("size"), wg::Value(wg::Vec3(0.2f))});
    tpl->root.components.push_back(collider);
    return tpl;
}

TEST(Combat, NearestEnemyIsTheTargetTiesGoToTheFirst) {
    Arena a;
    // Both enemies stand 3 units away, so only the order of creation can decide between them. The
    // third, at 2 units, then has to take the target over.
    TestEnemy first = a.enemyAt({3, 0, 0});
    TestEnemy same = a.enemyAt({-3, 0, 0});
    a.target(first);
    TestEnemy nearer = a.enemyAt({0, 0, 2});
    a.target(nearer);
    EXPECT_EQ(a.pm->eHp.get(), nearer.hp);
    EXPECT_EQ(a.pm->zm.get(), nearer.zm);
    (void)same;
}

TEST(Combat, PickaxeTurnsWithinSixButHurtsOnlyWithinFour) {
    Arena a;
    // Five units lies between the two limits: near enough to be turned to, too far for the blow to
    // land.
    TestEnemy far = a.enemyAt({5, 0, 0});
    a.target(far);
    a.pm->PickAxe();
    EXPECT_TRUE(a.pm->actionAttack);
    a.frames(1);
    EXPECT_GT(glm::dot(a.hero->transform().forward(), wg::Vec3(1, 0, 0)), 0.99f);  // faces it
    a.pm->PickAxeAttack();
    EXPECT_EQ(far.hp->hpEnemy, 100);
    a.pm->ActionEnd();

    far.object->transform().setPosition({3, 0, 0});
    // The pet's 3 joins the base damage of 10 before doubling: 2 * (10 + 3) = 26, which leaves 74
    // of 100.
    a.gc->petDamagetoEnemy = 3;
    a.pm->PickAxeAttack();  // the only body point is the head: a double blow
    EXPECT_EQ(far.hp->hpEnemy, 100 - 2 * 13);
}

TEST(Combat, PistolsWithOneRoundFireBothAndEndTheSlot) {
    auto bullet = projectile(5, false, false);
    Arena a([&](LevelFixture& l) {
        // Weapon type 2 takes its projectile and its rounds from index 1, so index 0 stays empty.
        l.pm->bulletsPref = {wg::TemplateRef{}, wg::TemplateRef{bullet}};
        auto* slot = l.deferred<InventorySlot>(l.scene.createObject("Slot1"));
        slot->slotNumber = 1;
        l.gc->InvSlot.emplace_back(slot);
    });
    a.gc->ammoCount[1] = 1;
    InventorySlot* slot = a.gc->InvSlot[0].get();
    slot->SetInventorySlot(0, 2);
    slot->notEmpty = true;
    a.pm->PickUpWeapon(2, wg::Color::white(), {}, {}, 1, 0);
    EXPECT_EQ(a.pm->_typeAttack, 2);
    a.pm->PistolsTwo();
    EXPECT_TRUE(a.pm->actionAttack);
    // The pair is paid for when the attack starts, not per shot: 1 - 2 = -1. Both pistols still
    // fire below, so a count under zero is a legal state here.
    EXPECT_EQ(a.gc->ammoCount[1], -1);
    // Counted after the attack has started, so the difference of two comes from the two shots
    // alone.
    const std::size_t before = a.scene.objects().size();
    a.pm->PistolRShoot();
    a.pm->PistolLShoot();
    EXPECT_EQ(a.scene.objects().size(), before + 2);
    // The slot is cleared when the action ends, not when the rounds run out. With no rounds left,
    // the weapon type and the selected slot both fall back to 0.
    a.pm->ActionEndHealKit();
    EXPECT_FALSE(a.pm->actionAttack);
    EXPECT_FALSE(slot->notEmpty);
    EXPECT_EQ(a.pm->_typeAttack, 0);
    EXPECT_EQ(a.gc->slotNumberActionButton, 0);
}

TEST(Combat, RifleTogglesAndTheShotWithoutRoundsStopsTheFire) {
    auto bullet = projectile(5, false, false);
    // Weapon type 4 reads index 3 of both the projectile list and the round counts.
    Arena a([&](LevelFixture& l) { l.pm->bulletsPref = {{}, {}, {}, wg::TemplateRef{bullet}}; });
    a.gc->ammoCount[3] = 2;
    a.pm->_typeAttack = 4;
    a.pm->EnebleWeapon(4);
    a.pm->RiffleAk();  // starts the looping fire; the first shot sets the action
    EXPECT_FALSE(a.pm->actionAttack);
    const std::size_t before = a.scene.objects().size();
    // The test calls the shots itself, in place of the looping fire. Here a round is spent per
    // shot, unlike the pistols: 2, 1, 0.
    a.pm->AkShoot();
    EXPECT_TRUE(a.pm->actionAttack);
    a.pm->AkShoot();
    EXPECT_EQ(a.gc->ammoCount[3], 0);
    EXPECT_EQ(a.scene.objects().size(), before + 2);
    a.pm->AkShoot();  // finds no rounds: stops, fires nothing
    EXPECT_FALSE(a.pm->actionAttack);
    EXPECT_EQ(a.scene.objects().size(), before + 2);
    a.pm->RiffleAk();  // no rounds: nothing
    EXPECT_FALSE(a.pm->actionAttack);

    a.gc->ammoCount[3] = 5;
    a.pm->RiffleAk();
    a.pm->AkShoot();
    // Makes sure that firing really is under way; otherwise the last check would pass without the
    // second press having done anything.
    ASSERT_TRUE(a.pm->actionAttack);
    a.pm->RiffleAk();  // pressed while firing: stops at once
    EXPECT_FALSE(a.pm->actionAttack);
}

TEST(Combat, NoWeaponChangeDuringAnAction) {
    Arena a;
    a.pm->PickAxe();
    a.pm->EnebleWeapon(1);
    // 7 is the weapon type the hero starts with, so the request for 1 was refused.
    EXPECT_EQ(a.pm->_typeAttack, 7);
}

struct Shot {
    int quality;
    int pet;
    bool trap;
    bool head;
    float expectedDamage;
};

TEST(Combat, ProjectileDamageWithQualityAndPetBonuses) {
    // The rows fit three points per quality step plus the pet's bonus: 4 * 3 + 3 = 15 and 2 * 3 +
    // 0 = 6. A head hit doubles the whole sum, 2 * 25 = 50, not just the base damage.
    const Shot table[] = {
        {4, 3, false, false, 10 + 15},
        {4, 3, false, true, 2 * (10 + 15)},
        {2, 0, false, false, 16},
        {4, 3, true, false, 10},  // a trap's projectile takes no bonus
    };
    for (const auto& s : table) {
        Arena a;
        a.gc->typeOfWeaponLegendary = s.quality;
        a.gc->petDamagetoEnemy = s.pet;
        // With 500 health even the strongest row, 50, leaves the enemy alive, so the loss can be
        // read off exactly.
        TestEnemy e = a.enemyAt({0, 0, 6}, 500);
        wg::GameObject* aim = s.head ? e.head : e.object;
        // The fixture's enemy has only its head as a body point, so for a body hit the enemy's own
        // object is tagged as one. The projectile is then spawned one unit above that object's
        // origin.
        if (!s.head) aim->setTag("BodyEnemy");
        auto tpl = projectile(10, s.trap, false);
        a.scene.instantiate(tpl.get(), aim->transform().position() + wg::Vec3(0, s.head ? 0 : 1, 0), wg::Quat(1, 0, 0, 0));
        a.frames(3);
        EXPECT_FLOAT_EQ(e.hp->hpEnemy, 500 - s.expectedDamage) << s.quality << s.pet << s.trap << s.head;
    }
}

TEST(Combat, AStuckArrowHitsOnceAndMovesWithTheEnemy) {
    Arena a;
    TestEnemy e = a.enemyAt({0, 0, 6}, 500);
    auto arrow = projectile(10, false, true);
    wg::GameObject* shot = a.scene.instantiate(arrow.get(), e.head->transform().position(), wg::Quat(1, 0, 0, 0));
    a.frames(10);
    EXPECT_FLOAT_EQ(e.hp->hpEnemy, 500 - 2 * 10);  // a second contact is ignored
    ASSERT_NE(shot->transform().parent(), nullptr);
    e.object->transform().setPosition({2, 0, 6});
    // No frame runs between the move and this check, so the arrow follows through its parent and
    // not through an update of its own.
    EXPECT_NEAR(shot->transform().position().x, 2, 0.05f);
}

TEST(Combat, ArrowsInWallsShowNoImpactOtherProjectilesDo) {
    auto impact = std::make_shared<wg::Template>();
    impact->root.name = "Impact";
    for (bool isArrow : {true, false}) {
        Arena a;
        wg::GameObject* wall = a.scene.createObject("Wall");
        wall->setTag("Wall");
        wall->transform().setPosition({0, 1, 8});
        wall->addComponent<wg::BoxCollider>()->size = {4, 2, 0.5f};
        // Both kinds carry the impact template, so when none appears for the arrow, the cause is
        // its flags and not a missing template.
        auto tpl = projectile(10, false, isArrow, wg::TemplateRef{impact});
        // Spawned at the wall's centre, so the two overlap from the start and speed plays no part.
        a.scene.instantiate(tpl.get(), {0, 1, 8}, wg::Quat(1, 0, 0, 0));
        a.frames(3);
        EXPECT_EQ(a.scene.find("Impact") != nullptr, !isArrow);
    }
}

}  // namespace
