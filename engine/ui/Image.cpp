/*
 * Registers the image's fields by name on top of those of Graphic; nothing is drawn here, the
 * class being data for other code.
 */
#include "engine/ui/Image.h"

#include "engine/core/TypeBuilder.h"

namespace wg {

WG_REGISTER(Image) {
    type.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("sliceScale", &Image::sliceScale);
}

}  // namespace wg
