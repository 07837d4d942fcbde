/*
 * Plays the end of a round: the coin count on the finish panel, its doubling, the refill of a lost
 * portal, and the buttons that offer rewards. FinishRound starts a count that raises score frame
 * by frame towards coinScoreForTraps, and X2RewardGasRew doubles that target, during the count or
 * after it. The portal test goes from the loss through the refill and a short wait to resumed
 * play. Since the counts run over frames, the tests step sixty frames for each second and read the
 * controller's fields in between.
 */
#include <gtest/gtest.h>

#include "tests/game/support/LevelFixture.h"

namespace {

using wgtest::LevelFixture;

// The panel starts hidden so that a test can see FinishRound show it, and one frame runs before
// the test takes over.
struct Round : LevelFixture {
    explicit Round(int coins)
        : LevelFixture([coins](LevelFixture& l) {
              l.gc->coinScoreForTraps = coins;
              l.gc->coinsScore = l.scene.createObject("Counter")->addComponent<wg::Text>();
              l.gc->finishPanel = l.scene.createObject("Finish");
              l.gc->finishPanel->setActive(false);
              l.gc->x2Btn = l.scene.createObject("X2")->addComponent<wg::Button>();
          }) {
        frames(1);
    }
    std::string shown() const { return gc->coinsScore->text; }
};

TEST(RoundOutcome, FinishCountsTheCoinsUpEasedWithinFiveSeconds) {
    Round r(120);
    r.gc->FinishRound();
    EXPECT_TRUE(r.pm->finish);
    EXPECT_TRUE(r.gc->finishPanel->activeSelf());
    std::vector<int> seen;
    for (int i = 0; i < 5 * 60; ++i) {
        r.frames(1);
        seen.push_back(r.gc->score);
    }
    EXPECT_EQ(r.gc->score, 120);
    EXPECT_EQ(r.shown(), "120");
    // An eased start: the first frames barely move; it climbs steadily and never overshoots.
    EXPECT_LE(seen[9], 1);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1]);
        EXPECT_LE(seen[i], 120);
    }
    // The count only displays the coins and does not use them up.
    EXPECT_EQ(r.gc->coinScoreForTraps, 120);
}

TEST(RoundOutcome, DoublingDuringTheCountContinuesToTwiceTheCoins) {
    Round r(120);
    r.gc->FinishRound();
    // Two seconds in, the count is under way. The two asserts guard this, as the test means
    // nothing at either end.
    r.frames(120);
    const int midway = r.gc->score;
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 120);
    r.gc->X2RewardGasRew();
    // The total doubles at once; only the displayed score takes time to follow.
    EXPECT_EQ(r.gc->coinScoreForTraps, 240);
    EXPECT_FALSE(r.gc->x2Btn->interactable);
    r.frames(1);
    EXPECT_GE(r.gc->score, midway);  // from where it stood, not from zero
    r.frames(5 * 60);
    EXPECT_EQ(r.gc->score, 240);
    EXPECT_EQ(r.shown(), "240");
    EXPECT_EQ(r.gc->coinScoreForTraps, 240);
}

TEST(RoundOutcome, DoublingAfterTheCountRunsAgainFromTheTotal) {
    Round r(120);
    r.gc->FinishRound();
    // Seven seconds are well past the end of the first count.
    r.frames(7 * 60);
    r.gc->X2RewardGasRew();
    r.frames(1);
    // The second run starts at the 120 already shown, not at zero.
    EXPECT_GE(r.gc->score, 120);
    r.frames(5 * 60);
    EXPECT_EQ(r.gc->score, 240);
}

TEST(RoundOutcome, ZeroAndNegativeTotalsShowAtOnce) {
    Round zero(0);
    zero.gc->FinishRound();
    // No frame runs after FinishRound, so the call itself must have written the text.
    EXPECT_EQ(zero.shown(), "0");
    Round negative(-5);
    negative.gc->FinishRound();
    EXPECT_EQ(negative.shown(), "-5");
    // The panel shows the debt of -5, but the total itself is set to 0.
    EXPECT_EQ(negative.gc->coinScoreForTraps, 0);
}

