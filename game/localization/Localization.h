// Localization: sets the game language from the system language whenever it is enabled (Russian
// systems get Russian, every other system English). Every scene carries one.
#pragma once

#include "engine/scene/Component.h"

class Localization : public wg::Component {
public:
    void onEnable() override;
};
