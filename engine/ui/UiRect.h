// UiRect: an axis-aligned rectangle (min corner, max corner). Canvas space has y up from the
// bottom left; screen space has y down from the top left. Each use says which.
#pragma once

#include "engine/core/Math.h"

namespace wg {

struct UiRect {
    Vec2 min{0};
    Vec2 max{0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace wg
