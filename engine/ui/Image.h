// Image: a UI rectangle filled with a sprite or a plain colour, tinted by its colour. A filled
// image shows only `fillAmount` (0..1) of itself: horizontally from the left, vertically from the
// bottom, or radially (clockwise from the top), for health bars and cooldowns. A sliced image
// stretches only the middle of a sprite with a border: its corners keep their shape at any size.
#pragma once

#include "engine/core/Asset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace wg {

enum class ImageType { Simple = 0, Filled = 1, Sliced = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic {
public:
    AssetRef<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sliced: canvas units per sprite pixel for the corners and edges (2 = each pixel twice as big).
    float sliceScale = 1;
};

}  // namespace wg
