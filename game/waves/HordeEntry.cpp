/*
 * Restores the normal time scale, then asks the scene manager for the horde scene by name.
 */
#include "game/waves/HordeEntry.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

void HordeEntry::PlayHorde() {
    scene().time().timeScale = 1;
    scene().system<wg::SceneManager>().loadScene(kSceneName);
}

WG_REGISTER(HordeEntry) { type.method("PlayHorde", &HordeEntry::PlayHorde); }
