// AdViewBuilder: builds the stand-in ads' screens in code — the full-screen overlay and the banner
// strip — each as its own persistent root with a canvas above the game's interface.
#pragma once

#include "engine/ads/AdPosition.h"
#include "engine/ads/AdSize.h"

namespace wg {

class AdOverlay;
class Button;
class GameObject;
class Scene;

class AdViewBuilder {
public:
    static constexpr int kOverlaySortOrder = 1000;
    static constexpr int kBannerSortOrder = 900;
    static constexpr const char* kBannerObjectName = "AdBanner";

    // "AdOverlay" with Panel, Title, Countdown and Close (the close Button; its label is Close/Label).
    static AdOverlay* buildFullScreen(Scene& scene, bool rewarded, float seconds);
    // "AdBanner" whose child "Banner" (a Button) is the banner strip.
    static GameObject* buildBanner(Scene& scene, AdSize size, AdPosition position);

private:
    static GameObject* canvasRoot(Scene& scene, const char* name, int sortOrder);
    static GameObject* stretched(Scene& scene, const char* name, GameObject* parent);
    static GameObject* placed(Scene& scene, const char* name, GameObject* parent, float anchorX, float anchorY,
                              float width, float height, float x, float y);
};

}  // namespace wg
