// ZombieMotor: one enemy's behaviour. Walks the path its door handed over, chases and hits the hero
// who comes within the aggro radius, and ends the enemy's life in one of four ways (killed, kill
// zone, portal, portal trap), each with its own payout. Status-effect state lives here too.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Asset.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/script/Routine.h"

class EnemyHp;
class GameController;
class PlayerMotor;

class ZombieMotor : public wg::Component {
public:
    static constexpr float kAggroRadius = 5;
    static constexpr float kWayPointReached = 1;
    static constexpr float kTurnRate = 5;
    static constexpr float kBossInstantDamage = 200;
    static constexpr float kEffectLife = 1;

    // Status effects: how long each holds the enemy and what it does meanwhile.
    static constexpr float kFreezeTime = 8;
    static constexpr float kSlowTime = 5;
    static constexpr float kSlowFactor = 0.25f;
    static constexpr float kPoisonFactor = 0.5f;
    static constexpr int kPoisonTicks = 4;
    static constexpr float kPoisonTickDamage = 5;
    static constexpr float kKnockBackTime = 3;
    static constexpr float kKnockBackForce = 500;
    static constexpr float kKnockBackInsteadDamage = 10;
    static constexpr float kSlimeHeight = 3;

    // Read by every frame's update first, so that they share the component's first cache lines; a
    // wave's motors are far apart in memory and each line an update reads is a miss.
    wg::Ref<wg::GameObject> target;
    float distanceToHit = 0;
    float distanceAttack = 0;
    wg::Ref<wg::NavAgent> _agent;
    wg::Ref<PlayerMotor> pm;
    bool agressiveMode = false;
    bool dieBool = false;
    bool spell = false;
    wg::Ref<wg::GameObject> aimPoint;
    std::vector<wg::Ref<wg::GameObject>> wayPoints;
    int wayCounter = 0;
    bool notAgressiveEver = false;
    bool randomAttackBool = false;  // FaceTarget reads it every frame

    wg::Ref<EnemyHp> eHp;
    float speed = 0;
    wg::Ref<GameController> gc;
    bool bearTrap = false;
    wg::Ref<wg::Animator> _animator;
    float damage = 0;
    wg::Ref<wg::GameObject> prefCastPoint;
    wg::TemplateRef prefCast;
    wg::Ref<wg::GameObject> iceCristal;
    wg::Ref<wg::GameObject> poisonedCube;
    bool boss = false;
    wg::Ref<wg::GameObject> shadow;
    float expReward = 0;
    wg::TemplateRef diePortalPS;
    wg::TemplateRef diePiggyPS;
    wg::Ref<wg::GameObject> psEffectPoint;
    int damageToPortal = 0;
    int coinsReward = 0;
    wg::Ref<wg::Rigidbody> rb;
    wg::TemplateRef bullet;
    wg::Ref<wg::GameObject> bulletInstPoint;
    wg::TemplateRef slimePref;

    void start() override;
    void update() override;

    void SetTarget();
    void FaceTarget();

    // Attack cycle: animation events of the enemy's clips.
    void DamageToPlayer();
    void instBullet();
    void BulletEnemy();
    void EndHit();
    void RandomAttack();
    void RandomBool();
    void CheckDistance();

    // Ends of life.
    void Die();
    void DieLast();
    void DieDieZone();
    void DiePortal();
    void DiePiggy();

    // Round pause.
    void PlayerDieWaiting();
    void PlayerConinueGame();

    // Status effects (ZombieMotorEffects.cpp). Freeze and knock-back cut off a running effect;
    // slow and poison give way to it.
    void IceSpell();
    void FreezTrapVoid();
    void Poisoned();
    void WindSpell(wg::GameObject* pointForce, bool playerTarget);
    void BearTrap(wg::GameObject* bearPoint);
    void PortalTrap(wg::GameObject* portalCube);
    void SlimeTransformation();

private:
    // Bodies of the timed effects; started only by the operations above.
    wg::Routine Freez();
    wg::Routine FreezTrap();
    wg::Routine PoisonedTrap();
    wg::Routine Wind(wg::Vec3 pushPoint);

    void setAgentSpeed(float value);
    void setAnimatorSpeed(float value);
    void setAnimatorEnabled(bool on);
    void setAgentEnabled(bool on);
    void setKinematic(bool on);
    void hideEffectVisuals();

    bool heroWithin(float distance) const;
    float heroDistance() const;
    wg::Vec3 heroPosition() const;
    wg::Vec3 wayPointPosition() const;
    void aimAtHero();
    void walkPath();
    void chaseHero();
    void returnToPath();
    void leavePlay();
    void setAttack(bool on);
    void effectAt(const wg::TemplateRef& effect, const wg::Quat& rotation);
};
