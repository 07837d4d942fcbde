/*
 * Works out a rectangle on demand from the parent's, climbing the hierarchy until a canvas or the
 * screen ends the recursion. Nothing is cached, so changes to fields or scale show at the next
 * call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace wg {

WG_REGISTER(RectTransform) {
    type.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

Canvas* RectTransform::canvas() const { return gameObject()->getComponentInParent<Canvas>(); }

namespace {

// A parent without a RectTransform ends the climb: the element is then laid out in the whole
// canvas, or in the screen if there is none.
UiRect parentRect(const RectTransform& self) {
    Transform* parent = self.gameObject()->transform().parent();
    if (parent)
        if (auto* prt = parent->gameObject().getComponent<RectTransform>()) return prt->canvasRect();
    if (Canvas* c = self.canvas()) return c->area();
    return UiRect{Vec2(0), Vec2(Screen::width(), Screen::height())};
}

}  // namespace

UiRect RectTransform::canvasRect() const {
    if (Canvas* own = gameObject()->getComponent<Canvas>()) return own->area();
    const UiRect p = parentRect(*this);
    const Vec2 span = p.size();
    const Vec2 aMin = p.min + anchorMin * span;
    const Vec2 aMax = p.min + anchorMax * span;
    const Vec2 scale = Vec2(gameObject()->transform().localScale());
    // With a parent 800 wide, anchors 0 and 1, sizeDelta -20, pivot 0.5 and scale 1, the width is
    // 780 and the pivot sits at 400, giving 10 to 790.
    const Vec2 size = (aMax - aMin + sizeDelta) * scale;
    const Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const Vec2 min = pivotPos - size * pivot;
    return UiRect{min, min + size};
}

UiRect RectTransform::screenRect() const {
    const UiRect r = canvasRect();
    if (Canvas* c = canvas()) return c->canvasToScreen(r);
    const float h = static_cast<float>(Screen::height());
    // Flipping y swaps the edges: on a screen 600 high, 100..150 from the bottom becomes 450..500
    // from the top.
    return UiRect{Vec2(r.min.x, h - r.max.y), Vec2(r.max.x, h - r.min.y)};
}

void RectTransform::place(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

}  // namespace wg
