// Pause and fast-forward in level 1 as a player uses them: the HUD's speed button during a wave,
// Escape and the pause panel's buttons, and leaving for the menu from the pause panel.
#include "engine/platform/InputCommands.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {

namespace {

using nlohmann::json;

float timeScale(ConsoleHarness& run) { return run.ok({{"cmd", "time"}})["timeScale"].get<float>(); }

bool clicked(ConsoleHarness& run, const std::string& object) {
    return run.ok({{"cmd", "click"}, {"object", "HUD/PauseControls/" + object}})["clicked"].get<bool>();
}

void tapKey(ConsoleHarness& run, const char* key) {
    run.ok({{"cmd", "key"}, {"key", key}, {"state", "down"}});
    run.ok({{"cmd", "step"}, {"frames", 1}});
    run.ok({{"cmd", "key"}, {"key", key}, {"state", "up"}});
    run.ok({{"cmd", "step"}, {"frames", 1}});
}

bool shown(ConsoleHarness& run, const std::string& object) {
    return run
        .ok({{"cmd", "get"},
             {"object", "HUD/PauseControls/" + object},
             {"component", "GameObject"},
             {"field", "activeInHierarchy"}})["value"]
        .get<bool>();
}

bool panelShown(ConsoleHarness& run) { return shown(run, "PausePanel"); }

}  // namespace

TEST(PauseScenario, FastForwardPauseResumeAndLeaveForTheMenu) {
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    run.ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_FALSE(clicked(run, "SpeedButton")) << "no wave yet";

    run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}});
    run.ok({{"cmd", "step"}, {"seconds", 1}});
    EXPECT_TRUE(clicked(run, "SpeedButton"));
    EXPECT_TRUE(clicked(run, "SpeedButton"));
    EXPECT_EQ(timeScale(run), 3.0f);
    EXPECT_EQ(run.ok({{"cmd", "get"},
                      {"object", "HUD/PauseControls/SpeedButton/Text"},
                      {"component", "Text"},
                      {"field", "text"}})["value"],
              "3\u00d7");

    tapKey(run, "escape");
    EXPECT_EQ(timeScale(run), 0.0f);
    EXPECT_TRUE(panelShown(run));
    EXPECT_TRUE(clicked(run, "PausePanel/Box/Resume"));
    EXPECT_EQ(timeScale(run), 3.0f);
    EXPECT_FALSE(panelShown(run));

    run.ok({{"cmd", "focus"}, {"state", "lost"}});
    run.ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(timeScale(run), 0.0f);
    run.ok({{"cmd", "focus"}, {"state", "gained"}});
    EXPECT_TRUE(panelShown(run));

    EXPECT_TRUE(clicked(run, "PausePanel/Box/MainMenu"));
    run.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(run.ok({{"cmd", "scene"}})["scene"], "MainMenu");
    EXPECT_EQ(timeScale(run), 1.0f);
}

// The result panel is the round's last word: pause and fast-forward leave with the rest of the play
// HUD, a round ended at 3x does not leave the result panel running three times fast, and neither
// Escape nor losing focus puts the pause panel over it.
TEST(PauseScenario, TheRoundsEndTakesThePauseAndSpeedButtonsAwayAtNormalSpeed) {
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    run.ok({{"cmd", "step"}, {"frames", 1}});
    run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}});
    run.ok({{"cmd", "step"}, {"seconds", 1}});
    EXPECT_TRUE(clicked(run, "SpeedButton"));
    EXPECT_TRUE(clicked(run, "SpeedButton"));
    ASSERT_EQ(timeScale(run), 3.0f);

    run.ok({{"cmd", "call"}, {"object", "GameController"}, {"component", "GameController"}, {"method", "FinishRound"}});
    EXPECT_EQ(timeScale(run), 1.0f);
    EXPECT_FALSE(shown(run, "PauseButton"));
    EXPECT_FALSE(shown(run, "SpeedButton"));
    run.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(timeScale(run), 1.0f);

    tapKey(run, "escape");
    run.ok({{"cmd", "focus"}, {"state", "lost"}});
    run.ok({{"cmd", "step"}, {"frames", 1}});
    run.ok({{"cmd", "focus"}, {"state", "gained"}});
    EXPECT_FALSE(panelShown(run)) << "nothing to pause over the result panel";
    EXPECT_EQ(timeScale(run), 1.0f);
}

}  // namespace wg::test
