/*
 * Covers the hero's health, armour, experience and revival in a level that runs at sixty frames a
 * second. Damage, gains and revival are triggered by direct calls on pm, while regeneration, the
 * level banner and the end of immortality depend on frames passing. Results are read from pm, and
 * from the panels and texts that the setup callback hangs on gc or pm before the hero starts.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/localization/LocalizationManager.h"
#include "tests/game/support/LevelFixture.h"

namespace {

using wgtest::LevelFixture;

// The sheep's value is added to the damage, so a reduction is negative. The last two fields are
// what should remain of armour and of a health that starts at 100.
struct Hit {
    float armor;
    int sheep;
    float damage;
    bool piercing;
    float armorAfter;
    float hpAfter;
};

TEST(Vitals, DamageGoesThroughArmourFirst) {
    const Hit table[] = {
        {30, 0, 45, false, 0, 85},    // armour soaks 30, health takes the 15 left
        {30, -5, 45, false, 0, 90},   // the sheep takes 5 off every hit
        {30, -5, 3, false, 32, 100},  // a hit of 3 with the sheep adds 2 armour
        {30, 0, 20, true, 30, 80},    // armour-piercing (kill zone)
        {30, 0, 10, false, 20, 100},
    };
    for (const auto& h : table) {
        // The maximum of 100 leaves room for the row in which armour grows: 3 - 5 = -2, and 30 -
        // (-2) = 32.
        LevelFixture level([&](LevelFixture& l) { l.pm->maxArmorPlayer = 100; });
        level.frames(1);
        level.pm->armorPlayer = h.armor;
        level.pm->petSheepReduceDamage = h.sheep;
        wg::Log::takeNew();
        level.pm->DamageToPlayer(h.damage, h.piercing);
        EXPECT_FLOAT_EQ(level.pm->armorPlayer, h.armorAfter) << h.damage;
        EXPECT_FLOAT_EQ(level.pm->hpPlayer, h.hpAfter) << h.damage;
    }
    LevelFixture level;
    level.frames(1);
    level.pm->armorPlayer = 30;
    // Drops the lines logged so far, so the "-15" found below comes from this hit. It is the part
    // that reaches health, 45 - 30, not the full damage.
    wg::Log::takeNew();
    level.pm->DamageToPlayer(45, false);
    const auto lines = wg::Log::takeNew();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "-15"), lines.end());
}

TEST(Vitals, DeathTakesTheHeroOutOfPlayAndShowsThePanel) {
    LevelFixture level([](LevelFixture& l) {
        l.gc->dieHpPanel = l.scene.createObject("HeroDown");
        l.gc->dieHpPanel->setActive(false);
        l.gc->hideCanvasWhenDie.emplace_back(l.scene.createObject("Hud"));
    });
    level.frames(1);
    level.pm->DamageToPlayer(150, true);
    EXPECT_TRUE(level.pm->finish);
    // Health is not held at zero: 100 - 150 stays -50.
    EXPECT_EQ(level.pm->hpPlayer, -50);
    EXPECT_TRUE(level.gc->dieHpPanel->activeSelf());
    EXPECT_FALSE(level.gc->hideCanvasWhenDie[0]->activeSelf());
}

TEST(Vitals, ArmourRegeneratesToFiftyTheRefillToTheMaximum) {
    LevelFixture level([](LevelFixture& l) { l.pm->maxArmorPlayer = 80; });
    level.pm->armorPlayer = 45;
    level.frames(60 * 20);  // CountArmorPlus every second from t = 1
    EXPECT_EQ(level.pm->armorPlayer, 50);
    // The refill passes the limit of 50 that holds for regeneration and stops at maxArmorPlayer,
    // however often it is called.
    for (int i = 0; i < 100; ++i) level.pm->AddArmorByCap();
    EXPECT_EQ(level.pm->armorPlayer, 80);
}

TEST(Vitals, EveryGainPastTheThresholdIsALevel) {
    // The hub loads the hero's stored level on its first activation; a started hero has level 1.
    wg::Prefs::reset();
    wg::Prefs::setFloat("NoobLvl", 1);
    LevelFixture level([](LevelFixture& l) {
        l.gc->totalEnemyCount = 3;
        l.pm->levelUp = l.scene.createObject("Banner");
        l.pm->levelUp->setActive(false);
    });
    level.frames(1);
    level.pm->PlusExp(2);
    EXPECT_EQ(level.pm->playerLvl, 1);
    // The total reaches 3 here and gives level 2. Neither the total nor the threshold is reset, so
    // the next two gains of 1 give levels 3 and 4.
    level.pm->PlusExp(1);
    level.pm->PlusExp(1);
    level.pm->PlusExp(1);
    EXPECT_EQ(level.pm->playerLvl, 4);  // three level-ups from one threshold
    EXPECT_TRUE(level.pm->levelUp->activeSelf());
    level.frames(60 * 2);
    level.pm->PlusExp(1);  // restarts the banner's 3 s
    level.frames(60 * 2);
    // Four seconds have passed since the earlier level-ups but only two since the last one;
    // without the restart the banner would be gone. The 62 frames that follow bring it to 182,
    // just past the 180 that make three seconds.
    EXPECT_TRUE(level.pm->levelUp->activeSelf());
    level.frames(62);
    EXPECT_FALSE(level.pm->levelUp->activeSelf());
    wg::Prefs::reset();
}

TEST(Vitals, LevelTextInBothLanguages) {
    wg::Prefs::reset();
    wg::Prefs::setFloat("NoobLvl", 1);
    LevelFixture level([](LevelFixture& l) {
        l.gc->playerExpText = l.scene.createObject("Lvl")->addComponent<wg::Text>();
        // With a threshold of 1, a single point of experience is a level-up, which writes the text
        // again in the language now set.
        l.gc->totalEnemyCount = 1;
    });
    level.frames(1);
    EXPECT_EQ(level.gc->playerExpText->text, "Level 1");
    LocalizationManager::GameLanguage = Languages::Russian;
    level.pm->PlusExp(1);
    EXPECT_EQ(level.gc->playerExpText->text, "Уровень 2");
    // The language is static and would otherwise carry over into later tests.
    LocalizationManager::GameLanguage = Languages::English;
    wg::Prefs::reset();
}

TEST(Vitals, ReviveGivesFourteenSecondsOfImmortalityAndControlAfterFour) {
    LevelFixture level([](LevelFixture& l) { l.pm->aegis = l.scene.createObject("Aegis"); });
    level.frames(30);
    level.pm->DamageToPlayer(500, true);
    ASSERT_TRUE(level.pm->finish);
    level.pm->ContinueAdGame();
    EXPECT_EQ(level.pm->hpPlayer, 100);
    EXPECT_TRUE(level.pm->immortality);
    EXPECT_TRUE(level.pm->aegis->activeSelf());
    // Stops two frames short of four seconds, at 238 of 240; the next three frames step across the
    // limit to 241.
    level.frames(60 * 4 - 2);
    EXPECT_TRUE(level.pm->finish);
    level.frames(3);
    EXPECT_FALSE(level.pm->finish);  // control is back after 4 s
    // Even armour-piercing damage is ignored, so the hero can already move while still immortal.
    level.pm->DamageToPlayer(30, true);
    EXPECT_EQ(level.pm->hpPlayer, 100);
    // 241 + 600 = 841 frames since the revival, one past the 840 that make fourteen seconds.
    level.frames(60 * 10);
    EXPECT_FALSE(level.pm->immortality);
    EXPECT_FALSE(level.pm->aegis->activeSelf());
    level.pm->DamageToPlayer(30, true);
    EXPECT_EQ(level.pm->hpPlayer, 70);
}

}  // namespace
