/*
 * Spawns one projectile at a numbered point, with that point's position and rotation, through five
 * registered methods that take no argument.
 */
#include "game/traps/Trap9Helper.h"

#include "engine/core/ElementAt.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"

void Trap9Helper::fireFrom(int point) {
    // The index is looked up with a check: with three points listed, InstArrow3 and InstArrow4
    // find no slot and fire nothing.
    const wg::Ref<wg::GameObject>* slot = wg::elementAt(instPoints, point);
    const wg::GameObject* at = slot ? slot->get() : nullptr;
    if (!bulletPref || !at) return;
    scene().instantiate(bulletPref.get(), at->transform().position(), at->transform().rotation());
}

WG_REGISTER(Trap9Helper) {
    type.field("instPoints", &Trap9Helper::instPoints)
        .field("bulletPref", &Trap9Helper::bulletPref)
        .method("InstArrow0", &Trap9Helper::InstArrow0)
        .method("InstArrow1", &Trap9Helper::InstArrow1)
        .method("InstArrow2", &Trap9Helper::InstArrow2)
        .method("InstArrow3", &Trap9Helper::InstArrow3)
        .method("InstArrow4", &Trap9Helper::InstArrow4);
}
