/*
 * A one-second timer runs CheckLoad, which needs a level first, then an ad, and then polls the ad
 * until it is ready and turns on the level's ad buttons. ShowRewardedAd shows a ready ad, and
 * HandleRewarded calls the GameController method that rewardCount selects before letting the ad
 * go. Nothing in this code sets rewardCount, so whoever offers the reward must set it before
 * showing the ad. awake must run before start, which publishes Instance and sets the timer only
 * for the survivor.
 */
#include "game/ads/RewardedAdController.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/TypeBuilder.h"
#include "game/ads/AdControllerRules.h"
#include "game/level/GameController.h"

wg::Ref<RewardedAdController> RewardedAdController::Instance;
wg::Ref<RewardedAdController> RewardedAdController::survivor_;

void RewardedAdController::awake() { duplicate_ = AdControllerRules::claimOrLeave(*this, survivor_); }

void RewardedAdController::start() {
    // Without this a duplicate would replace the survivor in Instance and run a second timer.
    if (duplicate_) return;
    Instance = this;
    invokeRepeating("CheckLoad", 1, 1);
}

void RewardedAdController::onDestroy() {
    // Compared first because a duplicate's destruction must leave the survivor's Instance in
    // place.
    if (Instance.get() == this) Instance.reset();
    if (rewardedAd) rewardedAd->destroy();
    rewardedAd.reset();
}

void RewardedAdController::CheckLoad() {
    if (!gc) {
        // No level yet, or the one found was unloaded: only look for the next one this tick.
        gc = scene().findComponentWithTag<GameController>("GameController");
        // Each tick takes one step: with a level present, the first finds it, the second requests
        // the ad, and the third is the earliest that can see it loaded.
        return;
    }
    if (!rewardedAd) {
        RequestRewardedAd();
        wg::Log::info("RequestREWARDED");
    } else if (rewardedAd->isLoaded()) {
        isLoaded = true;
        // Repeated on every tick while the ad is ready, not just when it becomes ready, so a level
        // found later with the same ad still gets its buttons enabled.
        gc->SetAdBtnInteractable(1);
    } else {
        isLoaded = false;
    }
}

void RewardedAdController::RequestRewardedAd() {
    wg::AdSystem& ads = AdControllerRules::ads(*this);
    rewardedAd = wg::RewardedAd::create(ads, ads.settings().rewardedAdUnitId);
    rewardedAd->loadAd(wg::AdRequest::empty());
    // Handlers hold the controller by Ref: an ad may deliver after its controller is gone.
    wg::Ref<RewardedAdController> self(this);
    // One wrapper serves events with different arguments: rewarded passes an amount and a type,
    // shown passes nothing. An event that arrives after the controller is gone is ignored.
    auto to = [self](auto member) {
        return [self, member](auto&&... args) {
            if (RewardedAdController* c = self.get()) (c->*member)(args...);
        };
    };
    wg::RewardedAd& ad = *rewardedAd;
    ad.loaded.subscribe(to(&RewardedAdController::HandleRewardedAdLoaded));
    ad.failedToLoad.subscribe(to(&RewardedAdController::HandleRewardedAdFailedToLoad));
    ad.returnedToApplication.subscribe(to(&RewardedAdController::HandleReturnedToApplication));
    ad.leftApplication.subscribe(to(&RewardedAdController::HandleLeftApplication));
    ad.clicked.subscribe(to(&RewardedAdController::HandleAdClicked));
    ad.shown.subscribe(to(&RewardedAdController::HandleRewardedAdShown));
    ad.dismissed.subscribe(to(&RewardedAdController::HandleRewardedAdDismissed));
    ad.impression.subscribe(to(&RewardedAdController::HandleImpression));
    ad.rewarded.subscribe(to(&RewardedAdController::HandleRewarded));
    ad.failedToShow.subscribe(to(&RewardedAdController::HandleRewardedAdFailedToShow));
}

