// An enemy's content fields: nothing invented when a template leaves one out (and the validator
// says so), the info panel's health text, and an enemy shot that meets the hero twice at once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ContentLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/BulletMotorEnemy.h"
#include "game/enemies/EnemyHp.h"
#include "game/enemies/EnemyTemplateCheck.h"
#include "game/enemies/ZombieMotor.h"
#include "tests/game/support/WaveFixture.h"

namespace {

using wgtest::LevelFixture;

// Parses a template from inline JSON and reports each content error as a failure of the calling
// test. Such a failure does not stop the test and the result may be null, so callers assert it
// before use.
std::shared_ptr<const wg::Template> parse(wg::ContentLoader& content, const char* text) {
    std::vector<wg::ContentError> errors;
    auto tpl = content.parseTemplate(nlohmann::json::parse(text), "enemies/Test", "enemies/Test.json", errors);
    for (const auto& e : errors) ADD_FAILURE() << e.text();
    return tpl;
}

// Reduces the warnings to their "Component.field" names in the order the check gives them. The
// tests compare whole lists, so order counts as well as content.
std::vector<std::string> warnedFields(const wg::Template& tpl) {
    std::vector<std::string> fields;
    for (const auto& w : EnemyTemplateCheck::warnings(tpl, "enemies/Test.json")) fields.push_back(w.field);
    return fields;
}

// The motor sets four fields and leaves three out, EnemyHp sets none, and the child's shot sets
// only its speed. No frame is run, so the values read are those the instance was created with.
TEST(EnemyContentFields, ALeftOutFieldIsZeroAndWarned) {
    wg::ContentLoader content(wg::ContentLoader::findRoot(""));
    auto tpl = parse(content, R"({"name": "Forgetful", "components": [
        {"type": "ZombieMotor", "fields": {"speed": 3, "damage": 7, "distanceAttack": 1.5, "distanceToHit": 2}},
        {"type": "EnemyHp"}],
        "children": [{"name": "Spit", "components": [{"type": "BulletMotorEnemy", "fields": {"speed": 9}}]}]})");
    ASSERT_TRUE(tpl);

    wg::Scene scene;
    wg::GameObject* enemy = scene.instantiate(tpl.get(), {0, 0, 0}, wg::Quat(1, 0, 0, 0));
    const ZombieMotor* zm = enemy->getComponent<ZombieMotor>();
    EXPECT_EQ(zm->coinsReward, 0);
    EXPECT_EQ(zm->expReward, 0);
    EXPECT_EQ(zm->damageToPortal, 0);
    EXPECT_EQ(enemy->getComponent<EnemyHp>()->hpEnemy, 0);
    const BulletMotorEnemy* spit = enemy->getComponentInChildren<BulletMotorEnemy>();
    EXPECT_EQ(spit->damage, 0);
    EXPECT_EQ(spit->lifeTimer, 0);
    EXPECT_FALSE(spit->destroyIt);

    // The list covers the child object too. destroyIt is also left out but brings no warning: only
    // the numeric fields are listed.
    EXPECT_EQ(warnedFields(*tpl), (std::vector<std::string>{"ZombieMotor.expReward", "ZombieMotor.damageToPortal",
                                                            "ZombieMotor.coinsReward", "EnemyHp.hpEnemy",
                                                            "BulletMotorEnemy.lifeTimer", "BulletMotorEnemy.damage"}));
    // The last entry is the shot's damage, whose text shows the path from the root down to the
    // child that holds the component.
    const auto lines = EnemyTemplateCheck::warnings(*tpl, "enemies/Test.json");
    EXPECT_EQ(lines.back().text(),
              "enemies/Test.json: Forgetful/Spit: BulletMotorEnemy.damage: warning: not set, so it is 0");
}

TEST(EnemyContentFields, AnInstanceCountsWhatItsTemplateSets) {
    wg::ContentLoader content(wg::ContentLoader::findRoot(""));
    std::vector<wg::ContentError> errors;
    // The shipped assets are loaded first, because the text below builds on a shipped template.
    content.loadAssets(errors);
    // A shipped enemy overridden in one field only is complete.
    auto tpl = parse(content, R"({"template": "enemies/Zombie", "components": [
        {"type": "ZombieMotor", "fields": {"speed": 5}}]})");
    ASSERT_TRUE(tpl);
    // Fields inherited from the parent count as set, so overriding the speed alone leaves nothing
    // to warn about.
    EXPECT_TRUE(warnedFields(*tpl).empty());
}

