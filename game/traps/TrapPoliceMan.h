// TrapPoliceMan: the police-man turret, carried by its own template. A sphere sensor grows from
// nothing to the attack range again and again; the first enemy it reaches is held while alive and
// in range, the whole figure turns toward it and the "Attack" bool drives the shooting animation,
// whose events call InstantGO. While play is stopped it stands idle.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Component.h"

class PlayerMotor;
class ZombieMotor;

class TrapPoliceMan : public wg::Component {
public:
    static constexpr float kSweepRate = 50;  // sensor radius per second of game time
    static constexpr float kAimHeight = 0.5f;

    wg::Ref<wg::Animator> anim;
    bool attackingNow = false;
    wg::TemplateRef prefGo;
    wg::Ref<wg::GameObject> goPointInst;
    wg::Ref<wg::GameObject> enemyTarget;
    wg::Ref<wg::SphereCollider> sCol;
    float attackRange = 13;
    wg::Ref<ZombieMotor> zm;
    wg::Ref<PlayerMotor> pm;
    wg::Ref<wg::AudioSource> asShoot;

    void start() override;
    void onTriggerEnter(wg::Collider& other) override;
    void update() override;

    void FaceTarget(wg::GameObject* target);
    // A missing spawn point or projectile template skips the projectile, not the sound.
    void InstantGO();

private:
    void attack(wg::GameObject& target);
    bool shouldDrop(const wg::GameObject& target) const;
    void sweep();
    void setAttack(bool on);
};
