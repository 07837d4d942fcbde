#include "engine/ads/FullScreenAd.h"

#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdSystem.h"
#include "engine/ads/AdViewBuilder.h"

namespace wg {

void FullScreenAd::show() {
    AdSystem* sys = system();
    if (!sys || destroyed()) return;
    std::string why;
    if (!isLoaded()) why = "The ad is not loaded";
    else if (sys->overlay()) why = "Another full-screen ad is on screen";
    if (!why.empty()) {
        post<FullScreenAd>([why](FullScreenAd& ad) { ad.failedToShow.emit(why); });
        return;
    }
    setState(State::Showing);
    AdOverlay* overlay = AdViewBuilder::buildFullScreen(sys->scene(), rewardedFormat(), countdownSeconds());
    sys->setOverlay(overlay);
    wire(*overlay);
    const std::string data = impressionData();
    post<FullScreenAd>([data](FullScreenAd& ad) {
        ad.shown.emit();
        ad.impression.emit(std::optional<std::string>(data));
    });
}

void FullScreenAd::wire(AdOverlay& overlay) {
    // The overlay may outlive the ad (an interstitial is destroyed as soon as it is shown).
    std::weak_ptr<AdUnit> weak = weak_from_this();
    auto self = [weak]() -> FullScreenAd* {
        auto s = weak.lock();
        return s && !s->destroyed() ? static_cast<FullScreenAd*>(s.get()) : nullptr;
    };
    overlay.onFinished = [self] {
        if (FullScreenAd* ad = self()) ad->onCompleted();
    };
    overlay.onClosed = [self](bool) {
        if (FullScreenAd* ad = self()) ad->closed();
    };
    overlay.onClicked = [self] {
        if (FullScreenAd* ad = self()) ad->postClick();
    };
}

void FullScreenAd::closed() {
    setState(State::Used);
    post<FullScreenAd>([](FullScreenAd& ad) { ad.dismissed.emit(); });
}

}  // namespace wg
