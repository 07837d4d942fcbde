// PointerEvent: what a widget learns about a press, drag or release (screen pixels, y down).
#pragma once

#include "engine/core/Math.h"

namespace wg {

struct PointerEvent {
    int pointerId = 0;  // finger id; the mouse is 0
    Vec2 position{0};
    Vec2 pressPosition{0};
    Vec2 delta{0};  // since the previous event of this pointer
};

}  // namespace wg
