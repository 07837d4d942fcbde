/*
 * Spawns a copy of the template with the marker's position and rotation, doing nothing if either
 * is unset.
 */
#include "game/presentation/InstGo.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"

void InstGo::InstantGO() {
    const wg::GameObject* point = goPointInst.get();
    if (!prefGo || !point) return;
    wg::GameObject* made =
        scene().instantiate(prefGo.get(), point->transform().position(), point->transform().rotation());
    // The delay counts from the spawn; without the flag the copy is left in the scene.
    if (destroyItAfter) scene().destroy(made, kLifeSeconds);
}

WG_REGISTER(InstGo) {
    type.field("destroyItAfter", &InstGo::destroyItAfter)
        .field("prefGo", &InstGo::prefGo)
        .field("goPointInst", &InstGo::goPointInst)
        .method("InstantGO", &InstGo::InstantGO);
}