TEST(EnemyContentFields, ShippedTemplatesSetEveryField) {
    wg::ContentLoader content(wg::ContentLoader::findRoot(""));
    std::vector<wg::ContentError> errors;
    content.loadAssets(errors);
    // This form of the check takes the whole loader instead of one template; every warning becomes
    // its own failure, so one run lists all the gaps.
    for (const auto& w : EnemyTemplateCheck::warnings(content)) ADD_FAILURE() << w.text();
}

TEST(EnemyHp, InfoPanelHealthHasSevenSignificantDigits) {
    // 80 / 3 is cut to seven digits, 26.66667, and trailing zeros are dropped, so 40 stays "40".
    // The float nearest to 0.1 is not exactly 0.1, but rounding to seven digits hides the
    // difference.
    const std::pair<float, const char*> cases[] = {
        {80.0f / 3.0f, "26.66667"}, {40, "40"}, {37.5f, "37.5"}, {-10.0f / 3.0f, "-3.333333"}, {0.1f, "0.1"}};
    for (const auto& [health, text] : cases) EXPECT_EQ(EnemyHp::healthText(health), text);

    // Both writers of the panel use it: taking the target and a later hit.
    LevelFixture level;
    wgtest::buildNavMesh(level);
    wgtest::TestEnemy e = wgtest::makeEnemy(level, {0, 0, 3}, {wgtest::wayPoint(level, {0, 0, 20})}, 100);
    level.frames(2);
    level.gc->enemyHpText = level.scene.createObject("HpText")->addComponent<wg::Text>();
    // A hit on the hero's target writes the bar as well as the text, so both widgets have to
    // exist.
    level.gc->enemyHpSlider = level.scene.createObject("HpBar")->addComponent<wg::Image>();
    // Set after the frames above, so the health the enemy starts with cannot overwrite it.
    e.hp->hpEnemy = 80.0f / 3.0f;
    level.gc->SetInfoEnemy(e.object);
    EXPECT_EQ(level.gc->enemyHpText->text, "26.66667");
    // Without this the hit would not reach the panel, which follows only the hero's target. 80 / 3
    // - 10 / 3 = 70 / 3, shown as 23.33333.
    level.pm->eHp = e.hp;
    e.hp->DamageToEnemy(10.0f / 3.0f, false);
    EXPECT_EQ(level.gc->enemyHpText->text, "23.33333");
}

// Runs once for a shot that is removed on its hit and once for one that stays stuck, since the
// second lives on among the colliders it has already met.
TEST(BulletMotorEnemy, HurtsTheHeroOnceWhenTwoOfItsCollidersAreMetTogether) {
    for (bool destroyIt : {true, false}) {
        LevelFixture level([](LevelFixture& l) {
            // A hit box on the body beside the character mover's capsule: both tagged "Player".
            wg::GameObject* hitBox = l.scene.createObject("HitBox", l.hero);
            hitBox->setTag("Player");
            hitBox->transform().setLocalPosition({0, 1, 0});
            auto* box = hitBox->addComponent<wg::BoxCollider>();
            box->isTrigger = true;
            // As a child of the hero, raised by 1 and 2 units high, the box overlaps the capsule
            // around the point where the shot appears.
            box->size = {1, 2, 1};
        });
        level.frames(2);
        level.pm->cancelInvoke();
        // With no armour and its regrowth cancelled, the health alone shows how often the shot has
        // hit.
        level.pm->armorPlayer = 0;
        const float health = level.pm->hpPlayer;

        // The shot appears inside both at once. Its trigger is a sphere, so there is no box `bc`
        // to switch off: the shot itself must remember that it has hit.
        wg::GameObject* shot = level.scene.createObject("Spit");
        shot->transform().setPosition(level.hero->transform().position() + wg::Vec3{0, 1, 0});
        auto* ball = shot->addComponent<wg::SphereCollider>();
        ball->isTrigger = true;
        ball->radius = 0.2f;
        auto* motor = shot->addComponent<BulletMotorEnemy>();
        // At speed 1 the shot moves only half a unit in the 30 frames, so it stays around both
        // colliders instead of flying past them.
        motor->speed = 1;
        motor->lifeTimer = 3;
        motor->damage = 15;
        motor->destroyIt = destroyIt;
        level.frames(30);
        // One hit leaves health - 15; counting each collider separately would give health - 30.
        EXPECT_EQ(level.pm->hpPlayer, health - 15) << (destroyIt ? "destroyed" : "sticking");
    }
}

}  // namespace
