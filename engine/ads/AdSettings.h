// AdSettings: how the stand-in advertising network behaves and which ad units the game asks for.
// Filled from the command line at start-up; tests set it directly on the AdSystem.
#pragma once

#include <cstdint>
#include <string>

namespace wg {

enum class AdFill { Always = 0, Never = 1, Rate = 2 };

struct AdSettings {
    AdFill fill = AdFill::Always;
    float fillRate = 1;         // chance of a fill per request when fill is Rate (0..1)
    float latencySeconds = 1;   // real time from a load request to its answer
    std::uint64_t seed = 1;     // the network's own random source, apart from the game's

    std::string rewardedAdUnitId = "wavegate-rewarded";
    std::string interstitialAdUnitId = "wavegate-interstitial";
    std::string bannerAdUnitId = "wavegate-banner";

    float rewardedSeconds = 5;      // countdown a rewarded ad must run to earn its reward
    float interstitialSeconds = 3;  // countdown of an interstitial
    double rewardAmount = 1;
    std::string rewardType = "Reward";
};

}  // namespace wg
