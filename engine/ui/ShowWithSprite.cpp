/*
 * Compares the watched image's sprite with the empty one after each update and switches the target
 * to match.
 */
#include "engine/ui/ShowWithSprite.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"

namespace wg {

void ShowWithSprite::lateUpdate() {
    GameObject* shown = target.get();
    if (!shown || shown == gameObject()) return;
    const Image* watched = image.get();
    const bool picture = watched && watched->sprite.asset && watched->sprite.asset != emptySprite.asset;
    // Acts only on a difference, so a target switched by other code is put back at the next
    // lateUpdate.
    if (shown->activeSelf() != picture) shown->setActive(picture);
}

WG_REGISTER(ShowWithSprite) {
    type.field("image", &ShowWithSprite::image)
        .field("emptySprite", &ShowWithSprite::emptySprite)
        .field("target", &ShowWithSprite::target);
}

}  // namespace wg
