/*
 * Supplies the full-screen flow with the interstitial countdown, read from the system's settings
 * at each show, or 0 once the system is gone.
 */
#include "engine/ads/InterstitialAd.h"

#include "engine/ads/AdSystem.h"

namespace wg {

std::shared_ptr<InterstitialAd> InterstitialAd::create(AdSystem& system, std::string adUnitId) {
    return std::make_shared<InterstitialAd>(system, std::move(adUnitId));
}

InterstitialAd::InterstitialAd(AdSystem& system, std::string adUnitId)
    : FullScreenAd(system, std::move(adUnitId), kFormat) {}

float InterstitialAd::countdownSeconds() const {
    AdSystem* sys = system();
    return sys ? sys->settings().interstitialSeconds : 0;
}

}  // namespace wg
