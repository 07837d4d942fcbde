// Every scene-changing button against the shipped scenes: the ones loaded by name exist, the last
// level ends on the hero's cinematic and is saved, and the leaderboard ranks the heroes from the keys.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/Prefs.h"
#include "engine/render/BlockModel.h"
#include "engine/scene/AssetDb.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/HeroLeaderboard.h"
#include "tests/scenarios/PlayerHands.h"

namespace wg::test {
namespace {

using nlohmann::json;

// Opens a shipped scene through console commands and steps one frame, so that a test begins with
// the scene already running.
struct Game : PlayingHarness {
    void open(const std::string& sceneName) {
        ok({{"cmd", "load"}, {"scene", sceneName}});
        ok({{"cmd", "step"}, {"frames", 1}});
    }
};

TEST(MenuScenes, MenuButtonsReachScenesThatExist) {
    Game game;
    // Scenes reached by name alone report index -1, while a level reports its place in the build
    // order.
    const struct {
        const char* button;
        const char* scene;
        int index;
    } cases[] = {{"MenuCanvas/LeaderboardButton", "LiderBoard", -1},
                 {"MenuCanvas/ShopButton", "ShopMainMenu", -1},
                 {"MenuCanvas/StartButton", "Level1", 1}};
    for (const auto& c : cases) {
        game.open("MainMenu");
        const json at = game.press(c.button);
        EXPECT_EQ(at["scene"], c.scene) << c.button;
        EXPECT_EQ(at["index"], c.index) << c.button;
    }
    for (const char* shell : {"ShopMainMenu", "LiderBoard"}) {
        game.open(shell);
        // The two shells keep their back button under different canvases, so the path depends on
        // the scene.
        EXPECT_EQ(
            game.press(shell == std::string("LiderBoard") ? "BoardCanvas/BackButton" : "Canvas/BackButton")["scene"],
            "MainMenu")
            << shell;
    }
    // The shop reached from a level goes on to the level the hero's saved progress names.
    Prefs::setInt("NoobLvlProgress", 2);
    // Opening the main menu above stored hero 0, so the shop reads the Noob progress set just
    // before and goes on to Level2.
    game.open("Shop");
    EXPECT_EQ(game.press("Canvas/BackButton")["scene"], "Level2");
}

// The main menu's buttons stay apart on the screens phones have, from 16:9 to 20:9 (the settings
// button once sat on top of New game on a 19.5:9 screen).
TEST(MenuScenes, MenuButtonsDoNotOverlapOnPhoneScreens) {
    Game game;
    game.open("MainMenu");
    const char* buttons[] = {"SettingsButton", "StartButton", "ContinueButton", "ShopButton", "LeaderboardButton",
                             "ExitButton",     "HordeButton", "PrevButton",     "NextButton"};
    // The ratios are 16:9 for the first two sizes, 19.5:9 for 2340x1080, and 20:9 for the last
    // two.
    const struct {
        int width, height;
    } screens[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {2400, 1080}, {3200, 1440}};
    for (const auto& size : screens) {
        Screen::setSize(size.width, size.height);
        std::vector<std::pair<std::string, UiRect>> rects;
        for (const char* name : buttons) {
            GameObject* o = game.scene().find(std::string("MenuCanvas/") + name);
            ASSERT_NE(o, nullptr) << name;
            // Read straight after the size change with no frame in between, so the layout has to
            // follow the new screen size at once.
            rects.emplace_back(name, o->getComponent<RectTransform>()->screenRect());
        }
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const UiRect& a = rects[i].second;
            // A button may touch the edge of the screen but not cross it.
            EXPECT_TRUE(a.min.x >= 0 && a.min.y >= 0 && a.max.x <= size.width && a.max.y <= size.height)
                << rects[i].first << " leaves the " << size.width << "x" << size.height << " screen";
            // Starting at i + 1 compares each pair once and no button with itself: nine buttons
            // make 36 pairs per screen.
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const UiRect& b = rects[j].second;
                // Two rectangles are apart when one ends before the other begins on either axis.
                // Touching counts as apart: a button ending at x = 200 and one starting at 200 do
                // not overlap.
                const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
                EXPECT_TRUE(apart) << rects[i].first << " overlaps " << rects[j].first << " at " << size.width << "x"
                                   << size.height;
            }
        }
    }
    // The screen size is global, so it is put back for the tests that run afterwards.
    Screen::setSize(1920, 1080);
}

TEST(MenuScenes, EveryHeroHasAnEndCinematicWithAWayBack) {
    Game game;
    // The position is the stored hero number and the name is the ending of that hero's cinematic
    // scene.
    const char* heroes[6] = {"Noob", "Pro", "Sadako", "PoliceGirl", "Herobrine", "EnderGirl"};
    for (int hero = 0; hero < 6; ++hero) {
        // Has to be set again on each turn, because the previous one ended in the main menu, which
        // stores its own starting hero when it opens.
        Prefs::setInt("ChoiceHero", hero);
        game.open("Level10");
        game.winTheRound();
        EXPECT_EQ(game.press("HUD/Finish/FinishCinematicButton")["scene"], std::string("Level_End_") + heroes[hero]);
        EXPECT_EQ(game.press("Canvas/MenuButton")["scene"], "MainMenu");
    }
}

