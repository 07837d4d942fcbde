/*
 * Turns JSON console requests into player input, UI actions and screenshots. install() binds each
 * command name to a handler, and the input handlers check the whole request before they touch
 * Input, Gamepad, AppFocus or the EventSystem, so a refused request changes none of them. Widgets
 * are reached in two ways: pointer works by screen position and updates the mouse state too, while
 * click and press go straight to an object found through ObjectAddress. Success is answered with a
 * small JSON object that mostly echoes what was applied, failure through Console::fail.
 */
#include "engine/platform/InputCommands.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>

#include "engine/input/AppFocus.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/platform/ObjectAddress.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace wg {

namespace {

using Json = nlohmann::json;
using Answer = Console::Answer;

// The error text is written to follow the command's name, so callers put "key " or "pointer " in
// front of it. A missing state for key gives: key needs "state": "down" "up". The match is exact
// and case-sensitive, so "Down" is refused.
bool readState(const Json& r, std::initializer_list<const char*> allowed, std::string& state, std::string& error) {
    if (!r.contains("state") || !r["state"].is_string()) {
        error = "needs \"state\":";
        for (const char* a : allowed) error += std::string(" \"") + a + "\"";
        return false;
    }
    state = r["state"].get<std::string>();
    for (const char* a : allowed)
        if (state == a) return true;
    error = "unknown state \"" + state + "\"";
    return false;
}

// Leaves `out` untouched on failure. The range is checked while the value is still a double,
// because converting a double beyond float's range is undefined: 1e39 is refused here, before the
// cast.
bool readNumber(const Json& r, const char* name, float& out) {
    if (!r.contains(name) || !r[name].is_number()) return false;
    const double d = r[name].get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;  // past a float: refused, not infinity
    out = static_cast<float>(d);
    return true;
}

}  // namespace

// Both ends of the range are allowed. The value goes in as an override that this command never
// lifts; sending 0 sets the override to 0, it does not remove it.
Answer InputCommands::axis(const Json& r) {
    if (!r.contains("name") || !r["name"].is_string())
        return Console::fail("axis needs \"name\": \"Horizontal\" or \"Vertical\"");
    const std::string name = r["name"].get<std::string>();
    if (name != "Horizontal" && name != "Vertical") return Console::fail("unknown axis \"" + name + "\"");
    float value = 0;
    if (!readNumber(r, "value", value) || value < -1 || value > 1)
        return Console::fail("axis needs \"value\": a number from -1 to 1");
    Input::setAxisOverride(name, value);
    return Answer{{"axis", name}, {"value", value}};
}

Answer InputCommands::key(const Json& r) {
    if (!r.contains("key") || !r["key"].is_string()) return Console::fail("key needs \"key\", e.g. \"space\"");
    std::string k = r["key"].get<std::string>();
    // The length is counted in bytes, so a name with non-ASCII letters reaches the limit sooner.
    if (k.empty() || k.size() > 32) return Console::fail("key name must be 1 to 32 characters");
    // Input sees lower-case names, so "Space" and "space" must end up as one key, or a down and an
    // up spelled differently would not match. The cast to unsigned char is needed because tolower
    // is undefined for negative char values.
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only names a real keyboard produces: a made-up one would be held down forever unnoticed.
    if (SDL_GetKeyFromName(k.c_str()) == SDLK_UNKNOWN)
        return Console::fail("unknown key \"" + k + "\" (names as SDL gives them, in lower case: a, space, left, f3)");
    std::string state, error;
    if (!readState(r, {"down", "up"}, state, error)) return Console::fail("key " + error);
    Input::setKey(k, state == "down");
    return Answer{{"key", k}, {"state", state}};
}

// Plays the left mouse button, which the UI knows as pointer 0. x and y are required for "up" as
// well, since the release is delivered at a position.
Answer InputCommands::pointer(Scene& scene, const Json& r) {
    float x = 0, y = 0;
    if (!readNumber(r, "x", x) || !readNumber(r, "y", y))
        return Console::fail("pointer needs \"x\" and \"y\" in screen pixels");
    std::string state, error;
    if (!readState(r, {"down", "move", "up"}, state, error)) return Console::fail("pointer " + error);
    const Vec2 p(x, y);
    // The position is set before the button and the UI call, so whatever reacts to the press
    // already reads the new place.
    Input::setMousePosition(p);
    if (state == "down") {
        Input::setMouseButton(0, true);
        EventSystem::pointerDown(scene, 0, p);
    } else if (state == "move") {
        EventSystem::pointerMove(scene, 0, p);
    } else {
        Input::setMouseButton(0, false);
        EventSystem::pointerUp(scene, 0, p);
    }
    // Hit-tested after the event was delivered, so "over" reflects any change the UI made in
    // response; it is null when nothing is hit.
    GameObject* over = EventSystem::hitTest(scene, p);
    return Answer{{"state", state}, {"over", over ? Json(ObjectAddress::idOf(*over)) : Json(nullptr)}};
}

