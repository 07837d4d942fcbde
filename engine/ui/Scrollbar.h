// Scrollbar: a track with a handle whose position is `value` in 0..1 (left to right, or bottom to
// top when vertical). Dragging moves the value; code and carousels set it directly. The track is
// drawn by an Image on the same object if it has one; the handle takes `handleColor`.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRect.h"

namespace wg {

enum class ScrollbarDirection { LeftToRight = 0, BottomToTop = 1 };

class Scrollbar : public Component, public PointerHandler {
public:
    float value = 0;
    float size = 0.2f;  // handle length as a fraction of the track
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    Color handleColor{0.95f, 0.95f, 0.95f, 1};
    bool interactable = true;

    void setValue(float v);
    void addListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
    // The handle's rectangle in screen pixels.
    UiRect handleScreenRect() const;

    void onPointerDown(const PointerEvent& e) override { dragTo(e.position); }
    void onDrag(const PointerEvent& e) override { dragTo(e.position); }

private:
    void dragTo(Vec2 screen);
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace wg
