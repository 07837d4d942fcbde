/*
 * Remembers the label's starting alpha, then moves and fades it by age until the object is
 * destroyed.
 */
#include "game/enemies/FloatingDamageNumber.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"

void FloatingDamageNumber::start() {
    label_ = getComponentInChildren<wg::Text>(true);
    if (label_) startAlpha_ = label_->color.a;
}

void FloatingDamageNumber::update() {
    const float dt = time().deltaTime;
    age += dt;
    transform().translate({0, riseSpeed * dt, 0});
    if (wg::Text* label = label_.get()) {
        // At age 0.25 of a 1 s life, 0.75 of the starting alpha is left. A lifeTime of zero skips
        // the division, and the object goes on its first update.
        const float left = lifeTime > 0 ? std::clamp(1 - age / lifeTime, 0.0f, 1.0f) : 0;
        label->color.a = startAlpha_ * left;
    }
    if (age >= lifeTime) scene().destroy(gameObject());
}

WG_REGISTER(FloatingDamageNumber) {
    type.field("riseSpeed", &FloatingDamageNumber::riseSpeed)
        .field("lifeTime", &FloatingDamageNumber::lifeTime)
        .field("age", &FloatingDamageNumber::age);
}
