/*
 * Presses the menu button's handlers directly and checks which scene is loaded and what is saved.
 * The fixture writes a small set of scene files and a build list to a temporary directory, so
 * level numbers and missing scenes are under the test's control. A handler only requests a load;
 * the scene changes in the next frame, which is why the checks step one first. Hero choice, money
 * and progress pass through the process-wide preferences.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/level/GameController.h"
#include "game/menus/MenuButton.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;

// Menu at 0, levels L1..L8 at 1..8, and a few scenes by name. "Shop" and "LiderBoard" do not exist,
// like in the game today.
class MenuButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        wg::Prefs::reset();
        wg::Log::clear();
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/wg-menus-XXXXXX";
        root = mkdtemp(pattern);
        // The list is left open here, grows by one name per turn of the loop and is closed when
        // build.json is written. A scene's position in it is its build index, so Menu gets 0 and
        // L8 gets 8.
        std::string list = R"({"scenes": ["Menu")";
        write("scenes/Menu.json");
        for (int i = 1; i <= 8; ++i) {
            list += ", \"L" + std::to_string(i) + "\"";
            write("scenes/L" + std::to_string(i) + ".json");
        }
        write("build.json", list + "]}");
        write("scenes/Level_End_PoliceGirl.json");
        write("scenes/ShopMainMenu.json");
        content = std::make_unique<wg::ContentLoader>(root.string());
        std::vector<wg::ContentError> errors;
        ASSERT_TRUE(content->loadBuildList(errors));
        // The scene manager is given a raw pointer, and the fixture keeps ownership of the loader.
        scene.system<wg::SceneManager>().setContent(content.get());
    }

    void TearDown() override {
        wg::Prefs::reset();
        fs::remove_all(root);
    }

    // The default text is a valid scene without objects, enough for a test that only asks which
    // scene was loaded.
    void write(const std::string& path, const std::string& text = R"({"objects": []})") {
        fs::create_directories((root / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before anything reads it.
        std::ofstream(root / path) << text;
    }

    // The scene at `buildIndex` with a menu button and, for a level, the hub.
    MenuButton& enter(int buildIndex, bool level, int trapCoins = 0) {
        // The index is assigned directly, with no load, so a test can start at any level without
        // playing up to it.
        scene.buildIndex = buildIndex;
        if (level) {
            wg::GameObject* hub = scene.createObject("GameController");
            // The tag is set before the frame below, in which the button looks for the hub.
            hub->setTag("GameController");
            hub->addComponent<GameController>()->coinScoreForTraps = trapCoins;
        }
        MenuButton* button = scene.createObject("Button")->addComponent<MenuButton>();
        scene.frame(kDt);  // first activation finds the hub
        return *button;
    }

    // Steps the frame in which a pending load is carried out, then reports where the scene has
    // ended up. Without that frame it would return the old index.
    int loadedIndex() {
        scene.frame(kDt);
        return scene.buildIndex;
    }

    fs::path root;
    // Declared before the scene, and members are destroyed in reverse order, so the loader
    // outlives the scene manager that points to it.
    std::unique_ptr<wg::ContentLoader> content;
    wg::Scene scene;
};

TEST_F(MenuButtonTest, NewGameStartsTheHerosProgressAndClearsMoneyForTheFirstThreeOnly) {
    struct Case {
        int hero;
        const char* progress;
        const char* money;
        int moneyAfter;
    };
    // Heroes 0 and 2 lose their 500 coins while heroes 4 and 5 keep them, which covers both sides
    // of the split.
    const Case cases[] = {{2, "SadakoLvlProgress", "MoneySadako", 0},
                          {4, "HerobrineLvlProgress", "MoneyHerobrine", 500},
                          {0, "NoobLvlProgress", "MoneyNoob", 0},
                          {5, "EnderGirlLvlProgress", "MoneyEnder", 500}};
    for (const Case& c : cases) {
        wg::Prefs::reset();
        wg::Prefs::setInt("ChoiceHero", c.hero);
        wg::Prefs::setInt(c.money, 500);
        enter(0, false).StartNewGame();
        EXPECT_EQ(loadedIndex(), 1) << c.hero;
        EXPECT_EQ(wg::Prefs::getInt(c.progress), 1) << c.hero;
        EXPECT_EQ(wg::Prefs::getInt(c.money), c.moneyAfter) << c.hero;
    }
    wg::Prefs::reset();
    // An unknown hero still gets to the first level, but no progress or money key may appear.
    wg::Prefs::setInt("ChoiceHero", 7);
    enter(0, false).StartNewGame();
    EXPECT_EQ(loadedIndex(), 1);
    EXPECT_EQ(wg::Prefs::keys(), std::vector<std::string>{"ChoiceHero"});
}

TEST_F(MenuButtonTest, NextLevelSavesAndLoadsTheFollowingBuildIndex) {
    wg::Prefs::setInt("ChoiceHero", 3);
    wg::Prefs::setInt("MoneyPolice", 10);
    // Leaving index 7 stores progress 8, and the 130 trap coins join the 10 already saved to make
    // 140.
    enter(7, true, 130).NextLvl();
    EXPECT_EQ(loadedIndex(), 8);
    EXPECT_EQ(wg::Prefs::getInt("PoliceGirlLvlProgress"), 8);
    EXPECT_EQ(wg::Prefs::getInt("MoneyPolice"), 140);
    EXPECT_FALSE(wg::Prefs::getString("InvSavePolice").empty());
}

TEST_F(MenuButtonTest, LeavingForAMissingSceneLogsSavesNothingAndTheLevelGoesOn) {
    // Level 8 is the last one and there is no shop scene: pressing again must not pay the coins twice.
    MenuButton& button = enter(8, true, 130);
    for (int press = 0; press < 2; ++press) {
        button.NextLvl();
        button.ShopLevel();
    }
    EXPECT_TRUE(wg::Log::contains("no scene at build index 9"));
    EXPECT_TRUE(wg::Log::contains("unknown scene \"Shop\""));
    // A request that failed must not stay pending, or a later frame would still try to leave the
    // level.
    EXPECT_FALSE(scene.system<wg::SceneManager>().loadPending());
    for (int i = 0; i < 5; ++i) scene.frame(kDt);
    EXPECT_EQ(scene.buildIndex, 8);
    EXPECT_NE(scene.find("Button"), nullptr);
    // An empty list shows that neither press stored coins, progress or inventory.
    EXPECT_EQ(wg::Prefs::keys(), std::vector<std::string>{});
}

TEST_F(MenuButtonTest, ShopFromALevelSavesSoThatContinueResumesAtTheNextLevel) {
    // Adds the scene that the fixture leaves out, so that the same handler now succeeds. It is not
    // in the build list, so it is reached by name.
    write("scenes/Shop.json");
    wg::Prefs::setInt("ChoiceHero", 1);
    enter(7, true).ShopLevel();
    scene.frame(kDt);
    EXPECT_EQ(scene.name, "Shop");
    EXPECT_EQ(wg::Prefs::getInt("ProLvlProgress"), 8);
    // Continuing from the menu uses the progress saved on the way to the shop: 7 + 1 = 8.
    enter(0, false).ContinueGame();
    EXPECT_EQ(loadedIndex(), 8);
}

TEST_F(MenuButtonTest, ContinueAndCinematicDoNothingForAnUnknownHero) {
    // A known hero goes first, to show that the handler does load a cinematic; the loop then shows
    // that it requests nothing for -1 and 6.
    wg::Prefs::setInt("ChoiceHero", 3);
    enter(0, false).FinishCinematic();
    scene.frame(kDt);
    EXPECT_EQ(scene.name, "Level_End_PoliceGirl");
    for (int hero : {-1, 6}) {
        wg::Prefs::setInt("ChoiceHero", hero);
        MenuButton& button = enter(0, false);
        button.ContinueGame();
        button.FinishCinematic();
        EXPECT_FALSE(scene.system<wg::SceneManager>().loadPending()) << hero;
    }
}

TEST_F(MenuButtonTest, EverySceneChangePutsTheTimeScaleBackToOne) {
    // The handlers share one preference store, so order matters: StartNewGame stores progress 1
    // before ContinueGame needs a level to go to.
    const std::pair<const char*, std::function<void(MenuButton&)>> handlers[] = {
        {"RetryLvl", [](MenuButton& b) { b.RetryLvl(); }},
        {"MainMenu", [](MenuButton& b) { b.MainMenu(); }},
        {"StartLvL", [](MenuButton& b) { b.StartLvL(2); }},
        {"Liderboard", [](MenuButton& b) { b.Liderboard(); }},  // missing scene: still 1
        {"NextLvl", [](MenuButton& b) { b.NextLvl(); }},
        {"StartNewGame", [](MenuButton& b) { b.StartNewGame(); }},
        {"ContinueGame", [](MenuButton& b) { b.ContinueGame(); }},
        {"FinishCinematic", [](MenuButton& b) { b.FinishCinematic(); }},
        {"ShopLevel", [](MenuButton& b) { b.ShopLevel(); }},
        {"ShopMMLevel", [](MenuButton& b) { b.ShopMMLevel(); }},
    };
    for (const auto& [name, press] : handlers) {
        MenuButton& button = enter(3, true);
        // Slowed down only after the setup frame. The scale is checked right after the press and
        // once more after the frame that may load the scene, so neither step may leave it at 0.25.
        scene.time().timeScale = 0.25f;
        press(button);
        EXPECT_EQ(scene.time().timeScale, 1) << name;
        scene.frame(kDt);
        EXPECT_EQ(scene.time().timeScale, 1) << name;
        // A handler whose scene is missing leaves the level standing, so its hub and button are
        // removed before the next turn adds new ones.
        scene.clear(false);
    }
}

TEST_F(MenuButtonTest, ExitEndsTheRunAfterTheFrame) {
    wg::HeadlessBackend backend;
    wg::App app(scene, backend);
    MenuButton& button = enter(0, false);
    // The first frame returns true, so the false after ExitGame must come from the request to
    // quit.
    EXPECT_TRUE(app.frame());
    button.ExitGame();
    EXPECT_FALSE(app.frame());
    EXPECT_TRUE(app.quitting());
}

}  // namespace
