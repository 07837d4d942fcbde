/*
 * Destroys, as the level loads, whichever of the two finish buttons endCinematic does not call
 * for; one left unset in the scene is skipped.
 */
#include "game/level/FinishPanelChoice.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"

void FinishPanelChoice::awake() {
    wg::GameObject* dropped = endCinematic ? nextLevelButton.get() : endCinematicButton.get();
    if (dropped) scene().destroy(dropped);
}

WG_REGISTER(FinishPanelChoice) {
    type.field("endCinematic", &FinishPanelChoice::endCinematic)
        .field("nextLevelButton", &FinishPanelChoice::nextLevelButton)
        .field("endCinematicButton", &FinishPanelChoice::endCinematicButton);
}
