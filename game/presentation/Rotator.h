// Rotator: keeps a prop spinning about its own up axis (coins, crystals), at a fixed 100° a second
// of game time, so it stops with the game.
#pragma once

#include "engine/scene/Component.h"

class Rotator : public wg::Component {
public:
    static constexpr float kDegreesPerSecond = 100;

    void update() override;
};
