#include "engine/ads/AdSystem.h"

#include <algorithm>
#include <utility>

#include "engine/ads/AdOverlay.h"
#include "engine/scene/Scene.h"

namespace wg {

AdSystem::AdSystem(Scene& scene)
    : scene_(scene), network_(settings_), self_(std::make_shared<AdSystem*>(this)) {}

void AdSystem::configure(const AdSettings& settings) {
    settings_ = settings;
    network_.configure(settings_);
}

AdOverlay* AdSystem::overlay() const { return Ref<AdOverlay>::fromId(overlay_).get(); }

void AdSystem::setOverlay(AdOverlay* overlay) { overlay_ = Ref<AdOverlay>(overlay).id(); }

void AdSystem::post(std::function<void()> fn) { queue_.push_back(std::move(fn)); }

void AdSystem::after(float seconds, std::function<void()> fn) {
    timed_.push_back({clock_ + (seconds > 0 ? seconds : 0), std::move(fn)});
}

void AdSystem::animate(Scene& scene, float) {
    clock_ += scene.time().unscaledDeltaTime;
    runDue();
    deliver();
}

void AdSystem::runDue() {
    // Answers come out in the order they fall due; ties keep request order.
    std::vector<Timed> due, waiting;
    for (auto& t : timed_) (t.at <= clock_ + 1e-9 ? due : waiting).push_back(std::move(t));
    timed_ = std::move(waiting);
    std::stable_sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) { return a.at < b.at; });
    for (auto& t : due) t.fn();
}

void AdSystem::deliver() {
    // Events posted by handlers wait for the next frame, so one delivery always ends.
    auto batch = std::move(queue_);
    queue_.clear();
    for (auto& fn : batch) fn();
}

}  // namespace wg
