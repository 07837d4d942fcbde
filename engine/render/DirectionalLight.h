// DirectionalLight: the scene's sun, shining along its object's forward, plus the ambient light
// that keeps shaded sides readable. The first active one is used.
#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace wg {

class DirectionalLight : public Component {
public:
    Color color{1.0f, 0.95f, 0.85f, 1};
    float intensity = 1.0f;
    Color ambientColor{0.45f, 0.48f, 0.55f, 1};
};

}  // namespace wg
