/*
 * Records whether the button is held and where its pointer is, for the placement controller to
 * poll.
 */
#include "game/traps/ButtonIsPressed.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"

void ButtonIsPressed::onPointerDown(const wg::PointerEvent& e) {
    buttonPressed = true;
    followingPointer_ = true;
    pointer_ = e.position;
}

void ButtonIsPressed::onDrag(const wg::PointerEvent& e) { pointer_ = e.position; }

void ButtonIsPressed::onPointerUp(const wg::PointerEvent& e) {
    buttonPressed = false;
    followingPointer_ = false;
    pointer_ = e.position;
}

// Uses followingPointer_ rather than buttonPressed, which the controller may clear while the
// finger is still down.
wg::Vec2 ButtonIsPressed::pointerPosition() const { return followingPointer_ ? pointer_ : wg::Input::mousePosition(); }

WG_REGISTER(ButtonIsPressed) { type.field("buttonPressed", &ButtonIsPressed::buttonPressed); }
