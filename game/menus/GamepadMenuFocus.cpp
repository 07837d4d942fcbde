/*
 * Lets a controller work the on-screen buttons. Each update gathers the buttons a press would
 * reach, keeps the focused one or picks a new one, moves it by the d-pad, presses it on "a" and
 * fits the mark around it. The list is rebuilt every frame, so focus does not stay on a button
 * that was hidden or covered. Screen y grows downward throughout, which is why up is (0, -1).
 */
#include "game/menus/GamepadMenuFocus.h"

#include <algorithm>
#include <limits>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Gamepad.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerMotor.h"

namespace {

wg::Vec2 centreOf(const wg::GameObject& o) { return o.getComponent<wg::RectTransform>()->screenRect().center(); }

// The hit may land on a child of the button, such as its caption, so the parents are walked too; a
// null hit gives false.
bool within(const wg::GameObject* o, const wg::GameObject& ancestor) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (o == &ancestor) return true;
    return false;
}

}  // namespace

// A scene without a hero counts as a menu, as does a time scale of 0, which PauseMenu sets.
bool GamepadMenuFocus::menuMode(const wg::Scene& scene) {
    const PlayerMotor* pm = scene.findComponentWithTag<PlayerMotor>("Player");
    return !pm || pm->finish || scene.time().timeScale == 0;
}

std::vector<wg::GameObject*> GamepadMenuFocus::reachableButtons() const {
    std::vector<wg::GameObject*> out;
    for (wg::Button* b : scene().findObjectsOfType<wg::Button>()) {
        wg::GameObject* o = b->gameObject();
        // centreOf dereferences the RectTransform unchecked, so buttons without one are dropped
        // here and later steps can rely on it.
        if (!b->interactable || !o->getComponent<wg::RectTransform>()) continue;
        // Covered by a panel's backdrop, the finger would hit that instead.
        if (within(wg::EventSystem::hitTest(scene(), centreOf(*o)), *o)) out.push_back(o);
    }
    return out;
}

wg::GameObject* GamepadMenuFocus::nextInDirection(const std::vector<wg::GameObject*>& buttons,
                                                  const wg::GameObject& from, wg::Vec2 dir) {
    const wg::Vec2 start = centreOf(from);
    wg::GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (wg::GameObject* o : buttons) {
        if (o == &from) continue;
        const wg::Vec2 d = centreOf(*o) - start;
        // Distance in the pressed direction; the score adds twice the sideways distance. Pressing
        // right, a button at offset (100, 0) scores 100 and one at (60, 30) scores 60 + 60 = 120,
        // so the farther one straight ahead wins.
        const float along = glm::dot(d, dir);
        // Leaves out buttons behind or level with the start, so one in the same row is not taken
        // for one above or below.
        if (along <= 1) continue;
        // Straight ahead wins over diagonal: sideways distance counts double.
        const float score = along + 2 * std::abs(glm::dot(d, wg::Vec2(-dir.y, dir.x)));
        if (score < bestScore) {
            bestScore = score;
            best = o;
        }
    }
    return best;
}

void GamepadMenuFocus::update() {
    const bool active = wg::Gamepad::connected() && menuMode(scene());
    const std::vector<wg::GameObject*> buttons = active ? reachableButtons() : std::vector<wg::GameObject*>{};
    if (buttons.empty()) {
        if (focusMark) focusMark->setActive(false);
        return;
    }
    if (!focused || std::find(buttons.begin(), buttons.end(), focused.get()) == buttons.end()) {
        // Start at the top left, where a reader starts.
        focused = *std::min_element(buttons.begin(), buttons.end(), [](wg::GameObject* a, wg::GameObject* b) {
            // x counts half: a button at (400, 100) gives 300 and one at (100, 200) gives 250, so
            // the second is picked.
            const wg::Vec2 pa = centreOf(*a), pb = centreOf(*b);
            return pa.y + pa.x * 0.5f < pb.y + pb.x * 0.5f;
        });
    }
    const std::pair<const char*, wg::Vec2> moves[] = {
        {"dpup", {0, -1}}, {"dpdown", {0, 1}}, {"dpleft", {-1, 0}}, {"dpright", {1, 0}}};
    // With nothing in that direction the focus stays where it is.
    for (const auto& [name, dir] : moves)
        if (wg::Gamepad::buttonDown(name))
            if (wg::GameObject* next = nextInDirection(buttons, *focused, dir)) focused = next;
    if (wg::Gamepad::buttonDown("a")) {
        // Kept in a local so press and release go to the same object, whatever happens to focused
        // in between.
        wg::GameObject* target = focused.get();
        wg::EventSystem::press(*target, true);
        wg::EventSystem::press(*target, false);
    }
    showMark();
}

void GamepadMenuFocus::showMark() {
    const wg::Canvas* canvas = gameObject()->getComponentInParent<wg::Canvas>();
    auto* mark = focusMark ? focusMark->getComponent<wg::RectTransform>() : nullptr;
    if (!canvas || !mark || !focused) return;
    const wg::UiRect r = focused->getComponent<wg::RectTransform>()->screenRect();
    // Canvas y grows upward, so the lower left corner pairs the screen's min.x with its max.y.
    const wg::Vec2 lo = canvas->screenToCanvas({r.min.x, r.max.y}), hi = canvas->screenToCanvas({r.max.x, r.min.y});
    // With the pivot at the lower left, moving the corner by 8 and adding 16 to the size leaves 8
    // on each side: a 100 by 40 button gets a 116 by 56 mark.
    mark->pivot = {0, 0};
    mark->anchoredPosition = lo - wg::Vec2(8);
    mark->sizeDelta = hi - lo + wg::Vec2(16);
    focusMark->setActive(true);
}

WG_REGISTER(GamepadMenuFocus) {
    type.field("focusMark", &GamepadMenuFocus::focusMark).field("focused", &GamepadMenuFocus::focused);
}
