// InterstitialAd: a full-screen ad shown between scenes; it can be closed at any time.
#pragma once

#include <memory>
#include <string>

#include "engine/ads/FullScreenAd.h"

namespace wg {

class InterstitialAd : public FullScreenAd {
public:
    static constexpr const char* kFormat = "interstitial";

    static std::shared_ptr<InterstitialAd> create(AdSystem& system, std::string adUnitId);
    InterstitialAd(AdSystem& system, std::string adUnitId);

protected:
    float countdownSeconds() const override;
};

}  // namespace wg
