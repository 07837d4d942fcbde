// The hero choice of the shipped main menu, driven through the console's buttons, and the component
// alone for content that does not fit six heroes.
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/InputCommands.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"
#include "game/menus/PlayerChose.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

using nlohmann::json;

// The position in this array is the number stored under ChoiceHero, so the order matters.
const char* const kHeroes[6] = {"Noob", "Pro", "Sadako", "PoliceGirl", "Herobrine", "EnderGirl"};

// Drives the shipped main menu through console commands. The language is set in the constructor
// because the menu's texts are chosen while the scene starts, so a change after open would come
// too late.
struct Menu : ConsoleHarness {
    explicit Menu(const std::string& language = "en") {
        // Installs the input commands, among them the click that press relies on.
        InputCommands::install(console(), scene(), {});
        SystemLanguage::setCurrent(language);
    }
    // Both the system language and the game language outlive the menu, so a Russian run has to
    // restore them for the next test.
    ~Menu() {
        SystemLanguage::setCurrent("en");
        LocalizationManager::GameLanguage = Languages::English;
    }
    void open() {
        ok({{"cmd", "load"}, {"scene", "MainMenu"}});
        ok({{"cmd", "step"}, {"frames", 1}});
    }
    void press(const char* button) {
        // The command reports whether the click landed, so a covered or disabled button fails here
        // rather than in some later check.
        EXPECT_TRUE(ok({{"cmd", "click"}, {"object", std::string("MenuCanvas/") + button}})["clicked"].get<bool>())
            << button;
    }
    std::string label(const char* path) {
        return ok({{"cmd", "get"},
                   {"object", std::string("MenuCanvas/") + path},
                   {"component", "Text"},
                   {"field", "text"}})["value"];
    }
    bool continueEnabled() {
        return ok({{"cmd", "get"},
                   {"object", "MenuCanvas/ContinueButton"},
                   {"component", "Button"},
                   {"field", "interactable"}})["value"];
    }
    // The one hero model shown on the pedestal, or "" when none or several are.
    std::string shownHero() {
        std::string shown;
        for (const char* hero : kHeroes) {
            GameObject* model = scene().find(std::string("Stage/Heroes/") + hero);
            // A missing model counts as hidden, and a second active one makes the result empty, so
            // comparing with a name also proves that no other hero is showing.
            if (!model || !model->activeSelf()) continue;
            if (!shown.empty()) return "";
            shown = hero;
        }
        return shown;
    }
    // The fallback -99 is no hero number, so a key that was never stored can't be mistaken for
    // hero 0.
    int storedChoice() { return Prefs::getInt("ChoiceHero", -99); }
};

TEST(PlayerChose, OpeningStoresTheMenusOwnStartingHeroWhateverWasStored) {
    Menu menu;
    // Hero 4 is stored first so that the 0 read back must have been written by the menu as it
    // opened.
    Prefs::setInt("ChoiceHero", 4);
    menu.open();
    EXPECT_EQ(menu.storedChoice(), 0);
    EXPECT_EQ(menu.shownHero(), "Noob");
    EXPECT_EQ(menu.label("InfoPanel/LevelCount"), "0");  // no save yet: level 0, nothing to continue
    EXPECT_FALSE(menu.continueEnabled());
}

TEST(PlayerChose, StepsWrapBothWaysShowingOneHeroAndStoringEachChoice) {
    Menu menu;
    menu.open();
    // Stepping back from 0 wraps to 5, and the next step forward wraps from 5 to 0.
    menu.press("PrevButton");
    EXPECT_EQ(menu.shownHero(), "EnderGirl");
    EXPECT_EQ(menu.storedChoice(), 5);
    menu.press("NextButton");
    EXPECT_EQ(menu.shownHero(), "Noob");
    EXPECT_EQ(menu.storedChoice(), 0);
    // Visits heroes 1 to 5 in turn; the press after the loop then checks the wrap at the upper end
    // once more.
    for (int hero = 1; hero < 6; ++hero) {
        menu.press("NextButton");
        EXPECT_EQ(menu.shownHero(), kHeroes[hero]);
        EXPECT_EQ(menu.storedChoice(), hero);
    }
    menu.press("NextButton");
    EXPECT_EQ(menu.shownHero(), "Noob");
}

TEST(PlayerChose, LevelInShortestFormAndContinueOnlyForProgressAboveZero) {
    Menu menu;
    // The three saved heroes separate the two rules. 3.0 is shown as "3" and 7.5 keeps its
    // fraction, while only progress 2 enables Continue; 0 and -1 do not, even though hero 4 has a
    // level.
    Prefs::setFloat("PoliceGirlLvl", 3.0f);
    Prefs::setInt("PoliceGirlLvlProgress", 2);
    Prefs::setFloat("HerobrineLvl", 7.5f);
    Prefs::setInt("HerobrineLvlProgress", 0);
    Prefs::setInt("EnderGirlLvlProgress", -1);
    menu.open();
    const struct {
        const char* level;
        bool canContinue;
    } expected[6] = {{"0", false}, {"0", false}, {"0", false}, {"3", true}, {"7.5", false}, {"0", false}};
    for (int hero = 0; hero < 6; ++hero) {
        EXPECT_EQ(menu.label("InfoPanel/LevelCount"), expected[hero].level) << kHeroes[hero];
        EXPECT_EQ(menu.continueEnabled(), expected[hero].canContinue) << kHeroes[hero];
        // Pressed after the checks, so the first turn looks at the hero the menu opened on.
        menu.press("NextButton");
    }
}

