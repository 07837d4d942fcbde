// Trap5Active: the poison trap. It poisons the enemy that steps in; one time in five an ordinary
// enemy melts into a slime instead. A boss takes a heavier dose and never melts.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Component.h"
#include "engine/script/Routine.h"

class PlayerMotor;
class ZombieMotor;

class Trap5Active : public wg::Component {
public:
    static constexpr float kBossDose = 30;
    static constexpr float kDose = 10;
    static constexpr int kSlimeDraws = 5;  // one draw of this many turns the enemy into a slime
    static constexpr float kCoolDown = 5;

    wg::Ref<wg::Animator> anim;
    bool attackDelay = false;
    wg::Ref<wg::SphereCollider> scol;
    wg::Ref<PlayerMotor> pm;

    void start() override;
    // Fires on every physics step of contact, the first included.
    void onTriggerEnter(wg::Collider& other) override { onContact(other); }
    void onTriggerStay(wg::Collider& other) override { onContact(other); }

    // Starts the cooling cycle; ignored while one runs.
    void AttackTrap();

private:
    void onContact(wg::Collider& other);
    void poison(wg::GameObject& enemy, ZombieMotor& zm, float dose);
    wg::Routine cycle();
};
