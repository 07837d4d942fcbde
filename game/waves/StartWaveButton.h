// StartWaveButton: on the start-wave button. Our animator moves transforms only, so the end of
// the button's "StartBtnStart" clip calls HideButton to take the button off the HUD until the
// director offers the next wave.
#pragma once

#include "engine/scene/Component.h"

class StartWaveButton : public wg::Component {
public:
    void HideButton();
};
