/*
 * Maps the locale environment to one of two language codes and holds the run's choice in a single
 * process-wide string that starts as "en".
 */
#include "engine/platform/SystemLanguage.h"

#include <cstdlib>
#include <cstring>

namespace wg {

std::string SystemLanguage::detect(const Getenv& getenv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* value = getenv ? getenv(name) : std::getenv(name);
        if (!value || !*value) continue;
        // The first non-empty variable decides alone: LC_ALL="de_DE" with LANG="ru_RU" returns
        // "en", because LANG is not reached.
        return std::strncmp(value, "ru", 2) == 0 ? "ru" : "en";
    }
    return "en";
}

std::string SystemLanguage::choose(const std::string& override, const Getenv& getenv) {
    return override.empty() ? detect(getenv) : override;
}

namespace {
std::string& currentLanguage() {
    static std::string language = "en";
    return language;
}
}  // namespace

const std::string& SystemLanguage::current() { return currentLanguage(); }
void SystemLanguage::setCurrent(std::string language) { currentLanguage() = std::move(language); }

}  // namespace wg
