// Trap1Active: the spike trap. An enemy stepping in hurts every enemy in the trap's 3-unit box at
// once; the trap then cools down before it can fire again.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/script/Routine.h"

class PlayerMotor;

class Trap1Active : public wg::Component {
public:
    wg::Ref<wg::Animator> anim;
    bool attackDelay = false;
    wg::Ref<wg::BoxCollider> bc;
    float timerBetweenAttack = 3;
    float damage = 10;
    std::vector<wg::Ref<wg::Collider>> colliders;
    wg::Ref<PlayerMotor> pm;

    void start() override;
    void onTriggerEnter(wg::Collider& other) override;

    // Starts the cooling cycle; ignored while one runs.
    void AttackTrap();

private:
    wg::Routine cycle();
};
