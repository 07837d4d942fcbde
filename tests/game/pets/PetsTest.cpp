// Pets in a small level built in code, with the shipped pet templates: the level creates the
// selected pet beside the hero with its bonus, the followers walk after the hero, and the powder
// keg waits, hunts the hero's target, blasts every enemy within 6 units and comes back.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/ContentLoader.h"
#include "game/level/SaveSystemUnits.h"
#include "game/pets/PetController.h"
#include "game/pets/PetCreeperMotor.h"
#include "game/pets/PetMotor.h"
#include "tests/game/support/WaveFixture.h"

namespace {

using wgtest::LevelFixture;

const char* const kPetTemplates[6] = {nullptr, "pets/Hen", "pets/Sheep", "pets/Fairy", "pets/Wolf", "pets/Keg"};
const char* const kPetNames[6] = {nullptr, "Hen", "Sheep", "Fairy", "Wolf", "Keg"};
const wg::Vec3 kHeroStart{3, 0, -4};

// The shipped content's pet templates, loaded once for every test.
std::vector<wg::TemplateRef> shippedPets() {
    static std::vector<wg::TemplateRef> pets = [] {
        static wg::ContentLoader content(wg::ContentLoader::findRoot(""));
        std::vector<wg::ContentError> errors;
        content.loadAssets(errors);
        std::vector<wg::TemplateRef> list(6);
        for (int n = 1; n <= 5; ++n)
            list[static_cast<std::size_t>(n)].tpl = content.loadTemplate(kPetTemplates[n], errors);
        for (const auto& e : errors) ADD_FAILURE() << e.text();
        return list;
    }();
    return pets;
}

void storeSelectedPet(int pet) {
    SaveSystemUnits record;
    record.selectedPet = pet;
    if (pet >= 1 && pet <= 5) record.buyedPet[static_cast<std::size_t>(pet - 1)] = true;
    wg::Prefs::setString("InvSaveNoob", record.toJson());
}

// A level whose hero has `pet` selected in its save record, with a PetController holding the
// shipped templates (or none), the navmesh built before the first frame.
struct PetLevel {
    explicit PetLevel(int pet, bool withController = true)
        : level([pet, withController, this](LevelFixture& l) {
              wg::Prefs::reset();
              storeSelectedPet(pet);
              l.hero->transform().setPosition(kHeroStart);
              l.hero->transform().setEulerAngles({0, 90, 0});
              l.gc->portalLifeCount = 20;
              l.pm->maxHpPlayer = 100;
              if (withController) {
                  controller = l.deferred<PetController>(l.scene.createObject("Pets"));
                  controller->petPref = shippedPets();
              }
          }) {
        wgtest::buildNavMesh(level);
        level.frames(1);
    }
    ~PetLevel() { wg::Prefs::reset(); }

    wg::GameObject* pet(const char* name) const { return level.scene.find(name); }
    void seconds(float s) { level.frames(static_cast<int>(s * 60 + 0.5f)); }
    wg::Vec3 heroAt() const { return level.hero->transform().position(); }
    static float flatDistance(wg::Vec3 a, wg::Vec3 b) {
        a.y = b.y = 0;
        return glm::distance(a, b);
    }

