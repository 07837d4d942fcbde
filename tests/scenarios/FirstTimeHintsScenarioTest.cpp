// Level 1's first-time hints as a new player meets them: each waits for its action (run, strike,
// open a chest, start the wave, place a trap, undo), the skip button ends them, and a hero who has
// seen them does not see them again while another hero still does.
#include "engine/input/Screen.h"
#include "engine/platform/InputCommands.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/level/FirstTimeHints.h"
#include "game/level/GameController.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {

namespace {

using nlohmann::json;

void step(ConsoleHarness& run, int frames) { run.ok({{"cmd", "step"}, {"frames", frames}}); }

FirstTimeHints& hints(ConsoleHarness& run) { return *run.scene().find("Hints")->getComponent<FirstTimeHints>(); }
bool bubbleShown(ConsoleHarness& run) { return run.scene().find("Hints/Bubble")->activeInHierarchy(); }

void loadLevel1As(ConsoleHarness& run, int hero) {
    run.ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "ChoiceHero"}, {"value", hero}});
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    step(run, 2);
}

Vec2 centreOf(ConsoleHarness& run, const char* path) {
    return run.scene().find(path)->getComponent<RectTransform>()->screenRect().center();
}

// Ends the round from its update, which runs after every update of the level's own components, as
// the last enemy's death can end it late in a frame.
class RoundEnder : public Component {
public:
    void update() override {
        if (armed) scene().findComponentWithTag<GameController>("GameController")->FinishRound();
        armed = false;
    }
    bool armed = false;
};

void press(ConsoleHarness& run, Vec2 at) {
    run.ok({{"cmd", "pointer"}, {"x", at.x}, {"y", at.y}, {"state", "down"}});
    step(run, 2);
    run.ok({{"cmd", "pointer"}, {"x", at.x}, {"y", at.y}, {"state", "up"}});
    step(run, 2);
}

}  // namespace

TEST(FirstTimeHintsScenario, EachHintWaitsForItsActionInTurn) {
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    loadLevel1As(run, 0);
    ASSERT_TRUE(bubbleShown(run));
    EXPECT_EQ(hints(run).step, FirstTimeHints::Move);
    // Paused, the hint steps aside for the pause panel and comes back on resume.
    run.ok({{"cmd", "click"}, {"object", "HUD/PauseControls/PauseButton"}});
    step(run, 1);
    EXPECT_FALSE(bubbleShown(run));
    run.ok({{"cmd", "click"}, {"object", "HUD/PauseControls/PausePanel/Box/Resume"}});
    step(run, 1);
    EXPECT_TRUE(bubbleShown(run));
    step(run, 120);
    EXPECT_EQ(hints(run).step, FirstTimeHints::Move) << "standing still teaches nothing";

    run.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 1}});
    step(run, 60);
    run.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 0}});
    EXPECT_EQ(hints(run).step, FirstTimeHints::Action);

    press(run, centreOf(run, "HUD/ActionButton"));
    EXPECT_EQ(hints(run).step, FirstTimeHints::Chest);
    run.ok({{"cmd", "set"},
            {"object", "tag:Player"},
            {"component", "PlayerMotor"},
            {"field", "openChest"},
            {"value", true}});
    step(run, 1);
    EXPECT_EQ(hints(run).step, FirstTimeHints::StartWave);

    run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}});
    step(run, 1);
    EXPECT_EQ(hints(run).step, FirstTimeHints::PlaceTrap);

    // A trap placed on the path in front of the hero, then its undo window let pass.
    run.ok({{"cmd", "set"},
            {"object", "tag:Player"},
            {"component", "Transform"},
            {"field", "position"},
            {"value", {10, 0, -12}}});
    step(run, 90);
    press(run, centreOf(run, "HUD/TrapBuildButton"));
    step(run, 1);
    EXPECT_EQ(hints(run).step, FirstTimeHints::Undo);
    EXPECT_TRUE(run.scene().find("HUD/TrapUndoButton")->activeInHierarchy());
    run.ok({{"cmd", "step"}, {"seconds", 3.5}});
    EXPECT_TRUE(hints(run).done());
    EXPECT_FALSE(bubbleShown(run));

    loadLevel1As(run, 0);
    EXPECT_FALSE(bubbleShown(run)) << "once per hero";
}

TEST(FirstTimeHintsScenario, TheHintIsGoneInTheFrameTheRoundEnds) {
    ConsoleHarness run;
    loadLevel1As(run, 0);
    ASSERT_TRUE(bubbleShown(run));
    auto* ender = run.scene().createObject("RoundEnder")->addComponent<RoundEnder>();
    step(run, 1);
    ASSERT_TRUE(bubbleShown(run));
    ender->armed = true;
    step(run, 1);
    ASSERT_TRUE(run.scene().find("HUD/Finish")->activeInHierarchy());
    EXPECT_FALSE(bubbleShown(run)) << "drawn over the result panel";
}

TEST(FirstTimeHintsScenario, SkippingEndsThemForThatHeroOnly) {
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    loadLevel1As(run, 2);
    ASSERT_TRUE(bubbleShown(run));
    EXPECT_TRUE(run.ok({{"cmd", "click"}, {"object", "Hints/Bubble/Skip"}})["clicked"].get<bool>());
    EXPECT_FALSE(bubbleShown(run));
    EXPECT_EQ(run.ok({{"cmd", "prefs"}, {"op", "get"}, {"key", "FirstTimeHints.Sadako"}, {"type", "int"}})["value"],
              FirstTimeHints::StepCount);

    loadLevel1As(run, 2);
    EXPECT_FALSE(bubbleShown(run));
    loadLevel1As(run, 3);
    EXPECT_TRUE(bubbleShown(run)) << "another hero still gets them";

    // Level 2 has none.
    run.ok({{"cmd", "load"}, {"scene", "Level2"}});
    EXPECT_EQ(run.scene().find("Hints"), nullptr);
}

}  // namespace wg::test
