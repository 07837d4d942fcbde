/*
 * Registers the sky's colours and exposure by name and lets callers set exposure through a string.
 */
#include "engine/render/Sky.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace wg {

WG_REGISTER(Sky) {
    type.field("topColor", &Sky::topColor)
        .field("horizonColor", &Sky::horizonColor)
        .field("groundColor", &Sky::groundColor)
        .field("exposure", &Sky::exposure)
        .method("setExposure", &Sky::setExposure)
        .drawn();
}

// Both spellings reach the same field; another name changes nothing and logs a warning.
void Sky::setFloat(std::string name, float value) {
    if (name == "_Exposure" || name == "exposure") exposure = value;
    else Log::warning("Sky has no float \"" + name + "\"");
}

}  // namespace wg
