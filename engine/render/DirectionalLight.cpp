/*
 * Registers the light's colour, intensity and ambient colour as named fields of its type.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/TypeBuilder.h"

namespace wg {

WG_REGISTER(DirectionalLight) {
    type.field("color", &DirectionalLight::color)
        .field("intensity", &DirectionalLight::intensity)
        .field("ambientColor", &DirectionalLight::ambientColor)
        .drawn();
}

}  // namespace wg
