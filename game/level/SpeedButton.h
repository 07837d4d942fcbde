// SpeedButton: the HUD's fast-forward. While a wave runs each tap steps the game speed 1x -> 2x ->
// 3x -> 1x and the button shows it; when the wave is over or the round stops the game goes back to
// 1x. Only the time scale changes: physics keeps its fixed step and simply runs more steps a frame.
// While the game is paused the chosen speed is handed to the pause menu to give back on resume.
// The HUD hides the button while the round is stopped (hero down, portal fallen, round over), so
// it goes back to 1x as it is hidden rather than waiting for an update that will not come.
#pragma once

#include "engine/scene/Component.h"

class GameController;
class PauseMenu;
class PlayerMotor;
namespace wg {
class Button;
class Text;
}  // namespace wg

class SpeedButton : public wg::Component {
public:
    static constexpr int kFastestSpeed = 3;

    wg::Ref<wg::Text> speedText;
    wg::Ref<wg::Button> button;
    wg::Ref<PauseMenu> pauseMenu;
    wg::Ref<GameController> gc;
    wg::Ref<PlayerMotor> pm;
    int speed = 1;

    void start() override;
    void update() override;
    void onDisable() override;

    void CycleSpeed();

    // "1×", "2×", "3×".
    static std::string speedCaption(int speed);
    bool waveRunning() const;

private:
    void setSpeed(int value);
};
