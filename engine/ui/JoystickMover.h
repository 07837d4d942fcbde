// JoystickMover: walks its object over the ground plane by a FloatingJoystick plus the keyboard
// axes, turning it to face the way it goes (tools, test scenes and the engine showcase).
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace wg {

class FloatingJoystick;

class JoystickMover : public Component {
public:
    Ref<FloatingJoystick> joystick;
    float speed = 3;  // units per second at full deflection
    bool turn = true;

    void update() override;
};

}  // namespace wg