TEST(MenuScenes, LevelPanelsSaveProgressAndTheLastLevelEndsOnItsCinematic) {
    Game game;
    Prefs::setInt("ChoiceHero", 1);
    game.open("Level1");
    // The first level must not offer the cinematic, just as the last level must not offer a next
    // level.
    EXPECT_EQ(game.scene().find("HUD/Finish/FinishCinematicButton"), nullptr);
    game.winTheRound();
    EXPECT_EQ(game.press("HUD/Finish/ShopButton")["scene"], "Shop");
    // The shop button saves as well: leaving level 1 stores progress 2.
    EXPECT_EQ(Prefs::getInt("ProLvlProgress"), 2);

    // Level 10 is the last level: no next-level button, the cinematic saves the cleared level.
    game.open("Level10");
    EXPECT_EQ(game.scene().find("HUD/Finish/NextLevelButton"), nullptr);
    game.ok({{"cmd", "set"},
             {"object", "GameController"},
             {"component", "GameController"},
             {"field", "coinScoreForTraps"},
             {"value", 40}});
    // Read after the shop visit has already saved once, so only what level 10 adds is measured.
    const int moneyBefore = Prefs::getInt("MoneyPro");
    game.winTheRound();
    EXPECT_EQ(game.press("HUD/Finish/FinishCinematicButton")["scene"], "Level_End_Pro");
    // Progress is the level number plus one even on the last level, so 11 marks a finished
    // campaign and names no level.
    EXPECT_EQ(Prefs::getInt("ProLvlProgress"), 11);
    // A lower bound, because the round itself may bring in coins beyond the 40 set above.
    EXPECT_GE(Prefs::getInt("MoneyPro"), moneyBefore + 40);

    // Continuing a finished campaign replays the last level rather than doing nothing.
    Log::clear();
    game.open("MainMenu");
    // Opening the menu went back to hero 0, so one step is needed to return to hero 1, whose
    // campaign is finished.
    game.press("MenuCanvas/NextButton");
    ASSERT_EQ(Prefs::getInt("ChoiceHero"), 1);
    const json at = game.press("MenuCanvas/ContinueButton");
    EXPECT_EQ(at["scene"], "Level10");
    EXPECT_TRUE(Log::contains("progress 11 is past the last level, continuing at 10"));
}

TEST(MenuScenes, NewGameResetsMoneyForTheFirstThreeHeroesOnly) {
    Game game;
    // One hero from each side of the split: 2 is the last whose money is cleared, and 4 is among
    // those who keep it.
    for (int hero : {2, 4}) {
        Prefs::reset();
        const char* money = hero == 2 ? "MoneySadako" : "MoneyHerobrine";
        const char* progress = hero == 2 ? "SadakoLvlProgress" : "HerobrineLvlProgress";
        Prefs::setInt(money, 500);
        // Progress 2 differs from the expected 1, so the test notices if a new game leaves the old
        // progress in place.
        Prefs::setInt(progress, 2);
        game.open("MainMenu");
        // The menu opens on hero 0, so pressing next as many times as the hero's number arrives at
        // that hero.
        for (int step = 0; step < hero; ++step) game.press("MenuCanvas/NextButton");
        EXPECT_EQ(game.press("MenuCanvas/StartButton")["index"], 1) << hero;
        EXPECT_EQ(Prefs::getInt(progress), 1) << hero;
        EXPECT_EQ(Prefs::getInt(money), hero == 2 ? 0 : 500) << hero;
    }
}

TEST(MenuScenes, LeaderboardRanksByFurthestLevelThenHeroLevel) {
    Game game;
    // Both heroes have reached level 2, so hero level decides between them: Sadako's 6.5 goes
    // ahead of PoliceGirl's 4, although PoliceGirl has the higher hero number.
    Prefs::setInt("PoliceGirlLvlProgress", 2);
    Prefs::setFloat("PoliceGirlLvl", 4);
    Prefs::setInt("SadakoLvlProgress", 2);
    Prefs::setFloat("SadakoLvl", 6.5f);
    Prefs::setInt("ProLvlProgress", 11);  // cleared the last level
    Prefs::setFloat("ProLvl", 2);
    game.open("LiderBoard");
    // Table cells hold a Text component while the podium's name plates hold a TextLabel, so the
    // component can be passed in.
    const auto text = [&](const std::string& path, const char* component = "Text") {
        return game.ok({{"cmd", "get"}, {"object", path}, {"component", component}, {"field", "text"}})["value"]
            .get<std::string>();
    };
    // Progress 11 is shown as Done and missing progress as a dash. Pro comes first with hero level
    // 2, since progress outranks hero level. The three heroes without a save tie on both values
    // and stay in hero order: 0, 4, 5.
    const char* expected[6][3] = {{"Pro", "2", "Done"}, {"Sadako", "6.5", "2"},  {"PoliceGirl", "4", "2"},
                                  {"Noob", "0", "-"},   {"Herobrine", "0", "-"}, {"EnderGirl", "0", "-"}};
    for (int row = 0; row < 6; ++row) {
        // Row objects are numbered from one, so row 0 of the expected table is compared with Row1.
        const std::string base = "BoardCanvas/Table/Row" + std::to_string(row + 1) + "/";
        EXPECT_EQ(text(base + "Name"), expected[row][0]) << row;
        EXPECT_EQ(text(base + "Level"), expected[row][1]) << row;
        EXPECT_EQ(text(base + "Furthest"), expected[row][2]) << row;
    }
    EXPECT_EQ(text("Hall/First/NamePlate/Name", "TextLabel"), "Pro");
    EXPECT_EQ(text("Hall/Third/NamePlate/Name", "TextLabel"), "PoliceGirl");
    // The podium shows the ranked heroes' own models.
    GameObject* first = game.scene().find("Hall/First/Hero");
    ASSERT_NE(first, nullptr);
    const BlockModel* figure = first->getComponent<BlockModel>();
    ASSERT_NE(figure, nullptr);
    // Compares pointers, so the podium has to use the very model the asset database hands out, not
    // merely one that looks alike.
    EXPECT_EQ(figure->model.get(), AssetDb::get<Model>("ProModel").get());
}

}  // namespace
}  // namespace wg::test
