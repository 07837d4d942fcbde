/*
 * A one-second timer drives the banner: each tick renews it when due, hides or shows it by the
 * active scene, and requests one if there is none. awake settles whether this controller is the
 * survivor, and start, which needs that answer, sets the timer only for the survivor. Ad events
 * come back through the handlers subscribed in RequestBanner; of these only HandleAdLoaded touches
 * the banner, the others just log.
 */
#include "game/ads/BannerAdController.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdControllerRules.h"

wg::Ref<BannerAdController> BannerAdController::survivor_;

void BannerAdController::awake() { duplicate_ = AdControllerRules::claimOrLeave(*this, survivor_); }

void BannerAdController::start() {
    // A duplicate has already asked for its own removal in awake; a timer here would make it
    // request a second banner.
    if (duplicate_) return;
    invokeRepeating("HideOrShowBanner", 1, 1);
}

void BannerAdController::onDestroy() { dropBanner(); }

// Does nothing without a banner, so it also suits a duplicate's onDestroy, which never requested
// one.
void BannerAdController::dropBanner() {
    if (banner) banner->destroy();
    banner.reset();
}

void BannerAdController::HideOrShowBanner() {
    timerCall += 1;
    // Without a banner the count keeps rising, so the renewal waits for the first tick that has one.
    if (timerCall >= kRenewTicks && banner) {
        // The tick that brings the count to 100 drops the old banner and sets the count to 0; the
        // check at the end of that same tick then requests the replacement.
        dropBanner();
        timerCall = 0;
    }
    const int b = scene().system<wg::SceneManager>().activeBuildIndex();
    // Both ends count as levels: index 0 hides the banner, 1 and 15 show it, 16 hides it.
    if (b < kFirstLevelIndex || b > kLastLevelIndex) {
        hideBanner = true;
        if (banner) banner->hide();
    } else {
        hideBanner = false;
        if (banner) banner->show();
    }
    if (!banner) {
        RequestBanner();
        wg::Log::info("REquestBANNER");
    }
}

void BannerAdController::RequestBanner() {
    wg::AdSystem& ads = AdControllerRules::ads(*this);
    banner = wg::BannerView::create(ads, ads.settings().bannerAdUnitId, wg::AdSize::banner(), wg::AdPosition::Top);
    banner->loadAd(wg::AdRequest::empty());
    wg::Ref<BannerAdController> self(this);
    // Turns a member function into a callback that passes on whatever arguments the event carries,
    // none for loaded or a message for failedToLoad, and does nothing once the controller is gone.
    auto to = [self](auto member) {
        return [self, member](auto&&... args) {
            if (BannerAdController* c = self.get()) (c->*member)(args...);
        };
    };
    wg::BannerView& ad = *banner;
    ad.loaded.subscribe(to(&BannerAdController::HandleAdLoaded));
    ad.failedToLoad.subscribe(to(&BannerAdController::HandleAdFailedToLoad));
    ad.returnedToApplication.subscribe(to(&BannerAdController::HandleReturnedToApplication));
    ad.leftApplication.subscribe(to(&BannerAdController::HandleLeftApplication));
    ad.clicked.subscribe(to(&BannerAdController::HandleAdClicked));
    ad.impression.subscribe(to(&BannerAdController::HandleImpression));
}

void BannerAdController::HandleAdLoaded() {
    wg::Log::info("HandleAdLoaded event received");
    // Shown even outside levels; the next tick hides it there again.
    if (banner) banner->show();
}

void BannerAdController::HandleAdFailedToLoad(const std::string& message) {
    // The banner object stays; the 100 s renewal replaces it.
    wg::Log::info("HandleAdFailedToLoad event received with message: " + message);
}

void BannerAdController::HandleLeftApplication() { wg::Log::info("HandleLeftApplication event received"); }
void BannerAdController::HandleReturnedToApplication() { wg::Log::info("HandleReturnedToApplication event received"); }
void BannerAdController::HandleAdClicked() { wg::Log::info("HandleAdClicked event received"); }

void BannerAdController::HandleImpression(const std::optional<std::string>& data) {
    wg::Log::info(AdControllerRules::impressionLine(data));
}

// These names are plain strings the compiler cannot check against other uses. start names
// HideOrShowBanner as a string too, so rename both together.
WG_REGISTER(BannerAdController) {
    type.field("hideBanner", &BannerAdController::hideBanner)
        .field("timerCall", &BannerAdController::timerCall)
        .method("HideOrShowBanner", &BannerAdController::HideOrShowBanner)
        .method("RequestBanner", &BannerAdController::RequestBanner)
        .method("HandleAdLoaded", &BannerAdController::HandleAdLoaded)
        .method("HandleAdFailedToLoad", &BannerAdController::HandleAdFailedToLoad)
        .method("HandleLeftApplication", &BannerAdController::HandleLeftApplication)
        .method("HandleReturnedToApplication", &BannerAdController::HandleReturnedToApplication)
        .method("HandleAdClicked", &BannerAdController::HandleAdClicked);
}