    PetController* controller = nullptr;  // before `level`, whose construction sets it
    LevelFixture level;
};

TEST(Pets, TheSelectedPetComesWithItsBonusAndNoPetWithNone) {
    const struct {
        int pet;
        int damageBonus;
        int sheepCut;
        int portalAfter;  // portal life 17 of 20, 1.5 s later
        float heroAfter;  // hero health 50 of 100, 1.5 s later
    } cases[] = {{0, 0, 0, 17, 50}, {1, 0, 0, 18, 50}, {2, 0, -5, 17, 50},
                 {3, 0, 0, 17, 51}, {4, 3, 0, 17, 50}, {5, 0, 0, 17, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE("pet " + std::to_string(c.pet));
        PetLevel run(c.pet);
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(run.pet(kPetNames[n]) != nullptr, n == c.pet) << kPetNames[n];
        EXPECT_EQ(run.level.gc->petDamagetoEnemy, c.damageBonus);
        EXPECT_EQ(run.level.pm->petSheepReduceDamage, c.sheepCut);
        EXPECT_EQ(run.level.gc->maxPortalLife, 20);
        run.level.gc->portalLifeCount = 17;
        run.level.pm->hpPlayer = 50;
        run.seconds(1.5f);
        EXPECT_EQ(run.level.gc->portalLifeCount, c.portalAfter);
        EXPECT_FLOAT_EQ(run.level.pm->hpPlayer, c.heroAfter);
    }
}

TEST(Pets, APetIsCreatedTwoUnitsAlongXWithTheHerosRotation) {
    PetLevel run(0);
    run.controller->InstantiatePet(4);
    const wg::GameObject* wolf = run.pet("Wolf");
    ASSERT_TRUE(wolf);
    const wg::Vec3 at = wolf->transform().position();
    EXPECT_NEAR(at.x, kHeroStart.x + 2, 1e-4f);
    EXPECT_NEAR(at.z, kHeroStart.z, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(wolf->transform().rotation(), run.level.hero->transform().rotation())), 1, 1e-5f);
}

TEST(Pets, PetsThatCannotBeCreatedAreLoggedAndSkipped) {
    PetLevel run(0);
    run.controller->petPref[3] = {};
    for (int n : {-1, 0, 3, 6, 42}) {
        wg::Log::clear();
        run.controller->InstantiatePet(n);
        EXPECT_TRUE(wg::Log::contains("PetController")) << n;
    }
    run.controller->playerGO.reset();
    wg::Log::clear();
    run.controller->InstantiatePet(2);
    EXPECT_TRUE(wg::Log::contains("no \"Player\""));
    run.level.frames(1);
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(run.pet(kPetNames[n])) << kPetNames[n];
}

TEST(Pets, ALevelWithoutPetControllerStillGivesTheBonus) {
    wg::Log::clear();
    PetLevel run(4, false);
    EXPECT_TRUE(wg::Log::contains("no PetController in this level"));
    EXPECT_FALSE(run.pet("Wolf"));
    EXPECT_EQ(run.level.gc->petDamagetoEnemy, 3);
}

TEST(Pets, TheControllerIsForgottenWhenItsLevelUnloads) {
    PetLevel run(0);
    EXPECT_EQ(PetController::instance.get(), run.controller);
    run.level.scene.clear(false);
    EXPECT_FALSE(PetController::instance);
}

TEST(Pets, AFollowerRunsAfterTheHeroAndStopsBesideIt) {
    PetLevel run(4);
    wg::GameObject* wolf = run.pet("Wolf");
    ASSERT_TRUE(wolf);
    const wg::Animator* anim = wolf->getComponent<wg::Animator>();
    run.seconds(2);
    EXPECT_LE(PetLevel::flatDistance(wolf->transform().position(), run.heroAt()), 1.7f);
    EXPECT_FALSE(anim->getBool("Run"));

    run.level.hero->transform().setPosition(kHeroStart + wg::Vec3(-12, 0, 6));
    run.level.frames(2);
    EXPECT_TRUE(anim->getBool("Run"));
    run.seconds(4);
    EXPECT_LE(PetLevel::flatDistance(wolf->transform().position(), run.heroAt()), 1.7f);
    EXPECT_FALSE(anim->getBool("Run"));
}

// The powder keg against enemies placed in code.
struct KegLevel : PetLevel {
    KegLevel() : PetLevel(5) {
        keg = pet("Keg");
        motor = keg ? keg->getComponent<PetCreeperMotor>() : nullptr;
        anim = keg ? keg->getComponent<wg::Animator>() : nullptr;
    }
    // A still enemy (no way points) that the hero will aim at while it is the nearest.
    wgtest::TestEnemy enemyAt(const wg::Vec3& at, float health = 100) {
        return wgtest::makeEnemy(level, at, {}, health);
    }
    int coins() const { return level.gc->coinScoreForTraps; }

