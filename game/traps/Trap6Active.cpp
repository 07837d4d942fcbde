/*
 * Sends an ordinary enemy to cubePortal, finishes it with DieLast after a wait, then cools down; a
 * boss only takes damage. onContact sets inTrapEnemy before AttackTrap starts the routine, and
 * releaseCaptured empties it again. Both the routine and onDestroy call releaseCaptured, so a trap
 * removed during a capture still finishes its enemy.
 */
#include "game/traps/Trap6Active.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/Trap6Helper.h"
#include "game/traps/TrapRules.h"

void Trap6Active::start() {
    pm = TrapRules::findHero(scene());
    anim = getComponent<wg::Animator>();
    bc = getComponent<wg::BoxCollider>();
    trapHelper = getComponent<Trap6Helper>();
    if (trapHelper) cubePortal = trapHelper->cubePortal;
    TrapRules::play(anim, "Start");
}

void Trap6Active::onContact(wg::Collider& other) {
    if (attackDelay || !TrapRules::gateOpen(pm, other)) return;
    wg::GameObject* enemy = other.gameObject();
    ZombieMotor* zm = enemy->getComponent<ZombieMotor>();
    if (!zm) return;
    if (zm->boss) {
        TrapRules::damage(*enemy, kBossHit);
        // Emptied so that the release later in this cycle finds nobody to finish.
        inTrapEnemy = {};
    } else {
        zm->PortalTrap(cubePortal.get());
        inTrapEnemy = enemy;
    }
    AttackTrap();
}

void Trap6Active::AttackTrap() {
    if (attackDelay) return;
    startRoutine(cycle());
}

// Does nothing when no enemy is stored or the stored one no longer exists, so a second call is
// harmless.
void Trap6Active::releaseCaptured() {
    wg::GameObject* enemy = inTrapEnemy.get();
    inTrapEnemy = {};  // once only: the trap may be undone in the frame the capture ends
    if (!enemy) return;
    if (ZombieMotor* zm = enemy->getComponent<ZombieMotor>()) zm->DieLast();
}

void Trap6Active::onDestroy() { releaseCaptured(); }

wg::Routine Trap6Active::cycle() {
    TrapRules::play(anim, "Attack");
    TrapRules::switchOn(bc.get(), false);
    attackDelay = true;
    co_await wg::seconds(kCaptureTime);
    releaseCaptured();
    // The trap stays blocked for kCaptureTime plus kCoolDown, after a boss hit as well.
    co_await wg::seconds(kCoolDown);
    TrapRules::play(anim, "Start");
    attackDelay = false;
    TrapRules::switchOn(bc.get(), true);
}

WG_REGISTER(Trap6Active) {
    type.field("anim", &Trap6Active::anim)
        .field("attackDelay", &Trap6Active::attackDelay)
        .field("bc", &Trap6Active::bc)
        .field("pm", &Trap6Active::pm)
        .field("trapHelper", &Trap6Active::trapHelper)
        .field("cubePortal", &Trap6Active::cubePortal)
        .field("inTrapEnemy", &Trap6Active::inTrapEnemy)
        .method("AttackTrap", &Trap6Active::AttackTrap);
}
