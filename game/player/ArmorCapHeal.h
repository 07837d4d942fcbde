// ArmorCapHeal: the armor-refill zone the armor cup drops; the hero inside gains armor in steps.
#pragma once

#include "engine/scene/Component.h"

class PlayerMotor;

class ArmorCapHeal : public wg::Component {
public:
    wg::Ref<PlayerMotor> pm;
    bool buff = false;

    void start() override;
    void onTriggerStay(wg::Collider& other) override;

private:
    wg::Routine refillStep();
};
