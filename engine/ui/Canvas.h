// Canvas: the root of a user interface. Lays its RectTransforms out in reference units
// (1920 × 1080 by default) and scales them to the screen, blending between matching the width
// (match 0) and the height (match 1) the way phone layouts expect, but never leaving fewer units
// across than the reference width: narrower screens fit the width. Higher sortOrder draws on top.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace wg {

class RectTransform;

class Canvas final : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Screen pixels per reference unit at the given (or current) screen size.
    float scaleFactor(int screenWidth, int screenHeight) const;
    float scaleFactor() const;
    // The whole canvas in canvas units: (0,0) to screen size / scale.
    UiRect area() const;
    // Conversions between canvas units (y up) and screen pixels (y down) at the current screen size.
    Vec2 canvasToScreen(Vec2 p) const;
    Vec2 screenToCanvas(Vec2 p) const;
    UiRect canvasToScreen(const UiRect& r) const;

    // Every active RectTransform under every enabled canvas of the scene, in drawing order
    // (canvases by sortOrder, then depth first): later entries are drawn over earlier ones.
    static std::vector<RectTransform*> drawOrder(const Scene& scene);
};

}  // namespace wg
