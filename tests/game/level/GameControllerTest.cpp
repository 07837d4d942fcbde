/*
 * Drives a GameController inside a small level and checks coins, portal life, the experience
 * threshold, pet bonuses and resource texts. Each test hands LevelFixture a callback that fills
 * the controller's fields, runs at least one frame so the start values reach the texts and the
 * hero, and only then calls the controller or lets time pass. Sixty frames make one second of game
 * time, which the timer tests rely on. Results are read straight from the public fields of the
 * controller (gc) and the hero (pm).
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "tests/game/support/LevelFixture.h"

namespace {

using wgtest::LevelFixture;

// The root carries no text. The label sits on a child, so the tests must look for it with
// getComponentInChildren.
std::shared_ptr<wg::Template> coinPopup() {
    auto tpl = std::make_shared<wg::Template>();
    tpl->root.name = "CoinPopup";
    wg::ObjectDesc label;
    label.name = "Label";
    label.components.push_back({&wg::TypeRegistry::of<wg::TextLabel>(), true, {}});
    tpl->root.children.push_back(label);
    return tpl;
}

TEST(GameController, CoinsChangeByAnyAmountWithASignedPopup) {
    auto popup = coinPopup();
    LevelFixture level([&](LevelFixture& l) {
        l.gc->coinScoreForTraps = 30;
        l.gc->pfCoins.tpl = popup;
        l.gc->pointOfCoinsInst = l.scene.createObject("Coins", l.hubObject);
        l.gc->coinsForTrapsScore = l.scene.createObject("CoinsText")->addComponent<wg::Text>();
    });
    level.frames(1);
    // The first frame has already written the starting 30, before any change of coins.
    EXPECT_EQ(level.gc->coinsForTrapsScore->text, "30");
    // A gain gets a plus sign, zero gets none. The running total goes 30, 55, 55, 15, 16.
    const std::pair<int, const char*> cases[] = {{25, "+25"}, {0, "0"}, {-40, "-40"}, {1, "+1"}};
    int expected = 30;
    for (const auto& [amount, text] : cases) {
        wg::GameObject* parent = level.gc->pointOfCoinsInst.get();
        // The popup is appended last, so the old child count is also the index of the new one.
        const int before = parent->transform().childCount();
        level.gc->PlusMinusCoins(amount);
        expected += amount;
        ASSERT_EQ(parent->transform().childCount(), before + 1);
        wg::GameObject* made = &parent->transform().child(before)->gameObject();
        EXPECT_EQ(made->getComponentInChildren<wg::Text>()->text, text);
        EXPECT_EQ(level.gc->coinScoreForTraps, expected);
        EXPECT_EQ(level.gc->coinsForTrapsScore->text, wg::formatNumber(expected));
    }
    level.gc->coinScoreForTraps = 30;
    level.gc->PlusMinusCoins(-40);
    // 30 - 40 gives -10: spending is not stopped at zero.
    EXPECT_EQ(level.gc->coinScoreForTraps, -10);
}

TEST(GameController, PortalLifeTextAndEveryLossBelowZero) {
    LevelFixture level([](LevelFixture& l) {
        l.gc->portalLifeCount = 2;
        l.gc->portalLifeTmp = l.scene.createObject("PortalLife")->addComponent<wg::TextLabel>();
        l.gc->diePortalPanel = l.scene.createObject("PortalLost");
        l.gc->diePortalPanel->setActive(false);
    });
    level.frames(1);
    EXPECT_EQ(level.gc->portalLifeTmp->text, "2\n\u2665");
    // The maximum is taken from the starting portalLifeCount during the first frame.
    EXPECT_EQ(level.gc->maxPortalLife, 2);
    // 2 - 1 leaves 1, so the loss panel must stay hidden.
    level.gc->PortalLifeCountMinus(1);
    EXPECT_FALSE(level.gc->diePortalPanel->activeSelf());
    // 1 - 4 gives -3, and the text shows the negative value rather than 0.
    level.gc->PortalLifeCountMinus(4);
    EXPECT_EQ(level.gc->portalLifeTmp->text, "-3\n\u2665");
    EXPECT_TRUE(level.gc->diePortalPanel->activeSelf());
    EXPECT_TRUE(level.pm->finish);
    level.gc->diePortalPanel->setActive(false);  // each further loss shows it again
    level.gc->PortalLifeCountMinus(2);
    EXPECT_EQ(level.gc->portalLifeTmp->text, "-5\n\u2665");
    EXPECT_TRUE(level.gc->diePortalPanel->activeSelf());
}

TEST(GameController, ExperienceThresholdIsTheLevelsEnemyTotal) {
    // A total of 0 is passed on as it is, with no fallback threshold.
    for (float total : {0.0f, 37.0f}) {
        LevelFixture level([&](LevelFixture& l) { l.gc->totalEnemyCount = total; });
        level.frames(1);
        EXPECT_EQ(level.pm->nextLvlExp, total);
    }
}

TEST(GameController, ChickenRegainsOnePortalPointEveryThirtySeconds) {
    LevelFixture level([](LevelFixture& l) {
        l.gc->selectedPet = 1;
        l.gc->portalLifeCount = 10;
    });
    level.frames(60 * 40);
    EXPECT_EQ(level.gc->portalLifeCount, 10);  // full stays full
    // 10 - 3 leaves 7 at t = 40, so the tick at 61 s brings 8 and the one at 91 s brings 9.
    level.gc->PortalLifeCountMinus(3);
    // The timer fired at 1 s, 31 s; next at 61, 91, 121 s.
    level.frames(60 * 22);  // t = 62
    EXPECT_EQ(level.gc->portalLifeCount, 8);
    level.frames(60 * 30);  // t = 92
    EXPECT_EQ(level.gc->portalLifeCount, 9);
    level.frames(60 * 60);  // t = 152
    // The tick at 121 s reaches 10. The one at 151 s must not go past the maximum.
    EXPECT_EQ(level.gc->portalLifeCount, 10);
}

TEST(GameController, PetBonuses) {
    {
        LevelFixture level([](LevelFixture& l) { l.gc->selectedPet = 2; });
        level.frames(1);
        EXPECT_EQ(level.pm->petSheepReduceDamage, -5);
        EXPECT_EQ(level.gc->petDamagetoEnemy, 0);
    }
    {
        LevelFixture level([](LevelFixture& l) { l.gc->selectedPet = 3; });
        level.frames(1);
        // Set after the first frame and below full health, so a heal has room to show.
        level.pm->hpPlayer = 90;
        level.frames(60);  // 1 s: first heal
        EXPECT_EQ(level.pm->hpPlayer, 91);
        level.frames(180);
        // Three more seconds bring just one more point, so the first heal comes sooner than the
        // later ones follow.
        EXPECT_EQ(level.pm->hpPlayer, 92);
        EXPECT_TRUE(level.pm->isInvoking("HealPet"));
    }
    {
        LevelFixture level([](LevelFixture& l) { l.gc->selectedPet = 4; });
        level.frames(1);
        EXPECT_EQ(level.gc->petDamagetoEnemy, 3);
    }
    // Neither value has one of the bonuses above, and neither may leave a repeating timer running.
    for (int pet : {0, 5}) {
        LevelFixture level([&](LevelFixture& l) { l.gc->selectedPet = pet; });
        level.frames(1);
        EXPECT_EQ(level.gc->petDamagetoEnemy, 0);
        EXPECT_EQ(level.pm->petSheepReduceDamage, 0);
        EXPECT_FALSE(level.gc->isInvoking("PortalLifeChiken"));
        EXPECT_FALSE(level.pm->isInvoking("HealPet"));
    }
}

TEST(GameController, FindsTheHeroAndWritesResources) {
    LevelFixture level([](LevelFixture& l) {
        l.gc->res = {3, 0, 12};
        for (int i = 0; i < 3; ++i) l.gc->resText.emplace_back(l.scene.createObject("Res")->addComponent<wg::Text>());
    });
    level.frames(1);
    // The callback does not set pm; the controller has it after the first frame.
    EXPECT_EQ(level.gc->pm.get(), level.pm);
    EXPECT_EQ(level.gc->resText[0]->text, "3");
    EXPECT_EQ(level.gc->resText[2]->text, "12");
}

}  // namespace
