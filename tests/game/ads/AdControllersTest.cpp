/*
 * Runs the rewarded, interstitial and banner ad controllers against a simulated network with a
 * chosen fill and delay, stepping the scene frame by frame and judging them by log lines, button
 * states and their own fields. The controllers act on a tick about once a second, so the waits are
 * chosen to stop between ticks, and the expected counts follow from how many ticks have passed.
 * The log, the prefs and the Instance references are static and shared by the tests, which is why
 * the fixtures clear what they count on. The last group loads shipped scenes to check that the
 * controllers outlive scene changes without multiplying.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/ads/AdControllerSet.h"
#include "game/ads/BannerAdController.h"
#include "game/ads/InterstitialAdController.h"
#include "game/ads/RewardedAdController.h"
#include "tests/game/support/LevelFixture.h"

namespace {

using wgtest::LevelFixture;

// Counts lines equal to the whole text since the log was last cleared. Wording must match exactly;
// Log::contains is used where just a part is known.
int logCount(const std::string& line) {
    const auto lines = wg::Log::all();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number
// doesn't lose one: 1.1 s is 66 frames.
void seconds(LevelFixture& level, float s) { level.frames(static_cast<int>(s * 60 + 0.5f)); }

wg::AdSettings network(wg::AdFill fill, float latency) {
    wg::AdSettings s;
    s.fill = fill;
    s.latencySeconds = latency;
    return s;
}

// A level with its three offer buttons, plus the rewarded controller.
class RewardedAdControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        wg::Log::setEcho(false);
        wg::Log::clear();
        wg::Prefs::reset();
    }

    // May be called again within a test: the new level replaces the old one, and earlier pointers
    // into it, controller included, are then dead.
    void build(wg::AdSettings settings = network(wg::AdFill::Always, 1), bool levelLoaded = true) {
        level = std::make_unique<LevelFixture>([levelLoaded](LevelFixture& f) {
            f.gc->playerRewBtn = f.scene.createObject("PlayerRew")->addComponent<wg::Button>();
            f.gc->portalRewBtn = f.scene.createObject("PortalRew")->addComponent<wg::Button>();
            f.gc->x2Btn = f.scene.createObject("X2")->addComponent<wg::Button>();
            // The controller looks for the level by its tag, so taking the tag away makes a level
            // that is there but can't be found.
            if (!levelLoaded) f.hubObject->setTag("Untagged");
        });
        // Set before the controller exists, so that its first request already meets this network.
        level->scene.system<wg::AdSystem>().configure(settings);
        controller = level->scene.createObject("RewardedAdController")->addComponent<RewardedAdController>();
    }

    // Runs until the controller holds a loaded ad (found the level, requested, answered).
    void untilLoaded() {
        // With a delay of 1 s: tick 1 finds the level, tick 2 requests, and the answer is in
        // shortly after 3 s. A longer delay would need a longer wait.
        seconds(*level, 3.2f);
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(controller->rewardedAd && controller->rewardedAd->isLoaded());
    }

    // Null while no ad is on screen.
    wg::Button* closeButton() const {
        wg::GameObject* o = level->scene.find("AdOverlay/Close");
        return o ? o->getComponent<wg::Button>() : nullptr;
    }

    std::unique_ptr<LevelFixture> level;
    RewardedAdController* controller = nullptr;
};

TEST_F(RewardedAdControllerTest, RequestsOnlyOnceALevelIsThereAndEnablesTheOffersWhileLoaded) {
    build(network(wg::AdFill::Always, 1), /*levelLoaded=*/false);
    // Four ticks pass without a request, because none of them finds a level.
    seconds(*level, 4.5f);
    EXPECT_EQ(logCount("RequestREWARDED"), 0);
    EXPECT_FALSE(controller->gc);
    EXPECT_FALSE(level->gc->playerRewBtn->interactable);

    level->hubObject->setTag("GameController");
    seconds(*level, 1);  // this tick only finds the level
    EXPECT_EQ(controller->gc.get(), level->gc);
    EXPECT_EQ(logCount("RequestREWARDED"), 0);
    // Finding the level and requesting the ad take a tick each, so the request comes one second
    // after the find.
    seconds(*level, 1);
    EXPECT_EQ(logCount("RequestREWARDED"), 1);
    EXPECT_FALSE(level->gc->portalRewBtn->interactable);
    seconds(*level, 1.1f);  // answered after 1 s, seen at the next tick
    EXPECT_TRUE(controller->isLoaded);
    EXPECT_TRUE(level->gc->playerRewBtn->interactable);
    EXPECT_TRUE(level->gc->portalRewBtn->interactable);
    EXPECT_TRUE(level->gc->x2Btn->interactable);
    EXPECT_EQ(RewardedAdController::Instance.get(), controller);
}

