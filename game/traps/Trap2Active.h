// Trap2Active: the ice trap. An enemy stepping in slows every enemy in the trap's 3-unit box; the
// trap shows itself armed again a second before it can fire.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/script/Routine.h"

class PlayerMotor;

class Trap2Active : public wg::Component {
public:
    static constexpr float kRearmShowing = 1;

    wg::Ref<wg::Animator> anim;
    bool attackDelay = false;
    wg::Ref<wg::BoxCollider> bc;
    float timerBetweenAttack = 3;
    std::vector<wg::Ref<wg::Collider>> colliders;
    wg::Ref<PlayerMotor> pm;

    void start() override;
    void onTriggerEnter(wg::Collider& other) override;

    // Starts the cooling cycle; ignored while one runs.
    void AttackTrap();

private:
    wg::Routine cycle();
};
