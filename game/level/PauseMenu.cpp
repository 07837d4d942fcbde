/*
 * Stops the scene by swapping its time scale for 0 and holding the mixer's sounds, then undoes
 * both on resume. Keys, loss of focus and the registered handlers end in Pause or Resume, and the
 * paused flag makes a repeat of either do nothing. SpeedButton reads that flag and writes
 * timeScaleBeforePause while it is set, so flag and stored scale must change together.
 */
#include "game/level/PauseMenu.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/AppFocus.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

bool PauseMenu::pauseKeyDown() {
    return wg::Input::getKeyDown("escape") || wg::Input::getKeyDown("ac back") || wg::Gamepad::buttonDown("start");
}

bool PauseMenu::pauseOffered() const { return !pauseButton || pauseButton->activeInHierarchy(); }

void PauseMenu::update() {
    // Leaving a pause by key works even with the pause button hidden; only entering one depends on
    // pauseOffered.
    if (pauseKeyDown() && (paused || pauseOffered())) TogglePause();
    // Only the moment focus goes: a player who resumes while the app is still in the background
    // (a test, a desktop with focus elsewhere) is not paused again every frame.
    const bool focused = wg::AppFocus::focused();
    if (hadFocus_ && !focused && pauseOffered()) Pause();
    hadFocus_ = focused;
}

void PauseMenu::onDestroy() {
    // No Resume can follow once the menu is destroyed, so sounds held by a pause are released
    // here.
    if (paused) holdSounds(false);
}

void PauseMenu::Pause() {
    // A second pause must not store 0 as the scale to come back to.
    if (paused) return;
    paused = true;
    // Must be read before the 0 is written: paused at 3, it keeps 3 and Resume puts 3 back.
    timeScaleBeforePause = scene().time().timeScale;
    scene().time().timeScale = 0;
    holdSounds(true);
    if (pausePanel) pausePanel->setActive(true);
}

void PauseMenu::Resume() {
    if (!paused) return;
    paused = false;
    scene().time().timeScale = timeScaleBeforePause;
    holdSounds(false);
    // Closed too, or a settings panel left open would stay up over the running game.
    if (settingsPanel) settingsPanel->setActive(false);
    if (pausePanel) pausePanel->setActive(false);
}

void PauseMenu::TogglePause() {
    if (paused)
        Resume();
    else
        Pause();
}

void PauseMenu::OpenSettings() {
    if (settingsPanel) settingsPanel->setActive(true);
}

void PauseMenu::CloseSettings() {
    if (settingsPanel) settingsPanel->setActive(false);
}

void PauseMenu::holdSounds(bool hold) {
    wg::AudioSystem* audio = scene().findSystem<wg::AudioSystem>();
    if (!audio) return;
    if (hold)
        audio->mixer().pauseAll();
    else
        audio->mixer().resumeAll();
}

WG_REGISTER(PauseMenu) {
    type.field("pausePanel", &PauseMenu::pausePanel)
        .field("settingsPanel", &PauseMenu::settingsPanel)
        .field("pauseButton", &PauseMenu::pauseButton)
        .field("paused", &PauseMenu::paused)
        .field("timeScaleBeforePause", &PauseMenu::timeScaleBeforePause)
        .method("Pause", &PauseMenu::Pause)
        .method("Resume", &PauseMenu::Resume)
        .method("TogglePause", &PauseMenu::TogglePause)
        .method("OpenSettings", &PauseMenu::OpenSettings)
        .method("CloseSettings", &PauseMenu::CloseSettings);
}
