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
    // A destroyed ad stays on screen but reports nothing more (an interstitial is destroyed as soon
    // as it is shown).
    overlay.shownAd = shared_from_this();
    std::weak_ptr<AdUnit> weak = weak_from_this();
    auto self = [weak]() -> FullScreenAd* {
        auto s = weak.lock();
        return s && !s->destroyed() ? static_cast<FullScreenAd*>(s.get()) : nullptr;
    };
    overlay.onFinished = [self] {
        if (FullScreenAd* ad = self()) ad->onCompleted();
    };
    overlay.onClosed = [self](bool finished) {
        if (FullScreenAd* ad = self()) ad->closed(finished);
    };
    overlay.onClicked = [self] {
        if (FullScreenAd* ad = self()) ad->postClick();
    };
}

void FullScreenAd::closed(bool finished) {
    // Seen to the end, the ad is used up; cut short, the same ad may be offered again.
    setState(finished ? State::Used : State::Loaded);
    AdSystem* sys = system();
    if (!sys) return;
    // Holds the ad until the event is out: its owner may have let go of it while it was on screen.
    std::shared_ptr<AdUnit> self = shared_from_this();
    sys->post([self] {
        if (!self->destroyed()) static_cast<FullScreenAd&>(*self).dismissed.emit();
    });
}

}  // namespace wg
