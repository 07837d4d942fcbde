// FloatingDamageNumber: on the damage-number template. Rises, fades its text out and removes its
// object when its life is over, so nobody else has to clean damage numbers up.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class FloatingDamageNumber : public wg::Component {
public:
    float riseSpeed = 1.5f;  // units per second, world up
    float lifeTime = 1;      // seconds
    float age = 0;

    void start() override;
    void update() override;

private:
    wg::Ref<wg::Text> label_;
    float startAlpha_ = 1;
};
