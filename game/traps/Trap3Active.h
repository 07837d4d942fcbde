// Trap3Active: the bear trap. It holds one enemy where it stands and hurts it every second until
// the enemy is gone; a boss is too strong to hold and only takes one heavy bite.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/script/Routine.h"

class PlayerMotor;

class Trap3Active : public wg::Component {
public:
    static constexpr float kBossBite = 50;
    static constexpr float kHoldDamage = 10;
    static constexpr float kHoldTick = 1;

    wg::Ref<wg::Animator> anim;
    bool attackDelay = false;
    wg::Ref<wg::BoxCollider> bc;
    wg::Ref<PlayerMotor> pm;
    wg::Ref<wg::GameObject> bearInTrap;

    void start() override;
    // Fires on every physics step of contact, the first included.
    void onTriggerEnter(wg::Collider& other) override { onContact(other); }
    void onTriggerStay(wg::Collider& other) override { onContact(other); }
    // Nothing else would ever free the held enemy: a trap undone while holding one lets it go.
    void onDestroy() override;

    // Starts the holding cycle; ignored while one runs.
    void AttackTrap();

private:
    void onContact(wg::Collider& other);
    void releaseHeld();
    wg::Routine cycle();
};
