// Touch: one finger (or the mouse, as finger 0) as seen during the current frame.
#pragma once

#include "engine/core/Math.h"

namespace wg {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};       // screen pixels, top-left origin
    Vec2 deltaPosition{0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace wg
