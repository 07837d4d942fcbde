/*
 * Drives the rewarded, interstitial and banner ads through a Scene stepped frame by frame, with no
 * waiting on a clock. Tests hand their latency and fill settings to the AdSystem, subscribe to an
 * ad's events, then run frames until the answer is due. What comes out is compared in two ways:
 * the recorded words in their order, and the overlay or banner objects found in the scene by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdSystem.h"
#include "engine/ads/AdViewBuilder.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace wg {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class AdSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::setSize(1920, 1080);
        settings.latencySeconds = 1;
        ads().configure(settings);
    }

    AdSystem& ads() { return scene.system<AdSystem>(); }

    // Turns seconds into the nearest whole number of frames: 1.1 s is 66 frames. Without the added
    // 0.5 a quotient that lands a hair under a whole number would lose a frame to the cast.
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kDt + 0.5f); i < n; ++i) scene.frame(kDt);
    }

    // Records every event of an ad as a word, in delivery order.
    void record(AdUnit& ad) {
        ad.loaded.subscribe([this] { events.push_back("loaded"); });
        ad.failedToLoad.subscribe([this](const std::string& m) { events.push_back("failedToLoad:" + m); });
        ad.returnedToApplication.subscribe([this] { events.push_back("returned"); });
        ad.leftApplication.subscribe([this] { events.push_back("left"); });
        ad.clicked.subscribe([this] { events.push_back("clicked"); });
        ad.impression.subscribe([this](const std::optional<std::string>& d) {
            events.push_back(d ? "impression:" + *d : "impression:null");
        });
    }
    void record(FullScreenAd& ad) {
        // The cast picks the AdUnit overload for the shared events; passing the ad as it is would
        // call this same overload without end.
        record(static_cast<AdUnit&>(ad));
        ad.shown.subscribe([this] { events.push_back("shown"); });
        ad.dismissed.subscribe([this] { events.push_back("dismissed"); });
        ad.failedToShow.subscribe([this](const std::string& m) { events.push_back("failedToShow:" + m); });
    }
    void record(RewardedAd& ad) {
        record(static_cast<FullScreenAd&>(ad));
        ad.rewarded.subscribe([this](double amount, const std::string& type) {
            events.push_back("rewarded:" + std::to_string(static_cast<int>(amount)) + ":" + type);
        });
    }

    // Gives an ad ready to show and an empty log. It needs the one-second latency from SetUp: 1.1
    // s of frames passes it, and the loaded event that came in is cleared away, along with
    // whatever earlier ads had recorded.
    std::shared_ptr<RewardedAd> loadedRewarded() {
        auto ad = RewardedAd::create(ads(), "unit-r");
        record(*ad);
        ad->loadAd(AdRequest::empty());
        seconds(1.1f);
        events.clear();
        return ad;
    }

    bool has(const std::string& word) const { return std::find(events.begin(), events.end(), word) != events.end(); }
    Button* closeButton() const {
        GameObject* o = scene.find("AdOverlay/Close");
        return o ? o->getComponent<Button>() : nullptr;
    }

    Scene scene;
    AdSettings settings;
    std::vector<std::string> events;
};

TEST_F(AdSdkTest, LoadIsAnsweredAfterTheLatencyAsTheNetworkIsSet) {
    // The rate cases use 0 and 1 so the random draw cannot go either way. The Never case keeps
    // rate 1 and still gets no fill, and the empty unit id fails even though the network is set to
    // fill.
    struct Case {
        AdFill fill;
        float rate;
        float latency;
        std::string unit;
        std::string expected;
    } cases[] = {
        {AdFill::Always, 1, 1.0f, "unit", "loaded"},
        {AdFill::Never, 1, 0.5f, "unit", "failedToLoad:No fill"},
        {AdFill::Rate, 0, 0.25f, "unit", "failedToLoad:No fill"},
        {AdFill::Rate, 1, 2.0f, "unit", "loaded"},
        {AdFill::Always, 1, 0.5f, "", "failedToLoad:Invalid ad unit id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected + " after " + std::to_string(c.latency));
        settings.fill = c.fill;
        settings.fillRate = c.rate;
        settings.latencySeconds = c.latency;
        ads().configure(settings);
        events.clear();
        auto ad = InterstitialAd::create(ads(), c.unit);
        record(*ad);
        ad->loadAd(AdRequest::empty());
        EXPECT_TRUE(events.empty());  // never inside the call
        // Checks a tenth of a second either side of the deadline: with a latency of 0.25 the log
        // must be empty after 9 frames and hold the answer after 21, the deadline being at 15.
        seconds(c.latency - 0.1f);
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(ad->isLoaded());
        seconds(0.2f);
        ASSERT_EQ(events, std::vector<std::string>{c.expected});
        EXPECT_EQ(ad->isLoaded(), c.expected == "loaded");
    }
}

TEST_F(AdSdkTest, FillRateIsDrawnFromTheNetworksOwnSeed) {
    settings.fill = AdFill::Rate;
    settings.fillRate = 0.5f;
    settings.latencySeconds = 0;
    auto fills = [&] {
        ads().configure(settings);
        std::vector<bool> out;
        for (int i = 0; i < 200; ++i) out.push_back(ads().network().fills());
        return out;
    };
    // Configuring starts the draws over, so the same settings give the same 200 answers. At rate
    // 0.5 about 100 fills are expected with a spread of about 7, so the bounds of 70 and 130 leave
    // some four spreads either way.
    const auto first = fills();
    EXPECT_EQ(fills(), first);
    const auto count = std::count(first.begin(), first.end(), true);
    EXPECT_GT(count, 70);
    EXPECT_LT(count, 130);
}

TEST_F(AdSdkTest, RewardedAdWatchedToTheEndPaysOnceThenCloses) {
    auto ad = loadedRewarded();
    ad->show();
    ASSERT_NE(closeButton(), nullptr);
    GameObject* root = scene.find(AdOverlay::kObjectName);
    EXPECT_TRUE(root->persistent());
    EXPECT_EQ(root->getComponent<Canvas>()->sortOrder, AdViewBuilder::kOverlaySortOrder);
    seconds(0.1f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "shown");
    EXPECT_NE(events[1].find("\"adUnitId\":\"unit-r\""), std::string::npos) << events[1];
    events.clear();

    // 4.9 s after showing there is no reward and at 5.1 s there is, which places the end of the
    // countdown at about five seconds. The reward comes while the ad is still open; closing it
    // afterwards adds dismissed and no second reward.
    seconds(4.8f);
    EXPECT_TRUE(events.empty());
    seconds(0.2f);
    EXPECT_EQ(events, std::vector<std::string>{"rewarded:1:Reward"});
    EXPECT_TRUE(root->getComponent<AdOverlay>()->finished);

    EXPECT_TRUE(closeButton()->click());
    seconds(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded:1:Reward", "dismissed"}));
    EXPECT_EQ(scene.find(AdOverlay::kObjectName), nullptr);
    EXPECT_FALSE(ad->isLoaded());  // an ad is shown once

    events.clear();
    ad->show();
    seconds(0.1f);
    EXPECT_EQ(events, std::vector<std::string>{"failedToShow:The ad is not loaded"});
}

TEST_F(AdSdkTest, RewardedAdClosedBeforeTheEndGrantsNothing) {
    auto ad = loadedRewarded();
    ad->show();
    seconds(2);
    closeButton()->click();
    seconds(6);
    EXPECT_TRUE(has("dismissed"));
    EXPECT_FALSE(has("rewarded:1:Reward"));
    EXPECT_TRUE(ad->isLoaded());  // cut short, it may be offered again
}

TEST_F(AdSdkTest, CountdownRunsOnRealTimeAndThroughSceneLoads) {
    auto ad = loadedRewarded();
    scene.time().timeScale = 0;
    ad->show();
    seconds(2);
    scene.clear(true);  // a scene load mid-show
    ASSERT_NE(closeButton(), nullptr);
    // 2 s and 3.1 s together barely pass the five-second countdown, so time lost to the zero time
    // scale or to the load would leave the reward missing.
    seconds(3.1f);
    EXPECT_TRUE(has("rewarded:1:Reward"));
}

TEST_F(AdSdkTest, ShowFailsWhenNotLoadedOrWhileAnotherAdIsOnScreen) {
    auto first = loadedRewarded();
    auto second = loadedRewarded();
    auto unloaded = InterstitialAd::create(ads(), "unit-i");
    record(*unloaded);
    unloaded->show();
    // The first ad takes the screen, so the second is refused though it is loaded. The three ads
    // share one log, so the words are looked up without regard to order.
    first->show();
    second->show();
    seconds(0.1f);
    EXPECT_TRUE(has("failedToShow:The ad is not loaded"));
    EXPECT_TRUE(has("failedToShow:Another full-screen ad is on screen"));
    EXPECT_TRUE(second->isLoaded());  // it stays ready for later
    closeButton()->click();
    second->show();  // the screen is free again within the same frame
    EXPECT_TRUE(second->showing());
}

TEST_F(AdSdkTest, ClickingTheAdLeavesAndReturns) {
    auto ad = loadedRewarded();
    ad->show();
    seconds(0.1f);
    events.clear();
    scene.find("AdOverlay/Panel")->getComponent<Button>()->click();
    seconds(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"clicked", "left", "returned"}));
}

TEST_F(AdSdkTest, DestroyedAdsDeliverNothingButAShownInterstitialStaysUntilClosed) {
    auto loading = RewardedAd::create(ads(), "unit-r");
    record(*loading);
    loading->loadAd(AdRequest::empty());
    loading->destroy();
    seconds(1.5f);
    EXPECT_TRUE(events.empty());

    auto inter = InterstitialAd::create(ads(), "unit-i");
    inter->loadAd(AdRequest::empty());
    seconds(1.1f);
    inter->show();
    // Both the destroy and the dropped reference come while the ad is on screen: the overlay has
    // to live without its ad, and the close button still has to remove it.
    inter->destroy();
    inter.reset();
    seconds(4);
    ASSERT_NE(closeButton(), nullptr);
    closeButton()->click();
    seconds(0.1f);
    EXPECT_EQ(scene.find(AdOverlay::kObjectName), nullptr);
}

TEST_F(AdSdkTest, BannerAppearsAtItsPlaceHidesShowsAndGoesWithDestroy) {
    auto banner = BannerView::create(ads(), "unit-b", AdSize::banner(), AdPosition::Top);
    record(*banner);
    banner->loadAd(AdRequest::empty());
    EXPECT_EQ(banner->view(), nullptr);
    seconds(1.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression:null"}));
    ASSERT_NE(banner->view(), nullptr);
    EXPECT_TRUE(banner->visible());
    EXPECT_TRUE(banner->view()->persistent());
    auto* strip = scene.find("AdBanner/Banner")->getComponent<RectTransform>();
    const UiRect r = strip->screenRect();
    EXPECT_NEAR(r.center().x, 960, 0.5f);
    EXPECT_NEAR(r.min.y, 0, 0.5f);                                // flush with the top edge
    // 1080 / 412 is about 2.62 pixels to a point, so the strip should be near 839 pixels wide,
    // give or take 40.
    EXPECT_NEAR(r.max.x - r.min.x, 320 * 1080.0f / 412, 40.0f);  // 320 points wide

    banner->hide();
    EXPECT_FALSE(banner->visible());
    banner->show();
    EXPECT_TRUE(banner->visible());
    events.clear();
    scene.find("AdBanner/Banner")->getComponent<Button>()->click();
    seconds(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"clicked", "left", "returned"}));

    banner->destroy();
    seconds(0.1f);
    EXPECT_EQ(scene.find("AdBanner"), nullptr);
}

TEST_F(AdSdkTest, BannerThatFailsKeepsNoViewAndMayLoadAgain) {
    settings.fill = AdFill::Never;
    ads().configure(settings);
    auto banner = BannerView::create(ads(), "unit-b", AdSize::banner(), AdPosition::Bottom);
    record(*banner);
    banner->hide();  // hidden before it loads: it stays hidden once it does
    banner->loadAd(AdRequest::empty());
    seconds(1.1f);
    EXPECT_EQ(events, std::vector<std::string>{"failedToLoad:No fill"});
    EXPECT_EQ(banner->view(), nullptr);

    settings.fill = AdFill::Always;
    ads().configure(settings);
    // The same banner object loads again once the network fills; the hide made before the failed
    // load still holds, so the view comes up hidden until show is called.
    banner->loadAd(AdRequest::empty());
    seconds(1.1f);
    ASSERT_NE(banner->view(), nullptr);
    EXPECT_FALSE(banner->visible());
    banner->show();
    EXPECT_NEAR(scene.find("AdBanner/Banner")->getComponent<RectTransform>()->screenRect().max.y, 1080, 0.5f);
}

}  // namespace
}  // namespace wg
