/*
 * Registers the fields for labels in the scene on top of Text's, and marks the type as drawn.
 */
#include "engine/ui/TextLabel.h"

#include "engine/core/TypeBuilder.h"

namespace wg {

WG_REGISTER(TextLabel) {
    type.base<Text>()
        .field("worldScale", &TextLabel::worldScale)
        .field("faceCamera", &TextLabel::faceCamera)
        .field("alwaysOnTop", &TextLabel::alwaysOnTop)
        .drawn();
}

}  // namespace wg
