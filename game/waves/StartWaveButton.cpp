/*
 * Registers HideButton by name, so that an animation clip can switch off the button's object.
 */
#include "game/waves/StartWaveButton.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"

void StartWaveButton::HideButton() { gameObject()->setActive(false); }

WG_REGISTER(StartWaveButton) { type.method("HideButton", &StartWaveButton::HideButton); }
