// Trap4Active: the arrow turret. A box sensor sweeps out from nothing to the attack range again
// and again; the first enemy it reaches is held while alive and in range, the head turns toward
// it and the "Attack" animation shoots (Trap4Helper). While play is stopped the turret freezes.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"

class PlayerMotor;
class Trap4Helper;
class ZombieMotor;

class Trap4Active : public wg::Component {
public:
    static constexpr float kSweepRate = 50;  // sensor size per second of game time
    static constexpr float kAimHeight = 1;

    wg::Ref<wg::Animator> anim;
    bool attackingNow = false;
    wg::Ref<wg::GameObject> shootPoint;
    wg::Ref<Trap4Helper> trapHelper;
    wg::Ref<wg::GameObject> enemyTarget;
    wg::Ref<wg::BoxCollider> sCol;
    float attackRange = 15;
    wg::Ref<ZombieMotor> zm;
    wg::Ref<PlayerMotor> pm;

    void start() override;
    void onTriggerEnter(wg::Collider& other) override;
    void update() override;

    void FaceTarget(wg::GameObject* target);

private:
    void attack(wg::GameObject& target);
    bool shouldDrop(const wg::GameObject& target) const;
    void drop();
    void sweep();
};