// The reward depends on rewardCount, set before the ad is shown: 1 revives the player, 2 refills
// the portal, 3 doubles the coins, and 0 or 7 give nothing.
TEST_F(RewardedAdControllerTest, RewardIsRoutedByRewardCount) {
    struct Case {
        int rewardCount;
        bool revived, refilling, doubled;
    } cases[] = {
        {0, false, false, false}, {1, true, false, false}, {2, false, true, false},
        {3, false, false, true},  {7, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewardCount);
        build();
        // Just past tick 1: the level is found, but no ad has been requested yet.
        seconds(*level, 1.1f);
        ASSERT_TRUE(controller->gc);
        // Start values that make each effect visible: 10 coins become 20 when doubled, and a
        // refill has to lift the portal above -3.
        level->gc->coinScoreForTraps = 10;
        level->gc->portalLifeCount = -3;
        level->gc->maxPortalLife = 20;
        controller->rewardCount = c.rewardCount;
        // The handler is called directly, without an ad, so the routing is tested alone.
        controller->HandleRewarded(1, "Reward");
        // Gives the effect time to show, yet ends at 1.6 s, before tick 2 could request an ad.
        seconds(*level, 0.5f);
        EXPECT_EQ(level->pm->immortality, c.revived);
        EXPECT_EQ(level->gc->portalLifeCount > -3, c.refilling);
        EXPECT_EQ(level->gc->coinScoreForTraps, c.doubled ? 20 : 10);
        EXPECT_FALSE(controller->rewardedAd);
    }
    // The log is not cleared between the cases, so all five calls are counted, also those that
    // gave nothing.
    EXPECT_EQ(logCount("HandleRewarded event received: amout = 1, type = Reward"), 5);
}

TEST_F(RewardedAdControllerTest, WatchedToTheEndRefillsThePortalAndLoadsAFreshAd) {
    build();
    untilLoaded();
    level->gc->portalLifeCount = -3;
    level->gc->maxPortalLife = 20;
    controller->rewardCount = 2;
    controller->ShowRewardedAd();
    ASSERT_NE(closeButton(), nullptr);
    // Long enough to earn the reward. It arrives while the overlay is still open, and the used ad
    // is let go at that point.
    seconds(*level, 5.1f);
    EXPECT_GT(level->gc->portalLifeCount, -3);
    EXPECT_FALSE(controller->rewardedAd);
    // Taken before closing, so that the check measures just the request made in the 1.1 s that
    // follow.
    const int before = logCount("RequestREWARDED");
    closeButton()->click();
    seconds(*level, 1.1f);
    EXPECT_EQ(logCount("RequestREWARDED"), before + 1);
    EXPECT_EQ(logCount("HandleRewardedAdShown event received"), 1);
    EXPECT_EQ(logCount("HandleRewardedAdDismissed event received"), 1);
    EXPECT_EQ(level->scene.find("AdOverlay"), nullptr);
}

