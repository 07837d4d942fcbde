// BannerView: a banner strip of a given size at the top or bottom of the screen. It appears when
// its ad loads (unless hidden), hide()/show() toggle it, destroy() removes it. A failed load keeps
// the object: load it again, or destroy it and make a new one.
#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdPosition.h"
#include "engine/ads/AdSize.h"
#include "engine/ads/AdUnit.h"
#include "engine/core/Ref.h"

namespace wg {

class GameObject;

class BannerView : public AdUnit {
public:
    static constexpr const char* kFormat = "banner";

    static std::shared_ptr<BannerView> create(AdSystem& system, std::string adUnitId, AdSize size,
                                              AdPosition position);
    BannerView(AdSystem& system, std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView() override;

    void show();
    void hide();
    // On screen: loaded and not hidden.
    bool visible() const;
    bool hidden() const { return hidden_; }
    void destroy() override;

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // The banner's root object while its ad is loaded (null before, and after destroy).
    GameObject* view() const { return view_.get(); }

protected:
    void onLoaded() override;

private:
    void applyVisibility();
    void removeView();

    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
    bool impressionSent_ = false;
    Ref<GameObject> view_;
};

}  // namespace wg
