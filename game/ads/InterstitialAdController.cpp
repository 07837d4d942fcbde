/*
 * Once a second the controller looks at its ad: with none it requests one, otherwise it copies the
 * ad's ready state into isLoaded. The interstitial pointer is the state all this turns on, since
 * only a null pointer leads the timer to a new request. ShowInterstitial shows a ready ad; the
 * shown and failed-to-load events then drop it, and the next tick asks for another. awake must run
 * before start, which publishes Instance and sets the timer only for the survivor.
 */
#include "game/ads/InterstitialAdController.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "game/ads/AdControllerRules.h"

// Filled in start, while survivor_ is claimed earlier in awake; between the two, Instance is still
// empty for the first controller.
wg::Ref<InterstitialAdController> InterstitialAdController::Instance;
wg::Ref<InterstitialAdController> InterstitialAdController::survivor_;

void InterstitialAdController::awake() { duplicate_ = AdControllerRules::claimOrLeave(*this, survivor_); }

void InterstitialAdController::start() {
    if (duplicate_) return;
    Instance = this;
    invokeRepeating("CheckInterstitial", 1, 1);
}

void InterstitialAdController::onDestroy() {
    // A duplicate is destroyed too, and must not clear the Instance that belongs to the survivor.
    if (Instance.get() == this) Instance.reset();
    dropInterstitial();
}

void InterstitialAdController::CheckInterstitial() {
    if (!interstitial) {
        RequestInterstitial();
        wg::Log::info("requestINTERSTITIAL");
    } else {
        // A copy that may be up to a second old, and a tick that requests an ad leaves it
        // unchanged. ShowInterstitial asks the ad itself instead.
        isLoaded = interstitial->isLoaded();
    }
}

void InterstitialAdController::RequestInterstitial() {
    wg::AdSystem& ads = AdControllerRules::ads(*this);
    interstitial = wg::InterstitialAd::create(ads, ads.settings().interstitialAdUnitId);
    interstitial->loadAd(wg::AdRequest::empty());
    wg::Ref<InterstitialAdController> self(this);
    // Wraps a handler so that it looks the controller up again at each event; capturing a bare
    // this would dangle if an event came after the controller was destroyed.
    auto to = [self](auto member) {
        return [self, member](auto&&... args) {
            if (InterstitialAdController* c = self.get()) (c->*member)(args...);
        };
    };
    wg::InterstitialAd& ad = *interstitial;
    ad.loaded.subscribe(to(&InterstitialAdController::HandleInterstitialLoaded));
    ad.failedToLoad.subscribe(to(&InterstitialAdController::HandleInterstitialFailedToLoad));
    ad.returnedToApplication.subscribe(to(&InterstitialAdController::HandleReturnedToApplication));
    ad.leftApplication.subscribe(to(&InterstitialAdController::HandleLeftApplication));
    ad.clicked.subscribe(to(&InterstitialAdController::HandleAdClicked));
    ad.shown.subscribe(to(&InterstitialAdController::HandleInterstitialShown));
    ad.dismissed.subscribe(to(&InterstitialAdController::HandleInterstitialDismissed));
    ad.impression.subscribe(to(&InterstitialAdController::HandleImpression));
    ad.failedToShow.subscribe(to(&InterstitialAdController::HandleInterstitialFailedToShow));
}

void InterstitialAdController::ShowInterstitial() {
    // Having no ad at all is passed over silently; an ad still loading gets a log line. Neither
    // case queues a show for later.
    if (!interstitial) return;
    if (interstitial->isLoaded()) interstitial->show();
    else wg::Log::info("Interstitial is not ready yet");
}

void InterstitialAdController::dropInterstitial() {
    if (interstitial) interstitial->destroy();
    interstitial.reset();
}

void InterstitialAdController::HandleInterstitialLoaded() { wg::Log::info("HandleInterstitialLoaded event received"); }

void InterstitialAdController::HandleInterstitialFailedToLoad(const std::string& message) {
    wg::Log::info("HandleInterstitialFailedToLoad event received with message: " + message);
    // Clearing the pointer is what causes a retry: the next tick finds none and requests again, so
    // repeated failures lead to repeated requests at the timer's pace.
    dropInterstitial();
}

void InterstitialAdController::HandleReturnedToApplication() {
    wg::Log::info("HandleReturnedToApplication event received");
}
void InterstitialAdController::HandleLeftApplication() { wg::Log::info("HandleLeftApplication event received"); }
void InterstitialAdController::HandleAdClicked() { wg::Log::info("HandleAdClicked event received"); }

void InterstitialAdController::HandleInterstitialShown() {
    wg::Log::info("HandleInterstitialShown event received");
    // Each interstitial is shown once; the next check loads a fresh one.
    dropInterstitial();
}

// Must not drop the ad: the one dismissed was let go when it was shown, and the pointer may by now
// hold the next one, already loading.
void InterstitialAdController::HandleInterstitialDismissed() {
    wg::Log::info("HandleInterstitialDismissed event received");
}

void InterstitialAdController::HandleImpression(const std::optional<std::string>& data) {
    wg::Log::info(AdControllerRules::impressionLine(data));
}

// The ad is kept, so the timer requests no other and the next ShowInterstitial tries this one
// again if it still reports itself loaded.
void InterstitialAdController::HandleInterstitialFailedToShow(const std::string& message) {
    wg::Log::info("HandleInterstitialFailedToShow event received with message: " + message);
}

// CheckInterstitial is also named as a string in start; the two spellings have to agree.
WG_REGISTER(InterstitialAdController) {
    type.field("isLoaded", &InterstitialAdController::isLoaded)
        .method("ShowInterstitial", &InterstitialAdController::ShowInterstitial)
        .method("CheckInterstitial", &InterstitialAdController::CheckInterstitial)
        .method("RequestInterstitial", &InterstitialAdController::RequestInterstitial)
        .method("HandleInterstitialLoaded", &InterstitialAdController::HandleInterstitialLoaded)
        .method("HandleInterstitialFailedToLoad", &InterstitialAdController::HandleInterstitialFailedToLoad)
        .method("HandleReturnedToApplication", &InterstitialAdController::HandleReturnedToApplication)
        .method("HandleLeftApplication", &InterstitialAdController::HandleLeftApplication)
        .method("HandleAdClicked", &InterstitialAdController::HandleAdClicked)
        .method("HandleInterstitialShown", &InterstitialAdController::HandleInterstitialShown)
        .method("HandleInterstitialDismissed", &InterstitialAdController::HandleInterstitialDismissed)
        .method("HandleInterstitialFailedToShow", &InterstitialAdController::HandleInterstitialFailedToShow);
}
