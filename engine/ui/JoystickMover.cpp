/*
 * Adds the raw keyboard axes to the joystick's direction and turns the sum into a step over x and
 * z on each update.
 */
#include "engine/ui/JoystickMover.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/FloatingJoystick.h"

namespace wg {

WG_REGISTER(JoystickMover) {
    type.field("joystick", &JoystickMover::joystick)
        .field("speed", &JoystickMover::speed)
        .field("turn", &JoystickMover::turn);
}

void JoystickMover::update() {
    Vec2 in(Input::getAxisRaw("Horizontal"), Input::getAxisRaw("Vertical"));
    if (const FloatingJoystick* j = joystick.get()) in += j->direction();
    const float len = glm::length(in);
    // Returning here keeps the last facing and spares normalize below a zero vector.
    if (len < 1e-3f) return;
    // Two keys give (1, 1), which becomes about (0.71, 0.71): diagonals are no faster, while a
    // half-pushed stick stays slow.
    if (len > 1) in /= len;
    const Vec3 move(in.x, 0, in.y);
    transform().translate(move * speed * time().deltaTime);
    if (turn) transform().setRotation(lookRotation(glm::normalize(move)));
}

}  // namespace wg
