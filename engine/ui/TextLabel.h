// TextLabel: the text label that works in both worlds. Under a canvas it lays out like Text; on a
// plain object it floats in the scene at its position (damage numbers, names, portal life), turned
// toward the camera when `faceCamera`; its size there is fontSize × worldScale world units.
#pragma once

#include "engine/ui/Text.h"

namespace wg {

class TextLabel : public Text {
public:
    TextLabel() {
        alignment = TextAnchor::MiddleCenter;
        fontSize = 36;
    }
    // World units per font-size unit when the label is in the scene (36 × 0.01 = 0.36 m tall glyphs).
    float worldScale = 0.01f;
    bool faceCamera = true;
    // A label in the world is hidden behind walls unless this is set.
    bool alwaysOnTop = false;
};

}  // namespace wg
