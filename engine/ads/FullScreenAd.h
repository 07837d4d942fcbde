// FullScreenAd: an ad that takes the whole screen when shown (rewarded ads and interstitials).
// show() puts up the AdOverlay. An ad watched to the end is used up; one closed before its
// countdown ends is loaded again and may be shown again. Events: shown and impression when it
// appears, dismissed when the user closes it, failedToShow when show() finds it not loaded or
// another full-screen ad on screen.
#pragma once

#include "engine/ads/AdUnit.h"

namespace wg {

class AdOverlay;

class FullScreenAd : public AdUnit {
public:
    using AdUnit::AdUnit;

    void show();
    bool showing() const { return state() == State::Showing; }

    AdEvent<> shown;
    AdEvent<> dismissed;
    AdEvent<const std::string&> failedToShow;  // why

protected:
    virtual bool rewardedFormat() const { return false; }
    virtual float countdownSeconds() const = 0;
    // The countdown ran to its end while the ad was on screen.
    virtual void onCompleted() {}

private:
    void wire(AdOverlay& overlay);
    void closed(bool finished);
};

}  // namespace wg
