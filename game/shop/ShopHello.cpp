/*
 * Picks the greeting clip by the game language once, at start, and plays it on the audio source
 * found there.
 */
#include "game/shop/ShopHello.h"

#include "engine/core/TypeBuilder.h"
#include "game/localization/LocalizationManager.h"

void ShopHello::start() {
    aSource = getComponent<wg::AudioSource>();
    wg::AudioSource* source = aSource.get();
    if (!source) return;
    // For any other language the source keeps the clip it already has, and that one is played.
    if (LocalizationManager::GameLanguage == Languages::Russian)
        source->clip = aclipRus;
    else if (LocalizationManager::GameLanguage == Languages::English)
        source->clip = aclipEng;
    source->play();
}

WG_REGISTER(ShopHello) {
    type.field("aclipEng", &ShopHello::aclipEng)
        .field("aclipRus", &ShopHello::aclipRus)
        .field("aSource", &ShopHello::aSource);
}
