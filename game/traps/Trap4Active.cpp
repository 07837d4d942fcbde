/*
 * Switches between searching and attacking, depending on enemyTarget. Without a target, update
 * grows the sensor sCol until onTriggerEnter stores an enemy; from then on update aims and checks
 * each frame whether to drop it. Dropping shrinks the sensor to nothing and the search restarts.
 */
#include "game/traps/Trap4Active.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/Trap4Helper.h"
#include "game/traps/TrapRules.h"

void Trap4Active::start() {
    pm = TrapRules::findHero(scene());
    anim = getComponent<wg::Animator>();
    TrapRules::play(anim, "Start");
    trapHelper = getComponent<Trap4Helper>();
    if (!trapHelper) return;
    // The head and the sensor come from the helper; aiming and sweeping skip whichever of them is
    // not set.
    shootPoint = trapHelper->_shootPoint;
    sCol = trapHelper->_sCol;
}

void Trap4Active::onTriggerEnter(wg::Collider& other) {
    if (enemyTarget || !TrapRules::gateOpen(pm, other)) return;
    enemyTarget = other.gameObject();
    // Replaced even when the new target has no ZombieMotor, so shouldDrop never reads the death
    // flag of an earlier target.
    zm = other.gameObject()->getComponent<ZombieMotor>();
}

void Trap4Active::update() {
    if (TrapRules::playStopped(pm)) {
        if (anim) anim->setEnabled(false);
        return;
    }
    if (anim && !anim->enabled()) anim->setEnabled(true);
    if (wg::GameObject* target = enemyTarget.get())
        attack(*target);
    else
        sweep();
}

void Trap4Active::attack(wg::GameObject& target) {
    FaceTarget(&target);
    // attackingNow makes "Attack" start once per target rather than every frame.
    if (!attackingNow) {
        attackingNow = true;
        TrapRules::play(anim, "Attack");
    }
    if (shouldDrop(target)) drop();
}

bool Trap4Active::shouldDrop(const wg::GameObject& target) const {
    if (glm::distance(transform().position(), target.transform().position()) > attackRange) return true;
    // A target without enemy behaviour cannot be seen dying; range alone lets it go.
    return zm && zm->dieBool;
}

void Trap4Active::drop() {
    enemyTarget = {};
    if (sCol) sCol->size = wg::Vec3(0);
    attackingNow = false;
    TrapRules::play(anim, "Start");
}

void Trap4Active::sweep() {
    if (sCol) {
        sCol->size += wg::Vec3(kSweepRate * time().deltaTime);
        // All sides grow equally, so testing x is enough. At 50 units per second a range of 15 is
        // reached after 0.3 s, and the next sweep starts from zero.
        if (sCol->size.x >= attackRange) sCol->size = wg::Vec3(0);
    }
    // A target that vanishes never passes through drop, so the flag is cleared here too; otherwise
    // the next target would get no "Attack".
    attackingNow = false;
    TrapRules::play(anim, "Start");
}

void Trap4Active::FaceTarget(wg::GameObject* target) {
    if (!target || !shootPoint) return;
    shootPoint->transform().lookAt(target->transform().position() + wg::Vec3(0, kAimHeight, 0), wg::kVecUp);
}

WG_REGISTER(Trap4Active) {
    type.field("anim", &Trap4Active::anim)
        .field("attackingNow", &Trap4Active::attackingNow)
        .field("shootPoint", &Trap4Active::shootPoint)
        .field("trapHelper", &Trap4Active::trapHelper)
        .field("enemyTarget", &Trap4Active::enemyTarget)
        .field("sCol", &Trap4Active::sCol)
        .field("attackRange", &Trap4Active::attackRange)
        .field("zm", &Trap4Active::zm)
        .field("pm", &Trap4Active::pm)
        .method("FaceTarget", &Trap4Active::FaceTarget);
}
