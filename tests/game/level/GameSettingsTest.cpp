// Settings on a small level: each one changed from the panel reaches the running game at once, is
// stored under its own "Settings." key, and comes back when the game starts again from the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/VideoSettings.h"
#include "engine/render/Material.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/GameSettings.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizationText.h"
#include "tests/game/support/LevelFixture.h"

namespace {

// The usual and the colour-blind colours differ in each pair, so a palette that was not applied
// fails the comparison.
const wg::Color kError{1, 0.16f, 0.16f, 0.6f};
const wg::Color kErrorBlind{1, 0.6f, 0.12f, 0.6f};
const wg::Color kHealth{0.49f, 0.75f, 0.35f, 1};
const wg::Color kHealthBlind{0.24f, 0.55f, 0.94f, 1};

// A level with the settings component, a localized label and an enemy health bar to recolour.
class SettingsLevel : public wgtest::LevelFixture {
public:
    // The material comes from outside and is shared, so a test can hand the same one to a second
    // level, as an asset would be. The callback's pointers are local to it, which is why the body
    // looks the objects up again. The frame comes last, so stored settings have been applied by
    // the time a test sees the level.
    explicit SettingsLevel(std::shared_ptr<wg::Material> trapError)
        : wgtest::LevelFixture([trapError](LevelFixture& f) {
              wg::GameObject* label = f.scene.createObject("Title");
              f.deferred<wg::Text>(label)->text = "Play";
              auto* loc = f.deferred<LocalizationText>(label);
              loc->engVers = "Play";
              loc->rusVers = "Играть";
              wg::GameObject* bar = f.scene.createObject("EnemyHpFill");
              auto* fill = f.deferred<wg::Image>(bar);
              wg::GameObject* holder = f.scene.createObject("Settings");
              auto* s = f.deferred<GameSettings>(holder);
              s->trapErrorMaterial.asset = trapError;
              s->errorColor = kError;
              s->errorColorBlind = kErrorBlind;
              s->enemyHpFill = fill;
              s->healthColor = kHealth;
              s->healthColorBlind = kHealthBlind;
          }) {
        settings = scene.findObjectOfType<GameSettings>();
        label = scene.find("Title")->getComponent<wg::Text>();
        fill = scene.find("EnemyHpFill")->getComponent<wg::Image>();
        frames(1);
    }

    wg::AudioMixer& mixer() { return scene.system<wg::AudioSystem>().mixer(); }

    GameSettings* settings = nullptr;
    wg::Text* label = nullptr;
    wg::Image* fill = nullptr;
};

// expectApplied runs twice: right after the change, and on a fresh level after a restart. It may
// therefore rely only on the setting, not on what change did to the first level.
struct SettingCase {
    const char* name;
    std::function<void(GameSettings&)> change;
    std::function<void(SettingsLevel&)> expectApplied;
};

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from sharing a file.
        path_ = std::filesystem::temp_directory_path() / ("wg-settings-" + std::to_string(::getpid()) + ".json");
        // A file left by an earlier run with the same id would bring in old values, so it goes
        // before Prefs opens the path.
        std::filesystem::remove(path_);
        resetProcessState();
        wg::Prefs::open(path_.string());
    }
    void TearDown() override {
        wg::Prefs::reset();
        resetProcessState();
        std::filesystem::remove(path_);
    }
    // These values belong to the process, not to a level, and outlive it. Without the reset, a
    // restarted level could pass on a leftover value although nothing was read from the file.
    static void resetProcessState() {
        LocalizationManager::GameLanguage = Languages::English;
        wg::SystemLanguage::setCurrent("en");
        wg::VideoSettings::setVsync(true);
        wg::Gui::setDebugOverlay(false);
    }
    // The game closed and started again: only the file remains.
    void restart() {
        // Saving must come before the reset, which leaves the file as the only source for the next
        // open.
        ASSERT_TRUE(wg::Prefs::save());
        wg::Prefs::reset();
        resetProcessState();
        wg::Prefs::open(path_.string());
    }

    std::filesystem::path path_;
};

}  // namespace

