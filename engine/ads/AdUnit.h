// AdUnit: what every stand-in ad has in common — its ad unit id, the load through the simulated
// network, the loaded query, destroy, and the events all formats share. Ads are owned through
// std::shared_ptr (create them with the format's `create`); a destroyed ad, or one whose AdSystem
// is gone, ignores calls and delivers no more events.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdRequest.h"

namespace wg {

class AdSystem;

class AdUnit : public std::enable_shared_from_this<AdUnit> {
public:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Used, Destroyed };

    AdUnit(AdSystem& system, std::string adUnitId, std::string format);
    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    // Asks the network for an ad; the answer (loaded / failedToLoad) comes after the latency.
    // Ignored while a load is running, once loaded or after destroy.
    void loadAd(const AdRequest& request);
    bool isLoaded() const { return state_ == State::Loaded; }
    // Releases the ad: no further events. A full-screen ad already on screen stays until closed,
    // as the network's own screen would.
    virtual void destroy();

    State state() const { return state_; }
    bool destroyed() const { return state_ == State::Destroyed; }
    const std::string& adUnitId() const { return adUnitId_; }
    const std::string& format() const { return format_; }

    AdEvent<> loaded;
    AdEvent<const std::string&> failedToLoad;  // the network's message
    AdEvent<> returnedToApplication;
    AdEvent<> leftApplication;
    AdEvent<> clicked;
    AdEvent<const std::optional<std::string>&> impression;  // raw data, when the network gives any

protected:
    // Queues `emitFn(*this)` for delivery unless the ad is destroyed by then.
    template <class Self, class Fn>
    void post(Fn emitFn);
    AdSystem* system() const;
    void setState(State s) { state_ = s; }
    // The raw impression record: a small JSON object naming the unit and the format.
    std::string impressionData() const;
    // A click on the ad: the user leaves for the advertiser and comes back.
    void postClick();
    virtual void onLoaded() {}

private:
    void finishLoad(bool filled);

    std::weak_ptr<AdSystem*> system_;
    std::string adUnitId_;
    std::string format_;
    State state_ = State::Idle;
};

}  // namespace wg

#include "engine/ads/AdSystem.h"

namespace wg {

template <class Self, class Fn>
void AdUnit::post(Fn emitFn) {
    AdSystem* sys = system();
    if (!sys) return;
    std::weak_ptr<AdUnit> weak = weak_from_this();
    sys->post([weak, emitFn] {
        auto self = weak.lock();
        if (self && !self->destroyed()) emitFn(static_cast<Self&>(*self));
    });
}

}  // namespace wg
