// HordeEntry: what a menu button calls to start the horde, which is loaded by name and is not in
// the campaign's build order. The game's time runs at normal speed there, whatever the menu set.
#pragma once

#include "engine/scene/Component.h"

class HordeEntry : public wg::Component {
public:
    static constexpr const char* kSceneName = "Horde";

    void PlayHorde();
};
