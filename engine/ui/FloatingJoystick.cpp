/*
 * Turns a drag into a stick vector. A press sets the origin and shows the widgets, each drag
 * recomputes the input from that origin and moves the handle, and a release or disable zeroes the
 * input. Under a canvas the distances are in canvas units, so the same reach holds at any screen
 * resolution, and up is positive because the conversion flips y.
 */
#include "engine/ui/FloatingJoystick.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace wg {

WG_REGISTER(FloatingJoystick) {
    type.field("radius", &FloatingJoystick::radius)
        .field("deadZone", &FloatingJoystick::deadZone)
        .field("background", &FloatingJoystick::background)
        .field("handle", &FloatingJoystick::handle);
}

namespace {

Vec2 toCanvas(const Component& c, Vec2 screen) {
    if (auto* rt = c.gameObject()->getComponent<RectTransform>())
        if (Canvas* canvas = rt->canvas()) return canvas->screenToCanvas(screen);
    return screen;
}

// Places a widget's pivot at a canvas point, whatever its parent.
void placeAt(GameObject* widget, Vec2 canvasPoint) {
    if (!widget) return;
    auto* rt = widget->getComponent<RectTransform>();
    if (!rt) return;
    // Moves by the gap between the wanted and the current pivot point. A rect from x 100 to 300
    // with pivot 0.5 has its pivot at 200, so aiming at 250 adds 50.
    const UiRect now = rt->canvasRect();
    const Vec2 pivotNow = now.min + now.size() * rt->pivot;
    rt->anchoredPosition += canvasPoint - pivotNow;
}

}  // namespace

void FloatingJoystick::start() { hide(); }

void FloatingJoystick::onDisable() {
    held_ = false;
    input_ = Vec2(0);
}

void FloatingJoystick::onPointerDown(const PointerEvent& e) {
    held_ = true;
    input_ = Vec2(0);
    showAt(toCanvas(*this, e.position));
}

void FloatingJoystick::onDrag(const PointerEvent& e) {
    if (!held_) return;
    const Vec2 d = toCanvas(*this, e.position) - origin_;
    // At radius 110 a drag of (55, 0) gives (0.5, 0), while (165, 220) gives (1.5, 2), length 2.5,
    // cut to (0.6, 0.8). With the default dead zone, drags shorter than 5.5 units read as zero.
    Vec2 v = radius > 0 ? d / radius : Vec2(0);
    const float len = glm::length(v);
    if (len > 1) v /= len;
    if (len < deadZone) v = Vec2(0);
    input_ = v;
    moveHandle();
}

void FloatingJoystick::onPointerUp(const PointerEvent&) {
    held_ = false;
    input_ = Vec2(0);
    hide();
}

void FloatingJoystick::showAt(Vec2 canvasPoint) {
    origin_ = canvasPoint;
    if (GameObject* bg = background.get()) {
        bg->setActive(true);
        placeAt(bg, canvasPoint);
    }
    if (GameObject* h = handle.get()) h->setActive(true);
    moveHandle();
}

void FloatingJoystick::hide() {
    if (GameObject* bg = background.get()) bg->setActive(false);
    if (GameObject* h = handle.get()) h->setActive(false);
}

// Uses the clamped input, so the handle stays within the radius however far the finger goes.
void FloatingJoystick::moveHandle() { placeAt(handle.get(), origin_ + input_ * radius); }

}  // namespace wg
