// SystemLanguage: the player's language from the locale environment — LC_ALL, LC_MESSAGES, LANG,
// LANGUAGE, the first one set (non-empty) wins; "ru..." is Russian, anything else English.
#pragma once

#include <functional>
#include <string>

namespace wg {

class SystemLanguage {
public:
    using Getenv = std::function<const char*(const char*)>;

    // "ru" or "en". `getenv` is the process environment unless a test passes its own.
    static std::string detect(const Getenv& getenv = {});
    // `override` ("en"/"ru" from --lang) wins when set.
    static std::string choose(const std::string& override, const Getenv& getenv = {});

    // The language this run uses (set once at start-up; the localisation code reads it).
    static const std::string& current();
    static void setCurrent(std::string language);
};

}  // namespace wg
