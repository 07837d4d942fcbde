/*
 * Flips one shared flag and applies it to the whole list, so panels that were out of step fall
 * into line on the next toggle.
 */
#include "game/presentation/ShowUnshowPane.h"

#include "engine/core/TypeBuilder.h"

void ShowUnshowPane::SetActiveOrUnActive() {
    visible = !visible;
    for (const auto& ref : panelGO)
        if (wg::GameObject* o = ref.get()) o->setActive(visible);
}

WG_REGISTER(ShowUnshowPane) {
    type.field("panelGO", &ShowUnshowPane::panelGO)
        .field("visible", &ShowUnshowPane::visible)
        .method("SetActiveOrUnActive", &ShowUnshowPane::SetActiveOrUnActive);
}
