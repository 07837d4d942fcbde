/*
 * Turns the ad settings into a yes or no per request; only Rate draws a random value, so Always
 * and Never leave the sequence untouched.
 */
#include "engine/ads/AdNetwork.h"

#include <algorithm>

namespace wg {

void AdNetwork::configure(const AdSettings& settings) {
    fill_ = settings.fill;
    rate_ = std::clamp(settings.fillRate, 0.0f, 1.0f);
    latency_ = std::max(0.0f, settings.latencySeconds);
    random_.reseed(settings.seed);
}

bool AdNetwork::fills() {
    switch (fill_) {
        case AdFill::Always: return true;
        case AdFill::Never: return false;
        case AdFill::Rate: return random_.value() < rate_;
    }
    return false;
}

}  // namespace wg
