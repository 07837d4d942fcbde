#include "game/localization/Localization.h"

#include "engine/platform/ConsoleCommands.h"
#include "engine/platform/SystemLanguage.h"
#include "game/level/GameSettings.h"
#include "game/localization/LocalizationManager.h"

void Localization::onEnable() {
    // The system's language unless the player picked one in the settings.
    LocalizationManager::GameLanguage = GameSettings::chosenLanguage();
}

WG_REGISTER(Localization) {
    // The console reads and switches the process-wide language: 0 English, 1 Russian.
    wg::ConsoleCommands::registerStaticField(
        "LocalizationManager", "GameLanguage",
        {[] { return nlohmann::json(static_cast<int>(LocalizationManager::GameLanguage)); },
         [](const nlohmann::json& v) -> std::string {
             if (!v.is_number_integer() || (v.get<int>() != 0 && v.get<int>() != 1))
                 return "expected 0 (English) or 1 (Russian)";
             LocalizationManager::GameLanguage = static_cast<Languages>(v.get<int>());
             return {};
         }});
}
