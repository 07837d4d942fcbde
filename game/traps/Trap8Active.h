// Trap8Active: the fan. An enemy stepping in blows every enemy in the trap's 3-unit box away and
// hurts it; the fan then rests for six seconds.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/script/Routine.h"

class PlayerMotor;

class Trap8Active : public wg::Component {
public:
    static constexpr float kDamage = 10;

    wg::Ref<wg::Animator> anim;
    bool attackDelay = false;
    wg::Ref<wg::BoxCollider> bc;
    float timerBetweenAttack = 6;
    std::vector<wg::Ref<wg::Collider>> colliders;
    wg::Ref<PlayerMotor> pm;

    void start() override;
    void onTriggerEnter(wg::Collider& other) override;

    // Starts the cooling cycle; ignored while one runs.
    void AttackTrap();

private:
    wg::Routine cycle();
};
