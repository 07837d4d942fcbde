// Picks between a Russian and an English text by the game language; any other language value keeps
// `current` as it is.
#pragma once

#include <string>

#include "game/localization/LocalizationManager.h"

inline std::string localized(const std::string& rus, const std::string& eng, const std::string& current) {
    switch (LocalizationManager::GameLanguage) {
        case Languages::Russian: return rus;
        case Languages::English: return eng;
    }
    return current;
}
