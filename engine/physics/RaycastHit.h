// RaycastHit: what a ray cast found. Valid for the frame it was returned in (the collider is a
// plain pointer; keep a Ref<Collider> to hold on to it longer).
#pragma once

#include "engine/core/Math.h"

namespace wg {

class Collider;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Collider* collider = nullptr;
};

}  // namespace wg
