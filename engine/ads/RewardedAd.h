// RewardedAd: a full-screen ad that pays a reward when its countdown runs to the end. The rewarded
// event is the only grant: closing the ad before the end gives nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/ads/FullScreenAd.h"

namespace wg {

class RewardedAd : public FullScreenAd {
public:
    static constexpr const char* kFormat = "rewarded";

    static std::shared_ptr<RewardedAd> create(AdSystem& system, std::string adUnitId);
    RewardedAd(AdSystem& system, std::string adUnitId);

    AdEvent<double, const std::string&> rewarded;  // amount, type

protected:
    bool rewardedFormat() const override { return true; }
    float countdownSeconds() const override;
    void onCompleted() override;
};

}  // namespace wg
