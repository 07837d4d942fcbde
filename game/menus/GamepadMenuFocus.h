// GamepadMenuFocus: walks menus and panels with a controller. The d-pad moves a focus frame to the
// nearest button in that direction among those a finger could reach now (shown, interactable, not
// covered by a panel), and A presses it. It works in menus and whenever a level is out of play
// (paused, hero down, round over); in play the controller belongs to GamepadControls.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace wg {
class Button;
class Scene;
}  // namespace wg

class GamepadMenuFocus : public wg::Component {
public:
    wg::Ref<wg::GameObject> focusMark;  // child of this full-screen object, anchored bottom left
    wg::Ref<wg::GameObject> focused;

    void update() override;

    // Whether the controller walks menus now rather than playing: no hero in the scene, or the
    // hero out of play, or the game paused.
    static bool menuMode(const wg::Scene& scene);
    std::vector<wg::GameObject*> reachableButtons() const;
    // The reachable button nearest `from` in direction `dir` (screen pixels, y down), or null.
    static wg::GameObject* nextInDirection(const std::vector<wg::GameObject*>& buttons, const wg::GameObject& from,
                                           wg::Vec2 dir);

private:
    void showMark();
};
