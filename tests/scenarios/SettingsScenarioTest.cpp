// The settings as a player uses them from the main menu: the language switched on the panel
// relabels every label of the menu at once and the next level speaks it too; the choice is kept
// under its own key.
#include "engine/platform/InputCommands.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizationText.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {

namespace {

// Every localized label of the scene that does not show the text of `language`. A label that has
// never been shown localizes itself when it first is, so a fresh scene is checked on its shown ones.
std::vector<std::string> wronglyLabelled(Scene& scene, Languages language, bool hiddenToo = true) {
    std::vector<std::string> wrong;
    for (LocalizationText* loc : scene.findObjectsOfType<LocalizationText>(hiddenToo)) {
        const Text* text = loc->gameObject()->getComponent<Text>();
        const std::string& want = language == Languages::Russian ? loc->rusVers : loc->engVers;
        if (text && text->text != want) wrong.push_back(loc->gameObject()->path() + ": " + text->text);
    }
    return wrong;
}

}  // namespace

TEST(SettingsScenario, TheLanguageChosenInTheMenuRelabelsEverythingAtOnceAndStays) {
    SystemLanguage::setCurrent("en");
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"scene", "MainMenu"}});
    run.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_TRUE(wronglyLabelled(run.scene(), Languages::English).empty());

    run.ok({{"cmd", "click"}, {"object", "MenuCanvas/SettingsButton"}});
    run.ok({{"cmd", "click"}, {"object", "Settings/Panel/Box/Language/Value"}});  // English
    run.ok({{"cmd", "click"}, {"object", "Settings/Panel/Box/Language/Value"}});  // Russian
    EXPECT_EQ(LocalizationManager::GameLanguage, Languages::Russian);
    const auto wrong = wronglyLabelled(run.scene(), Languages::Russian);
    EXPECT_TRUE(wrong.empty()) << wrong.front();
    EXPECT_EQ(run.ok({{"cmd", "prefs"}, {"op", "get"}, {"key", "Settings.Language"}, {"type", "int"}})["value"], 2);

    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    run.ok({{"cmd", "step"}, {"frames", 2}});
    for (const std::string& w : wronglyLabelled(run.scene(), Languages::Russian, false)) ADD_FAILURE() << w;
    const std::string caption = run.ok(
        {{"cmd", "get"}, {"object", "HUD/StartWave/Caption"}, {"component", "Text"}, {"field", "text"}})["value"];
    EXPECT_EQ(caption.rfind("! Старт Волны !\n", 0), 0u) << caption;

    // Back to the system's language from the pause panel's copy of the settings.
    run.ok({{"cmd", "click"}, {"object", "HUD/PauseControls/PauseButton"}});
    run.ok({{"cmd", "click"}, {"object", "HUD/PauseControls/PausePanel/Box/SettingsButton"}});
    EXPECT_TRUE(run.ok({{"cmd", "click"}, {"object", "HUD/PauseControls/Settings/Panel/Box/Language/Value"}})["clicked"]
                    .get<bool>());
    EXPECT_EQ(LocalizationManager::GameLanguage, Languages::English);
    for (const std::string& w : wronglyLabelled(run.scene(), Languages::English)) ADD_FAILURE() << w;
    LocalizationManager::GameLanguage = Languages::English;
}

TEST(SettingsScenario, TheFrameCapHoldsInScenesWhoseFrameRateReadoutSetsItsOwnTarget) {
    ConsoleHarness run;
    run.ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "Settings.FrameCap"}, {"value", 30}});
    for (const char* scene : {"MainMenu", "Level2"}) {
        SCOPED_TRACE(scene);
        run.ok({{"cmd", "load"}, {"scene", scene}});
        run.ok({{"cmd", "step"}, {"frames", 2}});
        EXPECT_EQ(run.scene().time().targetFrameRate, 30);
    }
}

}  // namespace wg::test
