// AdNetwork: the simulated network behind the stand-in SDK. Decides whether a request fills, from
// the settings and its own seeded random source, so a run with the same seed gets the same ads.
#pragma once

#include "engine/ads/AdSettings.h"
#include "engine/core/Random.h"

namespace wg {

class AdNetwork {
public:
    explicit AdNetwork(const AdSettings& settings) { configure(settings); }

    void configure(const AdSettings& settings);
    // Draws the answer to one request.
    bool fills();
    float latencySeconds() const { return latency_; }

private:
    AdFill fill_ = AdFill::Always;
    float rate_ = 1;
    float latency_ = 1;
    Random random_;
};

}  // namespace wg
