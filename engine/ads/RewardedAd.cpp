/*
 * Adds a reward to the full-screen flow: it is posted when the countdown ends, so it does not wait
 * for the ad to be closed.
 */
#include "engine/ads/RewardedAd.h"

#include "engine/ads/AdSystem.h"

namespace wg {

std::shared_ptr<RewardedAd> RewardedAd::create(AdSystem& system, std::string adUnitId) {
    return std::make_shared<RewardedAd>(system, std::move(adUnitId));
}

RewardedAd::RewardedAd(AdSystem& system, std::string adUnitId) : FullScreenAd(system, std::move(adUnitId), kFormat) {}

float RewardedAd::countdownSeconds() const {
    AdSystem* sys = system();
    return sys ? sys->settings().rewardedSeconds : 0;
}

void RewardedAd::onCompleted() {
    AdSystem* sys = system();
    if (!sys) return;
    // Copied now, so settings changed before delivery do not alter a reward already earned.
    const double amount = sys->settings().rewardAmount;
    const std::string type = sys->settings().rewardType;
    post<RewardedAd>([amount, type](RewardedAd& ad) { ad.rewarded.emit(amount, type); });
}

}  // namespace wg