TEST(PlayerChose, TextsFollowTheSystemLanguage) {
    for (const char* language : {"en", "ru"}) {
        // Each language gets a menu of its own, because the texts are set when the scene starts.
        Menu menu(language);
        menu.open();
        const bool russian = std::string(language) == "ru";
        for (int hero = 0; hero < 2; ++hero) {
            // The expected texts come from the component's own fields, so rewording them in the
            // scene doesn't break the test.
            const json fields =
                menu.ok({{"cmd", "get"}, {"object", "HeroChoice"}, {"component", "PlayerChose"}})["value"];
            const std::string info = fields[russian ? "rusPlayerInfo" : "playerInfo"][hero];
            const std::string wish = fields[russian ? "rusPlayerWish" : "playerWish"][hero];
            // Two empty strings would compare equal and prove nothing, so an empty field ends the
            // test.
            ASSERT_FALSE(info.empty());
            EXPECT_EQ(menu.label("InfoPanel/Info"), info) << language << " " << hero;
            EXPECT_EQ(menu.label("InfoPanel/Wish"), wish) << language << " " << hero;
            menu.press("NextButton");
        }
        EXPECT_EQ(menu.label("StartButton/Caption"), russian ? "Новая игра" : "New game");
        EXPECT_EQ(menu.label("InfoPanel/LevelCaption"), russian ? "Уровень" : "Level");
    }
}

// Content with a starting index outside the six, or fewer entries than heroes, never reads past an
// array: the index comes round the ring and missing entries are left out, each said in the log.
TEST(PlayerChose, OutOfRangeIndexAndShortArraysWrapAndLog) {
    // This test builds a bare scene without the console harness, so it clears the shared store and
    // log itself.
    Prefs::reset();
    Log::clear();
    Scene scene;
    GameObject* a = scene.createObject("A");
    GameObject* b = scene.createObject("B");
    Text* info = scene.createObject("Info")->addComponent<Text>();
    Text* level = scene.createObject("Level")->addComponent<Text>();
    Button* cont = scene.createObject("Continue")->addComponent<Button>();
    PlayerChose* chose = scene.createObject("Choice")->addComponent<PlayerChose>();
    // Only two of the six heroes get a model and an info text, so heroes 2 to 5 lie past the end
    // of both arrays.
    chose->playerGO = {Ref<GameObject>(a), Ref<GameObject>(b)};
    chose->playerInfo = {"a", "b"};
    chose->playerInfoText = Ref<Text>(info);
    chose->playerLvlCountText = Ref<Text>(level);
    chose->continueGame = Ref<Button>(cont);
    // 13 is two full rounds of six plus one, so it comes to rest on hero 1, the last one that has
    // entries here.
    chose->currecntCounter = 13;
    Prefs::setFloat("ProLvl", 2);
    Prefs::setInt("ProLvlProgress", 1);
    info->text = "before";
    // The first frame starts the component, which corrects the index, stores the choice and fills
    // in the texts.
    scene.frame(1.0f / 60.0f);

    EXPECT_EQ(chose->currecntCounter, 1);
    EXPECT_EQ(Prefs::getInt("ChoiceHero"), 1);
    EXPECT_TRUE(Log::contains("hero index 13 is outside 0..5"));
    EXPECT_TRUE(Log::contains("playerGO has 2 entries"));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(info->text, "b");
    EXPECT_EQ(level->text, "2");
    EXPECT_TRUE(cont->interactable);

    chose->NextPlayerGo();  // hero 2 has no model and no text: nothing shown, the old text stays
    EXPECT_EQ(chose->currecntCounter, 2);
    EXPECT_FALSE(a->activeSelf() || b->activeSelf());
    EXPECT_EQ(info->text, "b");
    // Continue was enabled for hero 1, so it has to be switched off again for hero 2, who has no
    // saved progress.
    EXPECT_FALSE(cont->interactable);
    // Stepping back from -4 gives -5, and an index below zero lands on the last hero, 5. Plain
    // wrapping by six would give 1 instead.
    chose->currecntCounter = -4;
    chose->PrevPlayerGo();
    EXPECT_EQ(chose->currecntCounter, 5);
    EXPECT_EQ(Prefs::getInt("ChoiceHero"), 5);
    // No fixture tidies up after this test, so the stored hero and level are removed here.
    Prefs::reset();
}

}  // namespace
}  // namespace wg::test
