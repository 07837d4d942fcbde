// InputCommands: the console's input and UI commands — axis, key, pointer, click, press — and
// screenshot (through whatever renders: the SDL backend supplies the capture function).
// Injected input takes effect at the next frame, exactly as real input would.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/Console.h"

namespace wg {

class Scene;

class InputCommands {
public:
    // Writes a PNG of the current frame to the path; false with a reason.
    using Capture = std::function<bool(const std::string& path, std::string& error)>;

    // `capture` may be empty (headless): the screenshot command then says how to get one.
    static void install(Console& console, Scene& scene, Capture capture);

    static Console::Answer axis(const nlohmann::json& r);
    static Console::Answer key(const nlohmann::json& r);
    static Console::Answer pointer(Scene& scene, const nlohmann::json& r);
    static Console::Answer click(Scene& scene, const nlohmann::json& r);
    static Console::Answer press(Scene& scene, const nlohmann::json& r);
};

}  // namespace wg
