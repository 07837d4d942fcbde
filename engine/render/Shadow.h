// Shadow: a soft dark disc lying flat at its object's position (a blob shadow under a figure).
// The game moves the object to the ground under its owner; the disc scales with the object.
#pragma once

#include "engine/scene/Component.h"

namespace wg {

class Shadow : public Component {
public:
    float radius = 0.5f;
    float opacity = 0.45f;
};

}  // namespace wg
