/*
 * Runs a one-shot trap: the first contact to pass TrapRules::gateOpen marks it spent, turns its
 * collider off and plays the "Attack" clip.
 */
#include "game/traps/Trap7Active.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/TrapRules.h"

void Trap7Active::start() {
    pm = TrapRules::findHero(scene());
    anim = getComponent<wg::Animator>();
    bc = getComponent<wg::BoxCollider>();
    TrapRules::play(anim, "Start");
}

void Trap7Active::onContact(wg::Collider& other) {
    if (spent_ || !TrapRules::gateOpen(pm, other)) return;
    AttackTrap();
}

void Trap7Active::AttackTrap() {
    // Tested here as well as in onContact, because the method is registered by name and can be
    // called without a contact.
    if (spent_) return;
    spent_ = true;
    TrapRules::switchOn(bc.get(), false);
    TrapRules::play(anim, "Attack");
}

WG_REGISTER(Trap7Active) {
    type.field("anim", &Trap7Active::anim)
        .field("bc", &Trap7Active::bc)
        .field("pm", &Trap7Active::pm)
        .method("AttackTrap", &Trap7Active::AttackTrap);
}
