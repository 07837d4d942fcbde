/*
 * Searches for an enemy with a growing sphere, then holds and faces it until it dies or leaves the
 * range. onTriggerEnter only records the target; update does the rest, calling attack while there
 * is a target and sweep while there is none. Projectiles are spawned apart from this loop, by
 * InstantGO.
 */
#include "game/traps/TrapPoliceMan.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/TrapRules.h"

void TrapPoliceMan::start() {
    pm = TrapRules::findHero(scene());
    anim = getComponent<wg::Animator>();
}

void TrapPoliceMan::onTriggerEnter(wg::Collider& other) {
    // A held target is not swapped for a newcomer, even a nearer one.
    if (enemyTarget || !TrapRules::gateOpen(pm, other)) return;
    enemyTarget = other.gameObject();
    // Kept with the target so that shouldDrop can read dieBool; it may be null.
    zm = other.gameObject()->getComponent<ZombieMotor>();
}

void TrapPoliceMan::update() {
    if (TrapRules::playStopped(pm)) {
        setAttack(false);
        return;
    }
    if (wg::GameObject* target = enemyTarget.get())
        attack(*target);
    else
        sweep();
}

void TrapPoliceMan::attack(wg::GameObject& target) {
    FaceTarget(&target);
    setAttack(true);
    attackingNow = true;
    if (!shouldDrop(target)) return;
    // The bool stays up until the next frame's sweep clears it.
    enemyTarget = {};
    // The sphere starts again from nothing, so it has to grow over the enemies in range anew and
    // can report one that was inside it all along.
    if (sCol) sCol->radius = 0;
    attackingNow = false;
}

bool TrapPoliceMan::shouldDrop(const wg::GameObject& target) const {
    // Measured between the two origins; a target at exactly attackRange is kept.
    if (glm::distance(transform().position(), target.transform().position()) > attackRange) return true;
    // A target without enemy behaviour cannot be seen dying; range alone lets it go.
    return zm && zm->dieBool;
}

void TrapPoliceMan::sweep() {
    if (sCol) {
        // At 50 units a second a range of 13 is covered in 0.26 seconds, about 16 frames at 60
        // frames a second.
        sCol->radius += kSweepRate * time().deltaTime;
        if (sCol->radius >= attackRange) sCol->radius = 0;
    }
    attackingNow = false;
    setAttack(false);
}

void TrapPoliceMan::setAttack(bool on) {
    if (anim) anim->setBool("Attack", on);
}

void TrapPoliceMan::FaceTarget(wg::GameObject* target) {
    if (!target) return;
    transform().lookAt(target->transform().position() + wg::Vec3(0, kAimHeight, 0), wg::kVecUp);
}

void TrapPoliceMan::InstantGO() {
    if (asShoot) asShoot->play();
    const wg::GameObject* at = goPointInst.get();
    if (!prefGo || !at) return;
    scene().instantiate(prefGo.get(), at->transform().position(), at->transform().rotation());
}

WG_REGISTER(TrapPoliceMan) {
    type.field("anim", &TrapPoliceMan::anim)
        .field("attackingNow", &TrapPoliceMan::attackingNow)
        .field("prefGo", &TrapPoliceMan::prefGo)
        .field("goPointInst", &TrapPoliceMan::goPointInst)
        .field("enemyTarget", &TrapPoliceMan::enemyTarget)
        .field("sCol", &TrapPoliceMan::sCol)
        .field("attackRange", &TrapPoliceMan::attackRange)
        .field("zm", &TrapPoliceMan::zm)
        .field("pm", &TrapPoliceMan::pm)
        .field("asShoot", &TrapPoliceMan::asShoot)
        .method("FaceTarget", &TrapPoliceMan::FaceTarget)
        .method("InstantGO", &TrapPoliceMan::InstantGO);
}
