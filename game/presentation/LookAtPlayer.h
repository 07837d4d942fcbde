// LookAtPlayer: turns its object to face the hero (or, with `camTarget`, the camera) every frame —
// name plates and signs that must read from where the player is. It aims a little above the
// target's origin, at about head height.
#pragma once

#include "engine/scene/Component.h"

class LookAtPlayer : public wg::Component {
public:
    wg::Ref<wg::GameObject> target;
    bool camTarget = false;

    static constexpr float kAimHeight = 1.0f;

    void start() override;
    void update() override;
};