TEST(RoundOutcome, PortalRefillsWithinTwoSecondsThenPlayResumes) {
    LevelFixture level([](LevelFixture& l) {
        l.gc->portalLifeCount = 20;
        l.gc->portalLifeTmp = l.scene.createObject("Life")->addComponent<wg::TextLabel>();
        l.gc->startWaveBtn = l.scene.createObject("StartWave");
        l.gc->diePortalPanel = l.scene.createObject("PortalLost");
        l.gc->hideCanvasWhenDie.push_back(l.gc->startWaveBtn);
    });
    level.frames(1);
    level.gc->enemyCount = 4;  // a wave is still running
    // 20 - 23 gives -3, a loss in the middle of a wave.
    level.gc->PortalLifeCountMinus(23);
    ASSERT_EQ(level.gc->portalLifeCount, -3);
    EXPECT_TRUE(level.pm->finish);
    // Hidden through hideCanvasWhenDie, which the loss works through.
    EXPECT_FALSE(level.gc->startWaveBtn->activeSelf());
    level.gc->ContinueGameAdPortalRew();
    // The extra frame lets the two-second refill finish. It climbs from -3 back to the 20 the
    // level started with.
    level.frames(2 * 60 + 1);
    EXPECT_EQ(level.gc->portalLifeCount, 20);
    EXPECT_EQ(level.gc->portalLifeTmp->text, "20\n\u2665");
    EXPECT_TRUE(level.pm->finish);  // the 0.5 s wait
    // 0.5 s is 30 frames, and one more lets the wait run out.
    level.frames(31);
    EXPECT_FALSE(level.pm->finish);
    EXPECT_FALSE(level.gc->diePortalPanel->activeSelf());
    EXPECT_FALSE(level.gc->startWaveBtn->activeSelf());  // hidden while the wave runs
}

TEST(RoundOutcome, OfferButtonsStartDisabledAndSwitchTogether) {
    LevelFixture level([](LevelFixture& l) {
        l.gc->playerRewBtn = l.scene.createObject("A")->addComponent<wg::Button>();
        l.gc->portalRewBtn = l.scene.createObject("B")->addComponent<wg::Button>();
        l.gc->x2Btn = l.scene.createObject("C")->addComponent<wg::Button>();
    });
    level.frames(1);
    EXPECT_FALSE(level.gc->playerRewBtn->interactable);
    EXPECT_FALSE(level.gc->portalRewBtn->interactable);
    EXPECT_FALSE(level.gc->x2Btn->interactable);
    level.gc->SetAdBtnInteractable(1);
    EXPECT_TRUE(level.gc->playerRewBtn->interactable);
    EXPECT_TRUE(level.gc->x2Btn->interactable);
    // Once the doubling has been used, switching the offers on leaves this one button off.
    level.gc->x2RewardGeted = true;
    level.gc->SetAdBtnInteractable(1);
    EXPECT_TRUE(level.gc->portalRewBtn->interactable);
    EXPECT_FALSE(level.gc->x2Btn->interactable);

    // Pressing an offer disables all three until the readiness check finds an ad again; the
    // doubling is used up by the press itself.
    level.gc->x2RewardGeted = false;
    level.gc->SetAdBtnInteractable(1);
    level.gc->X2RewardGas();
    // Set by the press, before any reward has arrived.
    EXPECT_TRUE(level.gc->x2RewardGeted);
    EXPECT_FALSE(level.gc->playerRewBtn->interactable);
    EXPECT_FALSE(level.gc->portalRewBtn->interactable);
    level.gc->SetAdBtnInteractable(1);
    EXPECT_FALSE(level.gc->x2Btn->interactable);
    level.gc->ContinueGameAdPortal();
    EXPECT_FALSE(level.gc->portalRewBtn->interactable);
}

}  // namespace
