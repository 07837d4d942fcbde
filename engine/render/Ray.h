// Ray: a half-line from `origin` along the unit vector `direction` (world units).
#pragma once

#include "engine/core/Math.h"

namespace wg {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace wg
