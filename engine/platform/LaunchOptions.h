// LaunchOptions: what the `wavegate` command line asked for, once parsed and checked.
#pragma once

#include <cstdint>
#include <string>

namespace wg {

struct LaunchOptions {
    bool headless = false;
    std::string scene;  // a scene name or a build index as text; empty = build index 0
    std::uint64_t seed = 1;
    float frameStep = 1.0f / 60.0f;  // headless frame step in seconds
    int frames = -1;                 // headless run length; -1 = not limited
    float seconds = -1;
    std::string prefsPath;  // empty = the platform default
    std::string lang;       // "en", "ru" or empty = from the environment
    bool validate = false;
    bool console = false;
    std::string script;
    bool help = false;
    bool version = false;
};

}  // namespace wg
