#include "game/localization/Localization.h"

#include "engine/platform/SystemLanguage.h"
#include "game/localization/LocalizationManager.h"

void Localization::onEnable() {
    LocalizationManager::GameLanguage =
        wg::SystemLanguage::current() == "ru" ? Languages::Russian : Languages::English;
}

WG_REGISTER(Localization) {}
