// A game controller through the console: the left stick runs the hero in level 1, the right stick
// turns the camera, A jumps, start pauses and the d-pad and A walk the pause panel; in the main
// menu the d-pad walks the buttons and A opens the settings. Pulling the controller out stops it.
#include <algorithm>

#include "engine/input/Gamepad.h"
#include "engine/platform/InputCommands.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {

namespace {

using nlohmann::json;

void step(ConsoleHarness& run, int frames) { run.ok({{"cmd", "step"}, {"frames", frames}}); }
// The value comes back as json, so each caller picks its type: position is indexed as an array,
// CameraAngle is converted to float.
json hero(ConsoleHarness& run, const char* component, const char* field) {
    return run.ok({{"cmd", "get"}, {"object", "tag:Player"}, {"component", component}, {"field", field}})["value"];
}
// Down and up each get a frame of their own, so the scene runs once with the button held and once
// after its release. A tap therefore costs two frames.
void tap(ConsoleHarness& run, const char* button) {
    run.ok({{"cmd", "pad"}, {"button", button}, {"state", "down"}});
    step(run, 1);
    run.ok({{"cmd", "pad"}, {"button", button}, {"state", "up"}});
    step(run, 1);
}
// The component reports its focus as an object id, which a second query turns into a name. With
// nothing focused the id is null and the result is an empty string, so callers can compare without
// a null check.
std::string focusedName(ConsoleHarness& run, const char* focusPath) {
    const json id = run.ok(
        {{"cmd", "get"}, {"object", focusPath}, {"component", "GamepadMenuFocus"}, {"field", "focused"}})["value"];
    return id.is_null() ? "" : run.ok({{"cmd", "find"}, {"object", id}})["objects"][0]["name"].get<std::string>();
}

// The controller's state is reached without an instance and so outlives any one harness. Resetting
// it on both sides keeps a held stick or button from leaking into the next test.
class GamepadScenario : public ::testing::Test {
protected:
    void SetUp() override { Gamepad::reset(); }
    void TearDown() override { Gamepad::reset(); }
};

}  // namespace

TEST_F(GamepadScenario, SticksAndButtonsPlayALevelAndTheDpadWalksThePausePanel) {
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    step(run, 30);
    const json before = hero(run, "Transform", "position");
    const float angle = hero(run, "PlayerMotor", "CameraAngle");

    run.ok({{"cmd", "pad"}, {"axis", "lefty"}, {"value", -1}});
    run.ok({{"cmd", "pad"}, {"axis", "rightx"}, {"value", 1}});
    step(run, 60);
    const json after = hero(run, "Transform", "position");
    // The height at index 1 is left out, so settling on the ground does not count as running.
    const float dx = after[0].get<float>() - before[0].get<float>(),
                dz = after[2].get<float>() - before[2].get<float>();
    // This is a squared distance: 4 means more than 2 units, in whichever direction, since the
    // camera turns during the run.
    EXPECT_GT(dx * dx + dz * dz, 4.0f) << "a second of full stick runs the hero";
    EXPECT_GT(hero(run, "PlayerMotor", "CameraAngle").get<float>(), angle + 50) << "the right stick turns";
    // A stick value holds until it is changed, so both axes go back to zero before the ground
    // height is measured for the jump.
    run.ok({{"cmd", "pad"}, {"axis", "lefty"}, {"value", 0}});
    run.ok({{"cmd", "pad"}, {"axis", "rightx"}, {"value", 0}});

    step(run, 30);
    const float ground = hero(run, "Transform", "position")[1].get<float>();
    tap(run, "a");  // pressed and let go: a click, as a finger's
    // The frame of the jump's peak is not known, so the height is sampled after each of 20 frames
    // and the largest kept.
    float highest = ground;
    for (int i = 0; i < 20; ++i) {
        step(run, 1);
        highest = std::max(highest, hero(run, "Transform", "position")[1].get<float>());
    }
    EXPECT_GT(highest, ground + 0.3f) << "A presses the jump button";
    step(run, 60);

    tap(run, "start");
    ASSERT_EQ(run.ok({{"cmd", "time"}})["timeScale"], 0) << "start pauses";
    EXPECT_EQ(focusedName(run, "HUD/PauseControls/PadFocus"), "Resume");
    tap(run, "dpdown");
    EXPECT_EQ(focusedName(run, "HUD/PauseControls/PadFocus"), "Restart");
    // Back up to Resume first: A presses whatever has the focus, and that would still be Restart.
    tap(run, "dpup");
    tap(run, "a");
    EXPECT_EQ(run.ok({{"cmd", "time"}})["timeScale"], 1) << "A on Resume resumes";

    run.ok({{"cmd", "pad"}, {"state", "disconnected"}});
    const json parked = hero(run, "Transform", "position");
    run.ok({{"cmd", "pad"}, {"axis", "leftx"}, {"value", 1}});
    // The stick is pushed and the controller pulled with no frame between, so all 30 frames run
    // without it. A push that survived would move the hero far beyond the 0.3 allowed.
    run.ok({{"cmd", "pad"}, {"state", "disconnected"}});
    step(run, 30);
    EXPECT_NEAR(hero(run, "Transform", "position")[0].get<float>(), parked[0].get<float>(), 0.3f) << "pulled out";
}

TEST_F(GamepadScenario, TheDpadWalksTheMainMenuAndAPressesTheFocusedButton) {
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"scene", "MainMenu"}});
    // No button or stick has been used yet, so the controller is announced explicitly before the
    // first focus is read.
    run.ok({{"cmd", "pad"}, {"state", "connected"}});
    step(run, 2);
    const std::string first = focusedName(run, "PadFocus");
    EXPECT_FALSE(first.empty());
    // Up the right-hand column to its top, the settings button.
    for (int i = 0; i < 6; ++i) tap(run, "dpup");
    EXPECT_EQ(focusedName(run, "PadFocus"), "SettingsButton");
    tap(run, "a");
    EXPECT_TRUE(run.scene().find("Settings/Panel")->activeInHierarchy());
    EXPECT_EQ(focusedName(run, "PadFocus").empty(), false);
    // Only the panel's buttons can be reached now.
    for (int i = 0; i < 12; ++i) tap(run, "dpdown");
    EXPECT_EQ(focusedName(run, "PadFocus"), "Close");
    tap(run, "a");
    EXPECT_FALSE(run.scene().find("Settings/Panel")->activeInHierarchy());
}

}  // namespace wg::test
