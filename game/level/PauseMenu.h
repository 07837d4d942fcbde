// PauseMenu: stops the level (time scale 0, the sounds that were playing held) and shows the pause
// panel. Escape, the phone's back key, a controller's start button, the HUD's pause button and
// losing the app's focus pause; resuming gives back exactly the time scale the game had,
// fast-forward included. Restart and main menu are the scene's MenuButton handlers, which set the
// time scale to 1 themselves. While the play HUD is hidden (hero down, portal fallen, round over)
// its pause button is too, and neither a key nor losing focus pauses: those panels stop the
// round themselves, and the pause panel over them would only hide their buttons.
#pragma once

#include "engine/scene/Component.h"

class PauseMenu : public wg::Component {
public:
    wg::Ref<wg::GameObject> pausePanel;
    wg::Ref<wg::GameObject> settingsPanel;
    wg::Ref<wg::GameObject> pauseButton;  // none: pausing is always offered
    bool paused = false;
    // The time scale to give back on resume; while paused, fast-forward changes land here.
    float timeScaleBeforePause = 1;

    void update() override;
    void onDestroy() override;

    void Pause();
    void Resume();
    void TogglePause();
    void OpenSettings();
    void CloseSettings();

    // Whether the player asked for pause (or to leave it) this frame from a key.
    static bool pauseKeyDown();

private:
    void holdSounds(bool hold);
    bool pauseOffered() const;
    bool hadFocus_ = true;
};
