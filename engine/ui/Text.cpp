/*
 * Registers the text's own fields by name, on top of those inherited from Graphic.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeBuilder.h"

namespace wg {

WG_REGISTER(Text) {
    type.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap);
}

}  // namespace wg