TEST_F(RewardedAdControllerTest, ClosedEarlyGrantsNothingAndTheOffersReturnWithTheNextAd) {
    build();
    untilLoaded();
    level->gc->coinScoreForTraps = 10;
    controller->rewardCount = 3;
    controller->ShowRewardedAd();
    // The test calls ShowRewardedAd itself, so the buttons have to be switched off by hand;
    // otherwise finding them on at the end would prove nothing.
    level->gc->SetAdBtnInteractable(0);  // as the offer does when pressed
    // Closed after 2 s, too soon for the reward.
    seconds(*level, 2);
    closeButton()->click();
    seconds(*level, 6);
    EXPECT_EQ(level->gc->coinScoreForTraps, 10);
    EXPECT_EQ(logCount("HandleRewardedAdDismissed event received"), 1);
    EXPECT_TRUE(wg::Log::contains("HandleImpression event received with data: {"));
    EXPECT_FALSE(wg::Log::contains("HandleRewarded event received"));
    // The ad cut short is ready again: the next check brings the offers back.
    EXPECT_TRUE(controller->isLoaded);
    EXPECT_TRUE(level->gc->playerRewBtn->interactable);
}

TEST_F(RewardedAdControllerTest, ShowingAnAdStillLoadingOnlyLogs) {
    build(network(wg::AdFill::Always, 5));
    // Tick 2 has made the request, and its answer is still about 5 s away: an ad is held but not
    // loaded.
    seconds(*level, 2.1f);
    ASSERT_TRUE(controller->rewardedAd);
    controller->ShowRewardedAd();
    EXPECT_EQ(logCount("Rewarded Ad is not ready yet"), 1);
    EXPECT_EQ(level->scene.find("AdOverlay"), nullptr);
    EXPECT_FALSE(controller->isLoaded);
}

TEST_F(RewardedAdControllerTest, NoFillRequestsAgainEverySecondAndKeepsTheOffersOff) {
    build(network(wg::AdFill::Never, 0.2f));
    seconds(*level, 6.5f);  // tick 1 finds the level, ticks 2..6 request
    EXPECT_EQ(logCount("RequestREWARDED"), 5);
    // The refusal comes 0.2 s after each request, well before the next tick, and clears the held
    // ad, so every tick from the second on asks again.
    EXPECT_EQ(logCount("HandleRewardedAdFailedToLoad event received with message: No fill"), 5);
    EXPECT_FALSE(level->gc->playerRewBtn->interactable);
    // Unlike an ad still loading, which logs that it is not ready, having no ad at all leaves no
    // line.
    controller->ShowRewardedAd();  // nothing held: nothing happens
    EXPECT_EQ(logCount("Rewarded Ad is not ready yet"), 0);
}

// Uses a bare scene without a level, since interstitials don't wait for one.
class InterstitialAdControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        wg::Log::setEcho(false);
        wg::Log::clear();
    }
    void build(wg::AdSettings settings) {
        scene.system<wg::AdSystem>().configure(settings);
        controller = scene.createObject("InterstitialAdController")->addComponent<InterstitialAdController>();
    }
    // Hides the free function of the same name, which needs a LevelFixture, and steps this scene
    // with the same rounding.
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) scene.frame(1.0f / 60);
    }
    wg::Scene scene;
    InterstitialAdController* controller = nullptr;
};

TEST_F(InterstitialAdControllerTest, EachInterstitialIsShownOnceThenANewOneLoads) {
    build(network(wg::AdFill::Always, 0.5f));
    // With no level to look for, the very first tick requests. The answer needs 0.5 s more, so
    // showing now is refused.
    seconds(1.1f);
    EXPECT_EQ(logCount("requestINTERSTITIAL"), 1);
    controller->ShowInterstitial();
    EXPECT_EQ(logCount("Interstitial is not ready yet"), 1);
    seconds(1);
    EXPECT_TRUE(controller->isLoaded);
    EXPECT_EQ(InterstitialAdController::Instance.get(), controller);
    controller->ShowInterstitial();
    seconds(0.1f);
    EXPECT_EQ(logCount("HandleInterstitialShown event received"), 1);
    // The controller lets go of the ad once it is shown, so the same one can't be shown twice,
    // though its overlay stays up.
    EXPECT_FALSE(controller->interstitial);
    ASSERT_NE(scene.find("AdOverlay/Close"), nullptr);  // still on screen until closed
    // The next request doesn't wait for the player to close the ad.
    seconds(1);
    EXPECT_EQ(logCount("requestINTERSTITIAL"), 2);
    scene.find("AdOverlay/Close")->getComponent<wg::Button>()->click();
    seconds(0.1f);
    EXPECT_EQ(scene.find("AdOverlay"), nullptr);
}