TEST_F(GameSettingsTest, EachSettingAppliesAtOnceAndSurvivesARestart) {
    const SettingCase cases[] = {
        {"master volume", [](GameSettings& s) { s.StepMasterVolume(-1); },
         [](SettingsLevel& l) { EXPECT_FLOAT_EQ(l.mixer().masterVolume(), 0.9f); }},
        {"music volume",
         [](GameSettings& s) {
             // Ten steps of 0.1 go from 1 to 0. The other two check that the volume does not turn
             // negative.
             for (int i = 0; i < 12; ++i) s.StepMusicVolume(-1);
         },
         [](SettingsLevel& l) {
             EXPECT_FLOAT_EQ(l.mixer().musicVolume(), 0.0f) << "ten steps reach silence and it stays there";
             // Turning the music down leaves the effects alone.
             EXPECT_FLOAT_EQ(l.mixer().effectsVolume(), 1.0f);
         }},
        {"effects volume",
         [](GameSettings& s) {
             // Two steps of 0.1 from 1 give 0.8.
             s.StepEffectsVolume(-1);
             s.StepEffectsVolume(-1);
         },
         [](SettingsLevel& l) { EXPECT_FLOAT_EQ(l.mixer().effectsVolume(), 0.8f); }},
        {"language",
         [](GameSettings& s) {
             // The device language is "en" here, so Russian can only come from the setting.
             s.NextLanguage();
             s.NextLanguage();
         },
         [](SettingsLevel& l) {
             EXPECT_EQ(LocalizationManager::GameLanguage, Languages::Russian);
             EXPECT_EQ(l.label->text, "Играть");
         }},
        {"frame cap", [](GameSettings& s) { s.NextFrameCap(); },
         [](SettingsLevel& l) { EXPECT_EQ(l.scene.time().targetFrameRate, -1) << "60 -> no cap"; }},
        {"vsync", [](GameSettings& s) { s.ToggleVsync(); },
         [](SettingsLevel&) { EXPECT_FALSE(wg::VideoSettings::vsync()); }},
        {"camera sensitivity",
         [](GameSettings& s) {
             // Two steps up make the factor 1.5, and 0.4 * 1.5 gives a speed of 0.6.
             s.StepCameraSensitivity(1);
             s.StepCameraSensitivity(1);
         },
         [](SettingsLevel& l) { EXPECT_FLOAT_EQ(l.pm->CameraAngleSpeed, 0.4f * 1.5f); }},
        {"frame-rate overlay", [](GameSettings& s) { s.ToggleFpsOverlay(); },
         [](SettingsLevel&) { EXPECT_TRUE(wg::Gui::debugOverlay()); }},
        {"colour-blind palette", [](GameSettings& s) { s.ToggleColorBlind(); },
         [](SettingsLevel& l) {
             // The switch has two targets, the shared trap material and the health bar image, and
             // both must follow it.
             EXPECT_EQ(l.settings->trapErrorMaterial->color, kErrorBlind);
             EXPECT_EQ(l.fill->color, kHealthBlind);
         }},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the key of the previous case, so each case starts from the defaults.
        wg::Prefs::deleteAll();
        auto trapError = std::make_shared<wg::Material>();
        trapError->color = kError;
        {
            // The inner block destroys this level before the restart, so the next one cannot lean
            // on its objects.
            SettingsLevel level(trapError);
            c.change(*level.settings);
            c.expectApplied(level);
            // rfind with position 0 matches only at the start of the key, which makes it a prefix
            // test.
            for (const std::string& key : wg::Prefs::keys()) EXPECT_EQ(key.rfind("Settings.", 0), 0u) << key;
        }
        restart();
        // The material outlives the first level and may still hold the colour-blind colour.
        // Putting the usual one back forces the second level to recolour it from the stored
        // setting.
        trapError->color = kError;
        SettingsLevel again(trapError);
        c.expectApplied(again);
    }
}

// The bad values go straight into Prefs, past the Step and Next methods, and are read through the
// static getters without a level. A volume of 7 becomes 1, a cap of 45 becomes 60, language 9
// becomes 0, and a sensitivity of -3 is raised to 0.25.
TEST_F(GameSettingsTest, ABrokenStoredValueFallsBackToTheUsualOne) {
    wg::Prefs::setFloat(GameSettings::kMasterVolume, 7);
    wg::Prefs::setInt(GameSettings::kFrameCap, 45);
    wg::Prefs::setInt(GameSettings::kLanguage, 9);
    wg::Prefs::setFloat(GameSettings::kCameraSensitivity, -3);
    EXPECT_FLOAT_EQ(GameSettings::masterVolume(), 1.0f);
    EXPECT_EQ(GameSettings::frameCap(), 60);
    EXPECT_EQ(GameSettings::language(), 0);
    EXPECT_FLOAT_EQ(GameSettings::cameraSensitivity(), 0.25f);
    // "System" follows the device.
    wg::SystemLanguage::setCurrent("ru");
    // The stored language is still 9, so this goes through the fallback 0, which takes the
    // device's "ru".
    EXPECT_EQ(GameSettings::chosenLanguage(), Languages::Russian);
}
