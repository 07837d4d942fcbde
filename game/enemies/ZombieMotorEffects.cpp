// ZombieMotor's status effects: freeze, slow, poison, knock-back, bear trap, portal trap and slime.
// The timed ones are routines on the enemy, so death (Die stops every routine) cuts them off and
// their closing step never runs on a dying enemy.
#include <cmath>

#include "engine/scene/Scene.h"
#include "game/enemies/EnemyHp.h"
#include "game/enemies/ZombieMotor.h"
#include "game/level/GameController.h"
#include "game/player/PlayerMotor.h"

namespace {

void show(const wg::Ref<wg::GameObject>& visual, bool on) {
    if (visual) visual->setActive(on);
}

}  // namespace

// ---------------------------------------------------------------- operations

void ZombieMotor::IceSpell() {
    if (dieBool) {
        stopAllRoutines();
        setAnimatorEnabled(true);
        return;
    }
    // The freeze wins over whatever runs, and the cut-off effect's closing step is skipped: a slow's
    // reduced speeds outlast the freeze until something else restores them.
    if (spell) stopAllRoutines();
    startRoutine(Freez());
}

void ZombieMotor::FreezTrapVoid() {
    if (dieBool || spell) return;
    startRoutine(FreezTrap());
}

void ZombieMotor::Poisoned() {
    if (dieBool || spell) return;
    startRoutine(PoisonedTrap());
}

void ZombieMotor::WindSpell(wg::GameObject* pointForce, bool playerTarget) {
    // A boss is too heavy and a trapped enemy is pinned: the blast only hurts them.
    if (bearTrap || boss) {
        if (eHp) eHp->DamageToEnemy(kKnockBackInsteadDamage, false);
        return;
    }
    if (spell) {
        stopAllRoutines();
        setAgentEnabled(true);
        setKinematic(true);
        setAgentSpeed(speed);
    }
    wg::Vec3 pushPoint = transform().position();
    if (playerTarget && target)
        pushPoint = target->transform().position();
    else if (pointForce)
        pushPoint = pointForce->transform().position();
    startRoutine(Wind(pushPoint));
}

void ZombieMotor::BearTrap(wg::GameObject* bearPoint) {
    bearTrap = true;
    setAttack(false);
    setAgentEnabled(false);
    if (bearPoint) transform().setPosition(bearPoint->transform().position());
}

void ZombieMotor::PortalTrap(wg::GameObject* portalCube) {
    setAttack(false);
    setAgentEnabled(false);
    if (portalCube) {
        transform().setPosition(portalCube->transform().position());
        transform().setParent(&portalCube->transform());
    }
    // Coins now; the count and the experience come when the trap lets go through DieLast.
    leavePlay();
    if (gc) gc->PlusMinusCoins(coinsReward);
}

void ZombieMotor::SlimeTransformation() {
    if (slimePref) {
        const float turn = static_cast<float>(random().range(0, 360));
        scene().instantiate(slimePref.get(), transform().position() + wg::Vec3(0, kSlimeHeight, 0),
                            wg::quatFromEulerDegrees({-90, turn, 0}));
    }
    DieDieZone();
}

// ---------------------------------------------------------------- timed bodies

wg::Routine ZombieMotor::Freez() {
    // In a bear trap the agent is already off: only the flag, the pose and the ice change.
    if (!bearTrap && _agent) _agent->isStopped = true;
    setAnimatorEnabled(false);
    spell = true;
    show(iceCristal, true);
    co_await wg::seconds(kFreezeTime);
    if (!bearTrap && _agent) _agent->isStopped = false;
    hideEffectVisuals();
    setAnimatorEnabled(true);
    spell = false;
}

wg::Routine ZombieMotor::FreezTrap() {
    if (!bearTrap) setAgentSpeed(speed * kSlowFactor);
    spell = true;
    setAnimatorSpeed(kSlowFactor);
    show(iceCristal, true);
    co_await wg::seconds(kSlowTime);
    if (!bearTrap) setAgentSpeed(speed);
    spell = false;
    hideEffectVisuals();
    setAnimatorSpeed(1);
}

wg::Routine ZombieMotor::PoisonedTrap() {
    if (!bearTrap) setAgentSpeed(speed * kPoisonFactor);
    spell = true;
    setAnimatorSpeed(kPoisonFactor);
    show(poisonedCube, true);
    for (int tick = 0; tick < kPoisonTicks; ++tick) {
        co_await wg::seconds(1);
        if (eHp) eHp->DamageToEnemy(kPoisonTickDamage, false);
        // The killing tick stopped this routine through Die; nothing of the closing step may follow.
        if (dieBool) co_return;
    }
    if (!bearTrap) setAgentSpeed(speed);
    spell = false;
    show(poisonedCube, false);
    setAnimatorSpeed(1);
}

wg::Routine ZombieMotor::Wind(wg::Vec3 pushPoint) {
    show(shadow, false);
    spell = true;
    setAgentEnabled(false);
    setKinematic(false);
    wg::Vec3 d = transform().position() - pushPoint;
    const float length = glm::length(d);
    d = length > 0.00001f ? d / length : wg::Vec3(0);
    if (rb) rb->addImpulse(d * kKnockBackForce + wg::Vec3(0, 1, 0));
    co_await wg::seconds(kKnockBackTime);
    // Landed off the walkable area, the agent stays off the mesh and the next frame removes the
    // enemy through DieDieZone.
    setAgentEnabled(true);
    setKinematic(true);
    spell = false;
    hideEffectVisuals();
    show(shadow, true);
    setAnimatorEnabled(true);
}

// ---------------------------------------------------------------- helpers

void ZombieMotor::setAgentSpeed(float value) {
    if (_agent) _agent->speed = value;
}

void ZombieMotor::setAnimatorSpeed(float value) {
    if (_animator) _animator->speed = value;
}

void ZombieMotor::setAnimatorEnabled(bool on) {
    if (_animator) _animator->setEnabled(on);
}

void ZombieMotor::setAgentEnabled(bool on) {
    if (_agent) _agent->setEnabled(on);
}

void ZombieMotor::setKinematic(bool on) {
    if (rb) rb->isKinematic = on;
}

void ZombieMotor::hideEffectVisuals() {
    show(iceCristal, false);
    show(poisonedCube, false);
}