TEST_F(InterstitialAdControllerTest, NoFillRequestsAgainEverySecondInAnyScene) {
    build(network(wg::AdFill::Never, 0.2f));
    // Five ticks, five requests. The rewarded controller needs a sixth tick for the same count
    // because its first goes to finding the level.
    seconds(5.5f);
    EXPECT_EQ(logCount("requestINTERSTITIAL"), 5);
    EXPECT_EQ(logCount("HandleInterstitialFailedToLoad event received with message: No fill"), 5);
}

// Borrows the scene, the log set-up and seconds() from the interstitial fixture; the inherited
// controller stays null here.
class BannerAdControllerTest : public InterstitialAdControllerTest {
protected:
    void buildBanner(wg::AdSettings settings) {
        scene.system<wg::AdSystem>().configure(settings);
        banner = scene.createObject("BannerAdController")->addComponent<BannerAdController>();
    }
    BannerAdController* banner = nullptr;
};

TEST_F(BannerAdControllerTest, ShownOnlyInLevelScenesWithinASecond) {
    buildBanner(network(wg::AdFill::Always, 0.2f));
    scene.buildIndex = 0;
    // The banner is requested and loaded even in the menu, and merely kept hidden there.
    seconds(2.1f);
    ASSERT_TRUE(banner->banner);
    EXPECT_TRUE(banner->hideBanner);
    EXPECT_FALSE(banner->banner->visible());
    EXPECT_EQ(logCount("REquestBANNER"), 1);
    EXPECT_EQ(logCount("HandleAdLoaded event received"), 1);

    struct Case {
        // Build indices 1 to 15 show the banner. The cases test both ends and the values just
        // outside, and each one flips the state left by the one before, so a missed update can't
        // pass.
        int buildIndex;
        bool shown;
    } cases[] = {{3, true}, {16, false}, {1, true}, {-1, false}, {15, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildIndex);
        scene.buildIndex = c.buildIndex;
        seconds(1);
        EXPECT_EQ(banner->banner->visible(), c.shown);
        EXPECT_EQ(banner->hideBanner, !c.shown);
    }
}

TEST_F(BannerAdControllerTest, RenewedAfterAHundredTicksWithABanner) {
    buildBanner(network(wg::AdFill::Always, 0.2f));
    scene.buildIndex = 2;
    // Stops between ticks 99 and 100, the last moment the first banner is kept.
    seconds(99.5f);
    const wg::BannerView* first = banner->banner.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(banner->timerCall, 99);
    EXPECT_EQ(logCount("REquestBANNER"), 1);
    // Tick 100 sets the counter back to 0, drops the old banner and requests another.
    seconds(1);
    EXPECT_EQ(banner->timerCall, 0);
    EXPECT_EQ(logCount("REquestBANNER"), 2);  // the same tick asks for the new one
    ASSERT_TRUE(banner->banner);
    seconds(0.5f);
    EXPECT_TRUE(banner->banner->visible());
    int bannerViews = 0;
    // Each comparison adds 0 or 1, so the sum is the number of banner objects at the root.
    for (wg::GameObject* o : scene.roots()) bannerViews += o->name() == "AdBanner";
    EXPECT_EQ(bannerViews, 1);  // the old strip went with its banner
}

TEST_F(BannerAdControllerTest, AFailedBannerWaitsForTheRenewal) {
    buildBanner(network(wg::AdFill::Never, 0.2f));
    scene.buildIndex = 2;
    // Ten ticks, one request: a failed banner stays held and keeps counting towards its renewal,
    // where the other two controllers would ask again at the next tick.
    seconds(10.5f);
    EXPECT_EQ(logCount("REquestBANNER"), 1);
    EXPECT_EQ(logCount("HandleAdFailedToLoad event received with message: No fill"), 1);
    EXPECT_EQ(banner->timerCall, 10);
}

