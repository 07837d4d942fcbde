/*
 * The pointer events only record state; update turns it into TouchDist by comparing the current
 * position with PointerOld. After a release, TouchDist returns to zero at the next update.
 */
#include "game/player/FixedTouchField.h"

#include "engine/input/Input.h"

namespace {
// Screen pixels run downwards; the camera logic was tuned with upward-positive drags.
wg::Vec2 yUp(wg::Vec2 screen) { return {screen.x, -screen.y}; }
}  // namespace

void FixedTouchField::onPointerDown(const wg::PointerEvent& e) {
    Pressed = true;
    PointerId = e.pointerId;
    // Without this seed the first frame would report the jump from the end of the previous drag.
    PointerOld = yUp(e.position);
}

void FixedTouchField::onPointerUp(const wg::PointerEvent&) { Pressed = false; }

void FixedTouchField::follow(wg::Vec2 position) {
    TouchDist = position - PointerOld;
    PointerOld = position;
}

void FixedTouchField::update() {
    if (!Pressed) {
        TouchDist = {0, 0};
        return;
    }
    // An id outside the current touches, such as a negative one, is read from the mouse.
    if (PointerId >= 0 && PointerId < wg::Input::touchCount()) follow(yUp(wg::Input::getTouch(PointerId).position));
    else follow(yUp(wg::Input::mousePosition()));
}

WG_REGISTER(FixedTouchField) {
    type.field("TouchDist", &FixedTouchField::TouchDist)
        .field("PointerOld", &FixedTouchField::PointerOld)
        .field("PointerId", &FixedTouchField::PointerId)
        .field("Pressed", &FixedTouchField::Pressed);
}