void RewardedAdController::ShowRewardedAd() {
    if (!rewardedAd) return;
    // Asks the ad directly, as isLoaded is refreshed only by the timer and may lag behind.
    if (rewardedAd->isLoaded()) rewardedAd->show();
    else wg::Log::info("Rewarded Ad is not ready yet");
}

// Empty because CheckLoad finds out by polling; the buttons come on at the next tick rather than
// at the event.
void RewardedAdController::HandleRewardedAdLoaded() {}

void RewardedAdController::HandleRewardedAdFailedToLoad(const std::string& message) {
    wg::Log::info("HandleRewardedAdFailedToLoad event received with message: " + message);
    // With the pointer cleared, the next CheckLoad that has a level requests a new ad, which makes
    // this the retry path after a failed load.
    if (rewardedAd) rewardedAd->destroy();
    rewardedAd.reset();
}

void RewardedAdController::HandleReturnedToApplication() { wg::Log::info("HandleReturnedToApplication event received"); }
void RewardedAdController::HandleLeftApplication() { wg::Log::info("HandleLeftApplication event received"); }
void RewardedAdController::HandleAdClicked() { wg::Log::info("HandleAdClicked event received"); }
void RewardedAdController::HandleRewardedAdShown() { wg::Log::info("HandleRewardedAdShown event received"); }
void RewardedAdController::HandleRewardedAdDismissed() { wg::Log::info("HandleRewardedAdDismissed event received"); }

void RewardedAdController::HandleImpression(const std::optional<std::string>& data) {
    wg::Log::info(AdControllerRules::impressionLine(data));
}

void RewardedAdController::HandleRewarded(double amount, const std::string& type) {
    wg::Log::info("HandleRewarded event received: amout = " + wg::formatNumber(amount) + ", type = " + type);
    // The level may have been unloaded while the ad played; then no reward is given, but the ad is
    // still let go below.
    if (GameController* level = gc.get()) {
        // Other values, such as the initial 0, grant nothing. rewardCount is not reset afterwards,
        // so an offer that fails to set its own value would repeat the previous reward.
        if (rewardCount == 3) level->X2RewardGasRew();
        else if (rewardCount == 2) level->ContinueGameAdPortalRew();
        else if (rewardCount == 1) level->ContinueGameAdPlayerRew();
    }
    // Dropped, not destroyed: the ad on screen finishes by itself; the next check loads a new one.
    rewardedAd.reset();
}

// Only logs: the ad and rewardCount stay as they were, so CheckLoad goes on polling the same ad.
void RewardedAdController::HandleRewardedAdFailedToShow(const std::string& message) {
    wg::Log::info("HandleRewardedAdFailedToShow event received with message: " + message);
}

// start refers to CheckLoad by this string, so a rename has to change both places.
WG_REGISTER(RewardedAdController) {
    type.field("rewardCount", &RewardedAdController::rewardCount)
        .field("gc", &RewardedAdController::gc)
        .field("isLoaded", &RewardedAdController::isLoaded)
        .method("ShowRewardedAd", &RewardedAdController::ShowRewardedAd)
        .method("CheckLoad", &RewardedAdController::CheckLoad)
        .method("RequestRewardedAd", &RewardedAdController::RequestRewardedAd)
        .method("HandleRewardedAdLoaded", &RewardedAdController::HandleRewardedAdLoaded)
        .method("HandleRewardedAdFailedToLoad", &RewardedAdController::HandleRewardedAdFailedToLoad)
        .method("HandleReturnedToApplication", &RewardedAdController::HandleReturnedToApplication)
        .method("HandleLeftApplication", &RewardedAdController::HandleLeftApplication)
        .method("HandleAdClicked", &RewardedAdController::HandleAdClicked)
        .method("HandleRewardedAdShown", &RewardedAdController::HandleRewardedAdShown)
        .method("HandleRewardedAdDismissed", &RewardedAdController::HandleRewardedAdDismissed)
        .method("HandleRewardedAdFailedToShow", &RewardedAdController::HandleRewardedAdFailedToShow);
}
