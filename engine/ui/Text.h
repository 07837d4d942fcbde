// Text: a string drawn in DejaVu Sans inside its RectTransform (size in canvas units), wrapped at
// the rectangle's width and placed by `alignment` (0..8: upper left, upper centre, ... lower right).
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace wg {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
};

}  // namespace wg
