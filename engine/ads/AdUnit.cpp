/*
 * Carries an ad from its load request to the answer and queues the events that follow. The answer
 * is drawn at once but held in a timed callback, which sets the state through finishLoad. That
 * callback keeps a weak pointer, so a pending load does not keep the ad alive.
 */
#include "engine/ads/AdUnit.h"

#include <nlohmann/json.hpp>

#include "engine/ads/AdSystem.h"

namespace wg {

AdUnit::AdUnit(AdSystem& system, std::string adUnitId, std::string format)
    : system_(system.lifeline()), adUnitId_(std::move(adUnitId)), format_(std::move(format)) {}

AdSystem* AdUnit::system() const {
    auto s = system_.lock();
    return s ? *s : nullptr;
}

void AdUnit::loadAd(const AdRequest&) {
    AdSystem* sys = system();
    if (!sys || state_ == State::Loading || state_ == State::Loaded || state_ == State::Showing ||
        state_ == State::Destroyed)
        return;
    state_ = State::Loading;
    // An empty unit id is the caller's configuration mistake; the network refuses it like a real one.
    const bool valid = !adUnitId_.empty();
    const bool filled = valid && sys->network().fills();
    std::weak_ptr<AdUnit> weak = weak_from_this();
    const std::string message = valid ? "No fill" : "Invalid ad unit id";
    sys->after(sys->network().latencySeconds(), [weak, filled, message] {
        auto self = weak.lock();
        // An ad destroyed during the latency must stay Destroyed; a late answer would overwrite
        // that state.
        if (!self || self->destroyed() || self->state_ != State::Loading) return;
        self->finishLoad(filled);
        if (!filled) self->post<AdUnit>([message](AdUnit& ad) { ad.failedToLoad.emit(message); });
    });
}

void AdUnit::finishLoad(bool filled) {
    state_ = filled ? State::Loaded : State::Failed;
    if (!filled) return;
    // Queued before onLoaded, so a banner's loaded event precedes the impression onLoaded may
    // post.
    post<AdUnit>([](AdUnit& ad) { ad.loaded.emit(); });
    onLoaded();
}

void AdUnit::destroy() { state_ = State::Destroyed; }

std::string AdUnit::impressionData() const {
    nlohmann::json j{{"adUnitId", adUnitId_}, {"format", format_}, {"network", "stand-in"}};
    return j.dump();
}

void AdUnit::postClick() {
    post<AdUnit>([](AdUnit& ad) {
        ad.clicked.emit();
        ad.leftApplication.emit();
    });
    // A separate post checks for destruction again, so a clicked handler that destroys the ad
    // suppresses this event.
    post<AdUnit>([](AdUnit& ad) { ad.returnedToApplication.emit(); });
}

}  // namespace wg
