// GameSettings: the player's settings, kept in the prefs file under keys of their own ("Settings."
// prefix, so they never meet the game's keys) and applied the moment they change: master, music
// and effects volume, language (the system's, English or Russian) relabelling every label, frame
// cap and vsync, camera sensitivity, the frame-rate overlay and a colour-blind palette for the trap
// preview's invalid look and the enemy health bar. The same component drives the settings panel of
// the main menu and of the pause panel: its value labels and its step buttons.
#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "game/localization/Languages.h"

class PlayerMotor;
namespace wg {
class Image;
class Material;
class Text;
}  // namespace wg

class GameSettings : public wg::Component {
public:
    static constexpr const char* kMasterVolume = "Settings.MasterVolume";
    static constexpr const char* kMusicVolume = "Settings.MusicVolume";
    static constexpr const char* kEffectsVolume = "Settings.EffectsVolume";
    static constexpr const char* kLanguage = "Settings.Language";  // 0 system, 1 English, 2 Russian
    static constexpr const char* kFrameCap = "Settings.FrameCap";  // 30, 60 or 0 (no cap)
    static constexpr const char* kVsync = "Settings.Vsync";
    static constexpr const char* kCameraSensitivity = "Settings.CameraSensitivity";
    static constexpr const char* kFpsOverlay = "Settings.FpsOverlay";
    static constexpr const char* kColorBlind = "Settings.ColorBlind";

    wg::Ref<wg::GameObject> panel;
    // Content: what the colour-blind palette recolours, with both looks.
    wg::AssetRef<wg::Material> trapErrorMaterial;
    wg::Color errorColor;
    wg::Color errorColorBlind;
    wg::Ref<wg::Image> enemyHpFill;
    wg::Color healthColor;
    wg::Color healthColorBlind;
    // Content: the panel's value labels (any may be missing).
    wg::Ref<wg::Text> masterText, musicText, effectsText, languageText, frameCapText, vsyncText, sensitivityText,
        fpsText, colorBlindText;

    void start() override;
    void update() override;

    // The stored values, each kept to its range (a hand-edited prefs file cannot break the game).
    static float masterVolume();
    static float musicVolume();
    static float effectsVolume();
    static int language();
    static int frameCap();
    static bool vsync();
    static float cameraSensitivity();
    static bool fpsOverlay();
    static bool colorBlind();
    // The language the game speaks for the stored choice: the system's unless one was picked.
    static Languages chosenLanguage();

    void Open();
    void Close();
    // Applies every setting to the running game and refreshes the panel.
    void Apply();

    // The panel's buttons; each stores the new value and applies it at once.
    void StepMasterVolume(int direction);
    void StepMusicVolume(int direction);
    void StepEffectsVolume(int direction);
    void NextLanguage();
    void NextFrameCap();
    void ToggleVsync();
    void StepCameraSensitivity(int direction);
    void ToggleFpsOverlay();
    void ToggleColorBlind();

    static std::string percent(float volume);

private:
    void applyAudio();
    void applyLanguage();
    void applyDisplay();
    void applyCamera();
    void applyPalette();
    void relabel();
    void showValues();
    static void stepVolume(const char* key, float now, int direction);

    int frameRate_ = -1;          // the target the frame cap asks for
    float baseCameraSpeed_ = -1;  // the hero's own turn speed, before the sensitivity
    wg::Ref<PlayerMotor> pm_;
};
