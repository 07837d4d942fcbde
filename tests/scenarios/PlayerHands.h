// PlayerHands: what a scenario does with a player's hands on the shipped content, through the
// console: read and set a field, let frames pass, touch the screen, and the trap build gesture
// (press the build button, drag until the preview is over a spot, lift).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/Screen.h"
#include "engine/platform/InputCommands.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdControllerSet.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {

inline nlohmann::json field(ConsoleHarness& run, const std::string& object, const char* component, const char* name) {
    return run.ok({{"cmd", "get"}, {"object", object}, {"component", component}, {"field", name}})["value"];
}

inline void setField(ConsoleHarness& run, const std::string& object, const char* component, const char* name,
                     const nlohmann::json& value) {
    run.ok({{"cmd", "set"}, {"object", object}, {"component", component}, {"field", name}, {"value", value}});
}

inline int coins(ConsoleHarness& run) { return field(run, "GameController", "GameController", "coinScoreForTraps"); }

inline void step(ConsoleHarness& run, int frames) { run.ok({{"cmd", "step"}, {"frames", frames}}); }

inline nlohmann::json pointer(ConsoleHarness& run, Vec2 at, const char* state) {
    return run.ok({{"cmd", "pointer"}, {"x", at.x}, {"y", at.y}, {"state", state}});
}

// The centre of a widget on screen, in the pointer's pixels.
inline Vec2 centreOf(ConsoleHarness& run, const char* path) {
    GameObject* o = run.scene().find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->getComponent<RectTransform>()->screenRect().center() : Vec2(0);
}

// Where the finger goes so that the preview, a third of the screen above it, lands on `world`:
// what a player judges by eye.
inline Vec2 fingerFor(ConsoleHarness& run, const Vec3& world) {
    const Vec3 s = Camera::main(run.scene())->worldToScreenPoint(world);
    return {s.x, s.y + static_cast<float>(Screen::height() / 3)};
}

// The first half of the build gesture: the finger goes down on the build button. The press answer.
inline nlohmann::json pressBuildButton(ConsoleHarness& run) {
    const nlohmann::json down = pointer(run, centreOf(run, "HUD/TrapBuildButton"), "down");
    step(run, 2);
    return down;
}

// The second half: the finger drags until the preview is over `world` and lifts there.
inline void dragPreviewTo(ConsoleHarness& run, const Vec3& world) {
    const Vec2 finger = fingerFor(run, world);
    pointer(run, finger, "move");
    step(run, 5);
    pointer(run, finger, "up");
    step(run, 2);
}

// A console run that plays as a person would: widgets take clicks and pointers, and the level's ad
// controllers exist (the finish and death panels offer their ads).
struct PlayingHarness : ConsoleHarness {
    PlayingHarness() {
        InputCommands::install(console(), scene(), {});
        AdControllerSet::ensure(scene());
    }
    nlohmann::json get(const std::string& object, const char* component, const char* name) {
        return field(*this, object, component, name);
    }
    // A click, then the frame in which the button's scene load happens; the scene then active.
    nlohmann::json press(const std::string& button) {
        EXPECT_TRUE(ok({{"cmd", "click"}, {"object", button}})["clicked"].get<bool>()) << button;
        ok({{"cmd", "step"}, {"frames", 2}});
        return ok({{"cmd", "scene"}});
    }
    // The level's round won, and a second for the finish panel to come up.
    void winTheRound() {
        ok({{"cmd", "call"}, {"object", "GameController"}, {"component", "GameController"}, {"method", "FinishRound"}});
        ok({{"cmd", "step"}, {"seconds", 1.0}});
    }
};

inline int trapsPlaced(ConsoleHarness& run) {
    return static_cast<int>(run.ok({{"cmd", "find"}, {"tag", "Trap"}})["objects"].size());
}

}  // namespace wg::test
