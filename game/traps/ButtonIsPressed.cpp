#include "game/traps/ButtonIsPressed.h"

#include "engine/core/TypeBuilder.h"

void ButtonIsPressed::onPointerDown(const wg::PointerEvent&) { buttonPressed = true; }

void ButtonIsPressed::onPointerUp(const wg::PointerEvent&) { buttonPressed = false; }

WG_REGISTER(ButtonIsPressed) { type.field("buttonPressed", &ButtonIsPressed::buttonPressed); }
