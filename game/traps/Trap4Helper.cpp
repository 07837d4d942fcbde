/*
 * Spawns one projectile per InstArrow call, taking the position and rotation _instPoint has at
 * that moment, so a shot follows whatever way the point faces when the call comes.
 */
#include "game/traps/Trap4Helper.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"

void Trap4Helper::InstArrow() {
    const wg::GameObject* at = _instPoint.get();
    if (!_shootPref || !at) return;
    scene().instantiate(_shootPref.get(), at->transform().position(), at->transform().rotation());
}

WG_REGISTER(Trap4Helper) {
    type.field("_shootPoint", &Trap4Helper::_shootPoint)
        .field("_shootPref", &Trap4Helper::_shootPref)
        .field("_instPoint", &Trap4Helper::_instPoint)
        .field("_sCol", &Trap4Helper::_sCol)
        .method("InstArrow", &Trap4Helper::InstArrow);
}
