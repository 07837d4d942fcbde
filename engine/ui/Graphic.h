// Graphic: the shared part of everything the UI draws (images, texts): a colour and whether the
// element catches pointer presses.
#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace wg {

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The colour as drawn: dimmed or pressed tints of a button on the same object applied.
    Color effectiveColor() const;
};

}  // namespace wg
