/*
 * Steps the game speed through 1, 2 and 3 while a wave runs and drops it to 1 once none does.
 * CycleSpeed, update and onDisable all go through setSpeed, which keeps the number, the caption
 * and the time scale in step. During a pause the value goes to PauseMenu's stored scale instead,
 * since writing the live one would set the game moving again.
 */
#include "game/level/SpeedButton.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/GameController.h"
#include "game/level/PauseMenu.h"
#include "game/player/PlayerMotor.h"

std::string SpeedButton::speedCaption(int speed) { return std::to_string(speed) + "\u00d7"; }

void SpeedButton::start() {
    gc = scene().findComponentWithTag<GameController>("GameController");
    pm = scene().findComponentWithTag<PlayerMotor>("Player");
    if (speedText) speedText->text = speedCaption(speed);
}

bool SpeedButton::waveRunning() const {
    // The doors count a wave's enemies in as they open and the count falls as enemies leave play,
    // so a positive count is exactly "a wave is on".
    if (!gc || gc->enemyCount <= 0) return false;
    return !(pm && pm->finish);
}

void SpeedButton::update() {
    const bool running = waveRunning();
    if (button) button->interactable = running;
    // Without the test for 1, each idle frame would write a time scale of 1 over a 0 set elsewhere
    // to stop the round.
    if (!running && speed != 1) setSpeed(1);
}

void SpeedButton::onDisable() {
    if (speed != 1) setSpeed(1);
}

void SpeedButton::CycleSpeed() {
    // Asked again here because interactable is only refreshed in update, and the wave may have
    // ended since.
    if (!waveRunning()) return;
    setSpeed(speed >= kFastestSpeed ? 1 : speed + 1);
}

void SpeedButton::setSpeed(int value) {
    speed = value;
    if (speedText) speedText->text = speedCaption(speed);
    if (pauseMenu && pauseMenu->paused)
        pauseMenu->timeScaleBeforePause = static_cast<float>(speed);
    else
        scene().time().timeScale = static_cast<float>(speed);
}

WG_REGISTER(SpeedButton) {
    type.field("speedText", &SpeedButton::speedText)
        .field("button", &SpeedButton::button)
        .field("pauseMenu", &SpeedButton::pauseMenu)
        .field("gc", &SpeedButton::gc)
        .field("pm", &SpeedButton::pm)
        .field("speed", &SpeedButton::speed)
        .method("CycleSpeed", &SpeedButton::CycleSpeed);
}