// Calls the button itself, with no mouse state and no hit test, so a widget drawn on top does not
// matter here. A button that declines is still a normal answer, with "clicked" false and a reason;
// Console::fail is kept for requests that name no usable button.
Answer InputCommands::click(Scene& scene, const Json& r) {
    if (!r.contains("object")) return Console::fail("click needs \"object\"");
    std::string error;
    GameObject* o = ObjectAddress::resolve(scene, r["object"], error);
    if (!o) return Console::fail(error);
    Button* b = o->getComponent<Button>();
    if (!b) return Console::fail(o->path() + " has no Button");
    const bool clicked = b->click();
    Answer a{{"clicked", clicked}};
    // Interactable is looked at first, so a button that is both disabled and inactive reports "not
    // interactable".
    if (!clicked) a["reason"] = !b->interactable ? "not interactable" : "not active";
    return a;
}

// Unlike click, this sends one half of a press, so a caller can hold a widget down over several
// frames and must send "up" itself.
Answer InputCommands::press(Scene& scene, const Json& r) {
    if (!r.contains("object")) return Console::fail("press needs \"object\"");
    std::string error;
    GameObject* o = ObjectAddress::resolve(scene, r["object"], error);
    if (!o) return Console::fail(error);
    std::string state;
    if (!readState(r, {"down", "up"}, state, error)) return Console::fail("press " + error);
    if (!o->activeInHierarchy()) return Console::fail(o->path() + " is not active");
    EventSystem::press(*o, state == "down");
    return Answer{{"object", ObjectAddress::idOf(*o)}, {"state", state}};
}

// The handlers keep a reference to the scene, so it must outlive their registration in the
// console. The capture function is copied into its handler.
void InputCommands::install(Console& console, Scene& scene, Capture capture) {
    console.registerCommand("axis", [](const Json& r) { return axis(r); });
    console.registerCommand("key", [](const Json& r) { return key(r); });
    console.registerCommand("pointer", [&scene](const Json& r) { return pointer(scene, r); });
    console.registerCommand("click", [&scene](const Json& r) { return click(scene, r); });
    console.registerCommand("press", [&scene](const Json& r) { return press(scene, r); });
    // A game controller: {"button": name, "state": "down"|"up"}, {"axis": name, "value": v} or
    // {"state": "connected"|"disconnected"}; names as Gamepad gives them.
    console.registerCommand("pad", [](const Json& r) -> Answer {
        std::string state, error;
        // Axis is tested before button, so a request that carries both is handled as an axis and
        // its button is ignored.
        if (r.contains("axis")) {
            const std::string name = r["axis"].is_string() ? r["axis"].get<std::string>() : "";
            if (!Gamepad::knownAxis(name))
                return Console::fail("unknown pad axis \"" + name +
                                     "\" (leftx, lefty, rightx, righty, lefttrigger, righttrigger)");
            float value = 0;
            if (!readNumber(r, "value", value) || value < -1 || value > 1)
                return Console::fail("pad axis needs \"value\" from -1 to 1");
            // Input from a pad implies that the pad is there, so a script can send it without a
            // "connected" request first. This comes after the checks, so a bad value does not
            // connect a pad.
            Gamepad::setConnected(true);
            Gamepad::setAxis(name, value);
            return Answer{{"axis", name}, {"value", value}};
        }
        if (r.contains("button")) {
            const std::string name = r["button"].is_string() ? r["button"].get<std::string>() : "";
            if (!Gamepad::knownButton(name))
                return Console::fail("unknown pad button \"" + name + "\" (a, b, x, y, start, back, dpup, ...)");
            if (!readState(r, {"down", "up"}, state, error)) return Console::fail("pad " + error);
            Gamepad::setConnected(true);
            Gamepad::setButton(name, state == "down");
            return Answer{{"button", name}, {"state", state}};
        }
        if (!readState(r, {"connected", "disconnected"}, state, error))
            return Console::fail("pad needs \"button\", \"axis\" or " + error);
        Gamepad::setConnected(state == "connected");
        return Answer{{"state", state}};
    });
    // The app losing or getting back the player's attention, as a phone's home button would.
    console.registerCommand("focus", [](const Json& r) -> Answer {
        std::string state, error;
        if (!readState(r, {"lost", "gained"}, state, error)) return Console::fail("focus " + error);
        AppFocus::setFocused(state == "gained");
        return Answer{{"state", state}};
    });
    console.registerCommand("screenshot", [capture](const Json& r) -> Answer {
        if (!r.contains("path") || !r["path"].is_string())
            return Console::fail("screenshot needs \"path\" (a .png file)");
        // Calling an empty std::function throws std::bad_function_call, so a run without a
        // renderer has to be answered here.
        if (!capture)
            return Console::fail("nothing renders in this run: start with --offscreen (or a window) for screenshots");
        const std::string path = r["path"].get<std::string>();
        std::string error;
        if (!capture(path, error)) return Console::fail(error);
        return Answer{{"path", path}};
    });
}

}  // namespace wg
