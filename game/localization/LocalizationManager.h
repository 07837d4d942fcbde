// LocalizationManager: holds the process-wide game language (English until a Localization
// component picks the system's). Not stored in the preference store.
#pragma once

#include "game/localization/Languages.h"

class LocalizationManager {
public:
    static inline Languages GameLanguage = Languages::English;
};
