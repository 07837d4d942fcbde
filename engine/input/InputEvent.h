// InputEvent: one change injected into Input, as the platform backends, the console and the bot
// make them. Recordings store these and replays feed them back in the same order.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace wg {

struct InputEvent {
    enum class Kind { Key, Axis, MousePosition, MouseButton, FingerDown, FingerMove, FingerUp };

    Kind kind = Kind::Key;
    std::string name;   // key or axis name
    int id = 0;         // mouse button or finger id
    Vec2 position{0};   // screen pixels for mouse and fingers
    float value = 0;    // axis value
    bool down = false;  // key and mouse button

    friend bool operator==(const InputEvent& a, const InputEvent& b) {
        return a.kind == b.kind && a.name == b.name && a.id == b.id && a.position == b.position && a.value == b.value &&
               a.down == b.down;
    }
};

}  // namespace wg
