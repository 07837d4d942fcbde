/*
 * Assembles the overlay and the banner from scene objects, each under a persistent canvas root.
 * Children either fill their parent or sit at an anchor point, which the stretched and placed
 * helpers set up. The builders return objects that still lack their link to an ad: FullScreenAd
 * sets the overlay's callbacks, and BannerView adds the strip's click listener.
 */
#include "engine/ads/AdViewBuilder.h"

#include "engine/ads/AdOverlay.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace wg {
namespace {

// The banner canvas is laid out in points of a typical landscape phone, so AdSize reads as such.
constexpr Vec2 kPointResolution{732, 412};

Text* addText(GameObject* o, const char* text, float size, Color color) {
    Text* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    return t;
}

}  // namespace

GameObject* AdViewBuilder::canvasRoot(Scene& scene, const char* name, int sortOrder) {
    GameObject* root = scene.createObject(name);
    root->setPersistent(true);
    root->addComponent<Canvas>()->sortOrder = sortOrder;
    root->addComponent<RectTransform>();
    return root;
}

// Anchors on opposite corners with a zero sizeDelta make the object take exactly its parent's
// area.
GameObject* AdViewBuilder::stretched(Scene& scene, const char* name, GameObject* parent) {
    GameObject* o = scene.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = Vec2(0, 0);
    rt->anchorMax = Vec2(1, 1);
    rt->sizeDelta = Vec2(0, 0);
    return o;
}

// Anchor and pivot are the same point, so x and y are offsets from the matching corner, edge or
// centre. Close, at anchor (1, 1) with offset (-40, -40), has its top right corner 40 units in
// from the root's top right.
GameObject* AdViewBuilder::placed(Scene& scene, const char* name, GameObject* parent, float anchorX, float anchorY,
                                  float width, float height, float x, float y) {
    GameObject* o = scene.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = Vec2(anchorX, anchorY);
    rt->pivot = Vec2(anchorX, anchorY);
    rt->sizeDelta = Vec2(width, height);
    rt->anchoredPosition = Vec2(x, y);
    return o;
}

AdOverlay* AdViewBuilder::buildFullScreen(Scene& scene, bool rewarded, float seconds) {
    GameObject* root = canvasRoot(scene, AdOverlay::kObjectName, kOverlaySortOrder);
    auto* overlay = root->addComponent<AdOverlay>();
    overlay->rewarded = rewarded;
    overlay->secondsLeft = seconds;

    // The panel catches every press, so nothing of the game underneath reacts during the ad; it is
    // opaque, so nothing of it (a result panel, its buttons) shows through behind the countdown.
    GameObject* panel = stretched(scene, "Panel", root);
    panel->addComponent<Image>()->color = Color{0.04f, 0.05f, 0.08f, 1};
    // The listeners capture this handle instead of the raw pointer, so a press that arrives after
    // the overlay is destroyed does nothing.
    Ref<AdOverlay> ref(overlay);
    panel->addComponent<Button>()->addListener([ref] {
        if (AdOverlay* o = ref.get()) o->ClickAd();
    });

    addText(placed(scene, "Title", root, 0.5f, 0.5f, 1400, 140, 0, 90), rewarded ? "Rewarded ad" : "Advertisement", 84,
            Color::white());
    overlay->countdownText =
        addText(placed(scene, "Countdown", root, 0.5f, 0.5f, 1400, 100, 0, -60), "", 56, Color{0.8f, 0.85f, 1, 1});

    GameObject* close = placed(scene, "Close", root, 1, 1, 240, 110, -40, -40);
    close->addComponent<Image>()->color = Color{0.25f, 0.27f, 0.32f, 1};
    close->addComponent<Button>()->addListener([ref] {
        if (AdOverlay* o = ref.get()) o->Close();
    });
    overlay->closeText = addText(stretched(scene, "Label", close), "", 48, Color::white());
    // Has to follow the assignment of both texts, since refreshTexts skips a text that is not set.
    // Both were created empty and would stay blank until the first update; a rewarded ad of 5
    // seconds now starts with "Reward in 5 s".
    overlay->refreshTexts();
    return overlay;
}

GameObject* AdViewBuilder::buildBanner(Scene& scene, AdSize size, AdPosition position) {
    GameObject* root = canvasRoot(scene, kBannerObjectName, kBannerSortOrder);
    root->getComponent<Canvas>()->referenceResolution = kPointResolution;
    const bool top = position == AdPosition::Top;
    // The vertical anchor doubles as the pivot: at 1 the strip hangs from the top edge, at 0 it
    // stands on the bottom edge.
    GameObject* strip = placed(scene, "Banner", root, 0.5f, top ? 1.0f : 0.0f, static_cast<float>(size.width),
                               static_cast<float>(size.height), 0, 0);
    strip->addComponent<Image>()->color = Color{0.93f, 0.93f, 0.9f, 1};
    // BannerView looks for this button among the root's direct children, so the strip must stay
    // one level below the root.
    strip->addComponent<Button>();
    addText(stretched(scene, "Label", strip), "Test ad banner", 16, Color{0.2f, 0.2f, 0.25f, 1});
    return root;
}

}  // namespace wg