    wg::GameObject* keg = nullptr;
    PetCreeperMotor* motor = nullptr;
    wg::Animator* anim = nullptr;
};

TEST(Pets, TheKegFollowsThroughItsPauseThenChargesTheTargetAndBlastsIt) {
    KegLevel run;
    ASSERT_TRUE(run.motor);
    const wgtest::TestEnemy enemy = run.enemyAt(kHeroStart + wg::Vec3(0, 0, 12));
    const wg::Ref<wg::GameObject> enemyRef(enemy.object);
    const int coinsBefore = run.coins();
    const int reward = enemy.zm->coinsReward;  // the enemy is gone once the blast has taken it

    run.seconds(9.5f);
    EXPECT_FALSE(run.motor->agressiveMode);
    EXPECT_EQ(run.motor->currentTarget.get(), run.level.hero);
    EXPECT_LE(PetLevel::flatDistance(run.keg->transform().position(), run.heroAt()), 2.5f);
    EXPECT_EQ(run.level.pm->followGO.get(), enemy.object);  // the hero aims; the keg still waits

    // Hunting: it runs to the target, touches it and the explosion plays to its end.
    for (int f = 0; f < 60 * 8 && enemyRef; ++f) run.level.frames(1);
    EXPECT_FALSE(enemyRef) << "the blast removes the enemy it charged";
    EXPECT_EQ(run.coins(), coinsBefore + reward);
    run.seconds(1.5f);
    EXPECT_EQ(run.anim->currentState(), "Idle");
    // Respawned at the explosion's end, calm for the next 20 s, beside the hero.
    EXPECT_GT(run.motor->startTimer, PetCreeperMotor::kPauseAfterBlast - 1.5f);
    EXPECT_FALSE(run.motor->agressiveMode);
    EXPECT_LE(PetLevel::flatDistance(run.keg->transform().position(), run.heroAt()), 2.5f);
}

TEST(Pets, TheKegIgnoresEnemiesDuringItsPauseAndOneAlreadyTouchingWhenItEnds) {
    KegLevel run;
    ASSERT_TRUE(run.motor);
    // A bare enemy body standing in the keg's reach from the start.
    wg::GameObject* squatter = run.level.scene.createObject("Squatter");
    squatter->setTag("Enemy");
    squatter->transform().setPosition(run.keg->transform().position() + wg::Vec3(0, 0.5f, 0.3f));
    squatter->addComponent<wg::BoxCollider>()->size = {0.6f, 1, 0.6f};
    run.seconds(10.5f);
    EXPECT_TRUE(run.motor->agressiveMode);
    EXPECT_FALSE(run.anim->getBool("Attack"));

    // Stepping out of reach and back is a new contact.
    squatter->transform().setPosition(squatter->transform().position() + wg::Vec3(0, 0, 6));
    for (int f = 0; f < 60 * 4 && !run.anim->getBool("Attack"); ++f) run.level.frames(1);
    EXPECT_TRUE(run.anim->getBool("Attack"));
}

TEST(Pets, TheBlastTakesEveryEnemyWithinSixWithItsPayAndHitsABossFor200) {
    KegLevel run;
    ASSERT_TRUE(run.motor);
    const wg::Vec3 at = run.keg->transform().position();
    std::vector<wgtest::TestEnemy> near = {run.enemyAt(at + wg::Vec3(3, 0, 0)),
                                           run.enemyAt(at + wg::Vec3(0, 0, -5.4f))};
    const wgtest::TestEnemy far = run.enemyAt(at + wg::Vec3(-7.5f, 0, 0));
    wgtest::TestEnemy boss = run.enemyAt(at + wg::Vec3(0, 0, 4), 500);
    boss.zm->boss = true;
    run.level.frames(2);
    const wg::Ref<wg::GameObject> nearRefs[2] = {near[0].object, near[1].object};
    const int coinsBefore = run.coins();
    const int reward = near[0].zm->coinsReward;  // read now: the blast removes the near enemies

    run.motor->AttackTrap();
    run.seconds(2);  // the death animations end
    for (const auto& ref : nearRefs) EXPECT_FALSE(ref);
    EXPECT_EQ(run.coins(), coinsBefore + 2 * reward);
    EXPECT_TRUE(far.object->activeInHierarchy());
    EXPECT_FLOAT_EQ(boss.hp->hpEnemy, 300);
    EXPECT_FALSE(boss.zm->dieBool);
}

TEST(Pets, TheRespawnPutsTheKegBesideTheHeroAndItStaysThere) {
    KegLevel run;
    ASSERT_TRUE(run.motor);
    wg::NavAgent* agent = run.keg->getComponent<wg::NavAgent>();
    ASSERT_TRUE(agent->warp(kHeroStart + wg::Vec3(15, 0, 15)));
    run.anim->setBool("Attack", true);
    run.motor->startTimer = -3;
    run.level.frames(1);

    run.motor->RespawnCreeper();
    EXPECT_TRUE(agent->enabled());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FLOAT_EQ(run.motor->startTimer, PetCreeperMotor::kPauseAfterBlast);
    EXPECT_FALSE(run.anim->getBool("Attack"));
    run.level.frames(3);
    EXPECT_LE(PetLevel::flatDistance(run.keg->transform().position(), run.heroAt() + wg::Vec3(2, 0, 0)), 0.5f);
}

}  // namespace
