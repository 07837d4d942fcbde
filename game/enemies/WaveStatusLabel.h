// WaveStatusLabel: the HUD's own copy of the portal's life and of the enemies still to come in the
// running wave, beside a heart and an enemy icon: the life above the portal is often out of view
// or under the ad banner.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class GameController;

class WaveStatusLabel : public wg::Component {
public:
    wg::Ref<wg::Text> lifeText;     // the portal's life
    wg::Ref<wg::Text> enemiesText;  // enemies of the running wave not yet out of play; 0 between waves
    wg::Ref<GameController> gc;     // found by tag "GameController"

    void start() override;
    void lateUpdate() override;
};
