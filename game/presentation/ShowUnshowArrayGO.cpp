/*
 * Activates one list of objects and deactivates the other through a shared helper. The two calls
 * are independent: an object in both lists ends up in the state set by the later call.
 */
#include "game/presentation/ShowUnshowArrayGO.h"

#include "engine/core/TypeBuilder.h"

namespace {

// Empty references in the list are skipped.
void setAllActive(const std::vector<wg::Ref<wg::GameObject>>& objects, bool active) {
    for (const auto& ref : objects)
        if (wg::GameObject* o = ref.get()) o->setActive(active);
}

}  // namespace

void ShowUnshowArrayGO::ShowItems() { setAllActive(showItemArray, true); }

void ShowUnshowArrayGO::UnShowItems() { setAllActive(unShowItemArray, false); }

WG_REGISTER(ShowUnshowArrayGO) {
    type.field("showItemArray", &ShowUnshowArrayGO::showItemArray)
        .field("unShowItemArray", &ShowUnshowArrayGO::unShowItemArray)
        .method("ShowItems", &ShowUnshowArrayGO::ShowItems)
        .method("UnShowItems", &ShowUnshowArrayGO::UnShowItems);
}
