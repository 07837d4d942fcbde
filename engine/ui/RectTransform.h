// RectTransform: a UI element's rectangle, placed in its parent's rectangle (or its canvas) by
// anchors (fractions of the parent, y up), a pivot (fraction of its own size), a size added to the
// anchored span, and an offset of the pivot from the anchors' reference point, all in canvas units.
// The object's local scale scales the rectangle about its pivot.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace wg {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};

    // The rectangle in canvas units (y up). An object carrying the Canvas covers the whole canvas.
    UiRect canvasRect() const;
    // The rectangle in screen pixels (y down); without a canvas, canvas units are pixels.
    UiRect screenRect() const;
    Canvas* canvas() const;
    bool containsScreenPoint(Vec2 screen) const { return screenRect().contains(screen); }

    // Convenience for code-built layouts: fixed anchors at one point.
    void place(Vec2 anchor, Vec2 size, Vec2 position = Vec2(0));
};

}  // namespace wg
