/*
 * Ties a banner's load state to a strip in the scene. A successful load builds the strip, hooks
 * its button to postClick and applies the hidden flag. Both destroy() and the destructor take the
 * strip down through removeView.
 */
#include "engine/ads/BannerView.h"

#include "engine/ads/AdSystem.h"
#include "engine/ads/AdViewBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace wg {

std::shared_ptr<BannerView> BannerView::create(AdSystem& system, std::string adUnitId, AdSize size,
                                               AdPosition position) {
    return std::make_shared<BannerView>(system, std::move(adUnitId), size, position);
}

BannerView::BannerView(AdSystem& system, std::string adUnitId, AdSize size, AdPosition position)
    : AdUnit(system, std::move(adUnitId), kFormat), size_(size), position_(position) {}

BannerView::~BannerView() { removeView(); }

void BannerView::onLoaded() {
    AdSystem* sys = system();
    if (!sys) return;
    removeView();
    GameObject* root = AdViewBuilder::buildBanner(sys->scene(), size_, position_);
    view_ = root;
    // Weak, so the strip in the scene does not keep its own banner alive.
    std::weak_ptr<AdUnit> weak = weak_from_this();
    for (GameObject* child : root->transform().children())
        if (Button* strip = child->getComponent<Button>())
            strip->addListener([weak] {
                auto self = weak.lock();
                if (self && !self->destroyed()) static_cast<BannerView*>(self.get())->postClick();
            });
    impressionSent_ = false;
    applyVisibility();
}

void BannerView::show() {
    if (destroyed()) return;
    hidden_ = false;
    applyVisibility();
}

void BannerView::hide() {
    if (destroyed()) return;
    // Recorded even when there is no strip yet: a banner hidden while loading is built inactive
    // and sends no impression until show().
    hidden_ = true;
    applyVisibility();
}

bool BannerView::visible() const {
    const GameObject* v = view_.get();
    return v && v->activeSelf();
}

void BannerView::applyVisibility() {
    GameObject* v = view_.get();
    if (!v) return;
    v->setActive(!hidden_);
    // The network counts an impression the first time a loaded banner is actually seen.
    if (!hidden_ && !impressionSent_) {
        // Set when the event is queued, not when it is delivered; otherwise hide() and show()
        // within one frame would queue a second impression.
        impressionSent_ = true;
        post<BannerView>([](BannerView& ad) { ad.impression.emit(std::nullopt); });
    }
}

void BannerView::destroy() {
    removeView();
    AdUnit::destroy();
}

void BannerView::removeView() {
    GameObject* v = view_.get();
    // Cleared before the early return, so a second call, such as the destructor after destroy(),
    // finds nothing to remove.
    view_.reset();
    if (!v) return;
    // A banner outliving its scene (the system is gone) has nothing left to remove.
    if (system()) v->scene().destroy(v);
}

}  // namespace wg
