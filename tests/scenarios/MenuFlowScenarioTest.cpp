// A new player's first campaign steps, all through the console from fresh prefs: the menu, hero 3,
// a new game, level 1 won, on to level 2, back to the menu, and Continue resumes level 2.
#include "tests/scenarios/PlayerHands.h"

namespace wg::test {
namespace {

using nlohmann::json;

struct Player : PlayingHarness {
    json where() { return ok({{"cmd", "scene"}}); }
    void winTheRound() {
        PlayingHarness::winTheRound();
        ASSERT_TRUE(get("HUD/Finish", "GameObject", "activeInHierarchy").get<bool>());
    }
};

TEST(MenuFlowScenario, NewGameWithHeroThreeThenContinueResumesTheNextLevel) {
    Player run;
    run.ok({{"cmd", "prefs"}, {"op", "clear"}});
    run.ok({{"cmd", "load"}, {"index", 0}});
    run.ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(run.where(), json({{"ok", true}, {"scene", "MainMenu"}, {"index", 0}}));

    for (int step = 0; step < 3; ++step) run.press("MenuCanvas/NextButton");
    EXPECT_EQ(run.ok({{"cmd", "prefs"}, {"op", "get"}, {"key", "ChoiceHero"}, {"type", "int"}})["value"], 3);
    EXPECT_TRUE(run.get("Stage/Heroes/PoliceGirl", "GameObject", "active").get<bool>());
    EXPECT_FALSE(run.get("MenuCanvas/ContinueButton", "Button", "interactable").get<bool>());

    run.press("MenuCanvas/StartButton");
    EXPECT_EQ(run.where()["scene"], "Level1");
    EXPECT_EQ(run.where()["index"], 1);
    run.winTheRound();
    run.press("HUD/Finish/NextLevelButton");
    EXPECT_EQ(run.where()["scene"], "Level2");
    EXPECT_EQ(run.ok({{"cmd", "prefs"}, {"op", "get"}, {"key", "PoliceGirlLvlProgress"}, {"type", "int"}})["value"], 2);

    // The hero falls early in level 2 and the player leaves for the menu (which saves nothing).
    run.ok(
        {{"cmd", "call"}, {"object", "GameController"}, {"component", "GameController"}, {"method", "PlayerDieNoHp"}});
    run.ok({{"cmd", "step"}, {"frames", 1}});
    run.press("HUD/HeroDown/MainMenuButton");
    EXPECT_EQ(run.where()["index"], 0);
    // The menu opens on its own starting hero; stepping to hero 3 again shows its game in progress.
    for (int step = 0; step < 3; ++step) run.press("MenuCanvas/NextButton");
    EXPECT_TRUE(run.get("Stage/Heroes/PoliceGirl", "GameObject", "active").get<bool>());
    EXPECT_EQ(run.get("MenuCanvas/InfoPanel/LevelCount", "Text", "text"), "1");
    EXPECT_TRUE(run.get("MenuCanvas/ContinueButton", "Button", "interactable").get<bool>());

    run.press("MenuCanvas/ContinueButton");
    EXPECT_EQ(run.where(), json({{"ok", true}, {"scene", "Level2"}, {"index", 2}}));
}

TEST(MenuFlowScenario, TheHordeButtonOpensTheHordeOutsideTheCampaign) {
    Player run;
    run.ok({{"cmd", "load"}, {"index", 0}});
    run.ok({{"cmd", "step"}, {"frames", 1}});
    run.press("MenuCanvas/HordeButton");
    EXPECT_EQ(run.where(), json({{"ok", true}, {"scene", "Horde"}, {"index", -1}}));
}

}  // namespace
}  // namespace wg::test
