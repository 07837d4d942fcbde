/*
 * Multiplies a graphic's colour, channel by channel, by the tint of a button on the same object:
 * alpha 0.5 under the default disabled tint becomes 0.3.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace wg {

WG_REGISTER(Graphic) { type.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget); }

Color Graphic::effectiveColor() const {
    Color c = color;
    if (const Button* b = gameObject()->getComponent<Button>()) {
        const Color t = b->currentTint();
        c = Color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    return c;
}

}  // namespace wg