// The shipped menu and first level, through the scene manager.
class AdControllerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        wg::Log::setEcho(false);
        wg::Prefs::reset();
        std::vector<wg::ContentError> errors;
        content.loadBuildList(errors);
        content.loadAssets(errors);
        // Content errors are reported as failures one by one without stopping, so a single run
        // lists them all.
        for (const auto& e : errors) ADD_FAILURE() << e.text();
        // The scene manager needs the content before load() can find a scene by name.
        scenes().setContent(&content);
        scene.system<wg::AdSystem>().configure(network(wg::AdFill::Never, 0.2f));
    }
    wg::SceneManager& scenes() { return scene.system<wg::SceneManager>(); }
    void load(const std::string& name) {
        std::vector<wg::ContentError> errors;
        ASSERT_TRUE(scenes().loadNow(name, errors)) << (errors.empty() ? "" : errors[0].text());
        // Runs the starts of the newly loaded objects first; the two frames after that let the
        // scene settle before anything is checked.
        scene.runPendingStarts();
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(1.0f / 60);
    }
    void expectOneOfEach() {
        EXPECT_EQ(scene.findObjectsOfType<RewardedAdController>(true).size(), 1u);
        EXPECT_EQ(scene.findObjectsOfType<InterstitialAdController>(true).size(), 1u);
        EXPECT_EQ(scene.findObjectsOfType<BannerAdController>(true).size(), 1u);
        EXPECT_TRUE(RewardedAdController::Instance);
        EXPECT_TRUE(InterstitialAdController::Instance);
    }

    // Declared before the scene, whose manager is given a pointer to it: members are destroyed in
    // reverse order, so the content outlives its user.
    wg::ContentLoader content{wg::ContentLoader::findRoot("")};
    wg::Scene scene;
};

TEST_F(AdControllerRunTest, ReloadingTheMenuKeepsOneControllerOfEachKind) {
    load("MainMenu");
    expectOneOfEach();
    auto* first = RewardedAdController::Instance.get();
    load("MainMenu");
    load("MainMenu");
    expectOneOfEach();
    // The same object as before the reloads: the first controller stays, and those that come with
    // a reloaded menu give way to it.
    EXPECT_EQ(RewardedAdController::Instance.get(), first);
    wg::Log::clear();
    // 150 frames are 2.5 s, enough for two ticks. Three pollers would log 6 requests.
    for (int i = 0; i < 150; ++i) frames(1);
    EXPECT_EQ(logCount("requestINTERSTITIAL"), 2);  // one poller, not three
}

TEST_F(AdControllerRunTest, StartingInALevelGetsTheControllersOnceAtStartUp) {
    load("Level1");
    AdControllerSet::ensure(scene);
    // The second call must find the controllers in place and add nothing.
    AdControllerSet::ensure(scene);
    frames(2);
    expectOneOfEach();
    // More than 60 frames, so at least one tick falls in this stretch and the level is found.
    frames(70);
    EXPECT_TRUE(RewardedAdController::Instance->gc);
    load("MainMenu");
    expectOneOfEach();
    EXPECT_FALSE(RewardedAdController::Instance->gc);  // the level it belonged to is gone
    load("Level1");
    // The surviving controller has to find the new level by itself, again within one tick.
    frames(70);
    EXPECT_EQ(RewardedAdController::Instance->gc.get(), scene.findWithTag("GameController")->getComponent<GameController>());
}

TEST_F(AdControllerRunTest, TheMenuStartsTheLevelAtOnceWithoutAnAd) {
    load("MainMenu");
    // 1.5 s covers one request and its refusal, so no interstitial is loaded when the button is
    // pressed.
    frames(90);
    EXPECT_FALSE(InterstitialAdController::Instance->isLoaded);
    ASSERT_TRUE(scene.find("MenuCanvas/StartButton")->getComponent<wg::Button>()->click());
    // One frame is enough for the level to be active, so the start isn't held up by the lack of an
    // ad.
    frames(1);
    EXPECT_EQ(scenes().activeBuildIndex(), 1);
    EXPECT_TRUE(wg::Log::contains("Interstitial is not ready yet") || !InterstitialAdController::Instance->interstitial);
}

}  // namespace
