/*
 * Reads each player setting from the preference store, corrects values out of range, and pushes
 * them into the audio mixer, localisation, frame timing, hero camera and palette. The store is the
 * only holder of the settings: a button handler writes one key and then calls Apply, which reads
 * everything back, so nothing is passed between the two. Apply sets the language before it fills
 * the panel's labels, because their wording depends on it. Start must record the hero's camera
 * speed before the first Apply, since Apply overwrites that speed.
 */
#include "game/level/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/VideoSettings.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizationTMPtext.h"
#include "game/localization/LocalizationText.h"
#include "game/menus/PlayerChose.h"
#include "game/player/PlayerMotor.h"
#include "game/waves/EnemySpawnSystem.h"

namespace {

constexpr float kVolumeStep = 0.1f;
constexpr float kSensitivityStep = 0.25f;
constexpr float kMinSensitivity = 0.25f;
constexpr float kMaxSensitivity = 3.0f;
// The order is the one NextFrameCap cycles through, and frameCap accepts no other value. The 60 it
// falls back to must stay in this list.
constexpr int kFrameCaps[] = {30, 60, 0};

// The finite test comes first because std::clamp lets NaN through: its comparisons are all false.
// An infinite value also gives the fallback instead of the nearer limit.
float storedFloat(const char* key, float fallback, float lo, float hi) {
    const float v = wg::Prefs::getFloat(key, fallback);
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Asks for the language now in force, not the stored choice, so text built through say is right
// only after applyLanguage has run.
bool russian() { return LocalizationManager::GameLanguage == Languages::Russian; }
const char* say(const char* english, const char* russianText) { return russian() ? russianText : english; }

void show(const wg::Ref<wg::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

float GameSettings::masterVolume() { return storedFloat(kMasterVolume, 1, 0, 1); }
float GameSettings::musicVolume() { return storedFloat(kMusicVolume, 1, 0, 1); }
float GameSettings::effectsVolume() { return storedFloat(kEffectsVolume, 1, 0, 1); }
float GameSettings::cameraSensitivity() { return storedFloat(kCameraSensitivity, 1, kMinSensitivity, kMaxSensitivity); }
bool GameSettings::vsync() { return wg::Prefs::getInt(kVsync, 1) != 0; }
bool GameSettings::fpsOverlay() { return wg::Prefs::getInt(kFpsOverlay, 0) != 0; }
bool GameSettings::colorBlind() { return wg::Prefs::getInt(kColorBlind, 0) != 0; }

// An unknown number counts as 0, the system's language, which also keeps the modulo step in
// NextLanguage within 0 to 2.
int GameSettings::language() {
    const int v = wg::Prefs::getInt(kLanguage, 0);
    return v >= 0 && v <= 2 ? v : 0;
}

// A number between the listed caps is not rounded to a neighbour: a stored 45 gives 60.
int GameSettings::frameCap() {
    const int v = wg::Prefs::getInt(kFrameCap, 60);
    return std::find(std::begin(kFrameCaps), std::end(kFrameCaps), v) != std::end(kFrameCaps) ? v : 60;
}

// For choice 0 the system is asked on each call, and any system language except "ru" gives
// English.
Languages GameSettings::chosenLanguage() {
    switch (language()) {
        case 1:
            return Languages::English;
        case 2:
            return Languages::Russian;
        default:
            return wg::SystemLanguage::current() == "ru" ? Languages::Russian : Languages::English;
    }
}

// Rounds to the nearest whole number, since a tenth stored as a float can lie slightly below its
// decimal value and a plain cast would cut it down.
std::string GameSettings::percent(float volume) {
    return std::to_string(static_cast<int>(std::lround(volume * 100))) + "%";
}

void GameSettings::start() {
    pm_ = scene().findComponentWithTag<PlayerMotor>("Player");
    // Taken once, before Apply scales the speed. Reading it later would take an already scaled
    // speed as the base, and the sensitivity would multiply up.
    if (pm_) baseCameraSpeed_ = pm_->CameraAngleSpeed;
    Apply();
}

void GameSettings::update() {
    // A scene's own frame-rate readout sets a target of its own when it starts; the player's cap wins.
    if (time().targetFrameRate != frameRate_) scene().time().targetFrameRate = frameRate_;
}

// Labels are filled from the store before the panel appears, so it doesn't open with old values.
void GameSettings::Open() {
    showValues();
    if (panel) panel->setActive(true);
}

void GameSettings::Close() {
    if (panel) panel->setActive(false);
}

// Safe to repeat, as each step sets a final value computed from the store and not a change to the
// current one. The language step has to precede showValues, or the On/Off words would lag one
// press behind.
void GameSettings::Apply() {
    applyAudio();
    applyLanguage();
    applyDisplay();
    applyCamera();
    applyPalette();
    showValues();
}

void GameSettings::applyAudio() {
    wg::AudioMixer& mixer = scene().system<wg::AudioSystem>().mixer();
    mixer.setMasterVolume(masterVolume());
    mixer.setMusicVolume(musicVolume());
    mixer.setEffectsVolume(effectsVolume());
}

void GameSettings::applyLanguage() {
    const Languages chosen = chosenLanguage();
    // Every button press ends in Apply, so without this exit a volume step would also rewrite all
    // the labels.
    if (chosen == LocalizationManager::GameLanguage) return;
    // Set before relabel, because the labels read this value while they are being rewritten.
    LocalizationManager::GameLanguage = chosen;
    relabel();
}

// Runs start() a second time on live labels, so start() in both label classes must remain
// repeatable.
void GameSettings::relabel() {
    // Labels read the language once, when they start; a change while playing writes them again.
    for (LocalizationText* t : scene().findObjectsOfType<LocalizationText>(true)) t->start();
    for (LocalizationTMPtext* t : scene().findObjectsOfType<LocalizationTMPtext>(true)) t->start();
    for (EnemySpawnSystem* ess : scene().findObjectsOfType<EnemySpawnSystem>(true)) ess->StartBtnText();
    for (PlayerChose* chooser : scene().findObjectsOfType<PlayerChose>(true)) chooser->showTexts();
}

void GameSettings::applyDisplay() {
    const int cap = frameCap();
    // The stored 0 for no cap becomes a target of -1. The result is kept in frameRate_ so that
    // update can restore it.
    frameRate_ = cap > 0 ? cap : -1;
    scene().time().targetFrameRate = frameRate_;
    wg::VideoSettings::setVsync(vsync());
    wg::Gui::setDebugOverlay(fpsOverlay());
}

// Multiplies the recorded base each time: a base of 200 at sensitivity 1.5 gives 300, and going
// back to 1 gives 200 again. The base stays at -1 until start finds a hero, and then the camera is
// left alone.
void GameSettings::applyCamera() {
    if (pm_ && baseCameraSpeed_ >= 0) pm_->CameraAngleSpeed = baseCameraSpeed_ * cameraSensitivity();
}

// Writes one of the two colours in either case, so turning the option off brings the normal look
// back.
void GameSettings::applyPalette() {
    const bool blind = colorBlind();
    if (trapErrorMaterial) trapErrorMaterial->color = blind ? errorColorBlind : errorColor;
    if (enemyHpFill) enemyHpFill->color = blind ? healthColorBlind : healthColor;
}

void GameSettings::showValues() {
    const char* on = say("On", "Вкл");
    const char* off = say("Off", "Выкл");
    show(masterText, percent(masterVolume()));
    show(musicText, percent(musicVolume()));
    show(effectsText, percent(effectsVolume()));
    const int lang = language();
    // The two language names are written in their own language whatever is in force, so a player
    // can find theirs; only the word for the system choice is translated.
    show(languageText, lang == 1 ? "English" : lang == 2 ? "Русский" : say("System", "Системный"));
    const int cap = frameCap();
    show(frameCapText, cap > 0 ? std::to_string(cap) : say("No cap", "Без предела"));
    show(vsyncText, vsync() ? on : off);
    show(sensitivityText, wg::formatNumber(cameraSensitivity()) + "\u00d7");
    show(fpsText, fpsOverlay() ? on : off);
    show(colorBlindText, colorBlind() ? on : off);
}

// A direction of 0 counts as down. Rounding also pulls odd stored values onto the grid: 0.73 steps
// up to 0.8 or down to 0.6.
void GameSettings::stepVolume(const char* key, float now, int direction) {
    // Whole tenths, so ten steps down from full are exactly silence.
    const float next = std::round((now + static_cast<float>(direction > 0 ? 1 : -1) * kVolumeStep) * 10) / 10;
    wg::Prefs::setFloat(key, std::clamp(next, 0.0f, 1.0f));
}

void GameSettings::StepMasterVolume(int direction) {
    stepVolume(kMasterVolume, masterVolume(), direction);
    Apply();
}

void GameSettings::StepMusicVolume(int direction) {
    stepVolume(kMusicVolume, musicVolume(), direction);
    Apply();
}

void GameSettings::StepEffectsVolume(int direction) {
    stepVolume(kEffectsVolume, effectsVolume(), direction);
    Apply();
}

void GameSettings::NextLanguage() {
    wg::Prefs::setInt(kLanguage, (language() + 1) % 3);
    Apply();
}

// The lookup can't miss, because frameCap returns only values from the list, so at + 1 is at most
// the end. The cycle runs 30, 60, 0 and back to 30.
void GameSettings::NextFrameCap() {
    const int* at = std::find(std::begin(kFrameCaps), std::end(kFrameCaps), frameCap());
    wg::Prefs::setInt(kFrameCap, at + 1 == std::end(kFrameCaps) ? kFrameCaps[0] : *(at + 1));
    Apply();
}

void GameSettings::ToggleVsync() {
    wg::Prefs::setInt(kVsync, vsync() ? 0 : 1);
    Apply();
}

// Quarters are exact in a float, so this needs no rounding as the volume does. An odd value keeps
// its offset until it meets a limit: 0.3 goes up to 0.55, but down to 0.25.
void GameSettings::StepCameraSensitivity(int direction) {
    const float next = cameraSensitivity() + static_cast<float>(direction > 0 ? 1 : -1) * kSensitivityStep;
    wg::Prefs::setFloat(kCameraSensitivity, std::clamp(next, kMinSensitivity, kMaxSensitivity));
    Apply();
}

void GameSettings::ToggleFpsOverlay() {
    wg::Prefs::setInt(kFpsOverlay, fpsOverlay() ? 0 : 1);
    Apply();
}

void GameSettings::ToggleColorBlind() {
    wg::Prefs::setInt(kColorBlind, colorBlind() ? 0 : 1);
    Apply();
}

// The strings are the names by which fields and methods are reached from outside C++, so renaming
// a member here means renaming its uses in content too. The hero reference, base speed and frame
// target are left out because they are worked out at run time.
WG_REGISTER(GameSettings) {
    type.field("panel", &GameSettings::panel)
        .field("trapErrorMaterial", &GameSettings::trapErrorMaterial)
        .field("errorColor", &GameSettings::errorColor)
        .field("errorColorBlind", &GameSettings::errorColorBlind)
        .field("enemyHpFill", &GameSettings::enemyHpFill)
        .field("healthColor", &GameSettings::healthColor)
        .field("healthColorBlind", &GameSettings::healthColorBlind)
        .field("masterText", &GameSettings::masterText)
        .field("musicText", &GameSettings::musicText)
        .field("effectsText", &GameSettings::effectsText)
        .field("languageText", &GameSettings::languageText)
        .field("frameCapText", &GameSettings::frameCapText)
        .field("vsyncText", &GameSettings::vsyncText)
        .field("sensitivityText", &GameSettings::sensitivityText)
        .field("fpsText", &GameSettings::fpsText)
        .field("colorBlindText", &GameSettings::colorBlindText)
        .method("Apply", &GameSettings::Apply)
        .method("Open", &GameSettings::Open)
        .method("Close", &GameSettings::Close)
        .method("StepMasterVolume", &GameSettings::StepMasterVolume)
        .method("StepMusicVolume", &GameSettings::StepMusicVolume)
        .method("StepEffectsVolume", &GameSettings::StepEffectsVolume)
        .method("NextLanguage", &GameSettings::NextLanguage)
        .method("NextFrameCap", &GameSettings::NextFrameCap)
        .method("ToggleVsync", &GameSettings::ToggleVsync)
        .method("StepCameraSensitivity", &GameSettings::StepCameraSensitivity)
        .method("ToggleFpsOverlay", &GameSettings::ToggleFpsOverlay)
        .method("ToggleColorBlind", &GameSettings::ToggleColorBlind);
}
