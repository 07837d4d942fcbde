/*
 * Leads a hero through a fixed row of hints, one step at a time, with a text bubble and an arrow.
 * start() reads the hero's step from prefs and hands it to begin(), which stores it, notes the
 * hero's position and the last trap, and fills the bubble. In play, update() asks stepDone()
 * whether to move on and then aims the arrow again. stepDone() compares against what begin()
 * noted, so a step has to be entered through begin(), not by setting step.
 */
#include "game/level/FirstTimeHints.h"

#include <cmath>
#include <limits>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizedString.h"
#include "game/menus/GamepadMenuFocus.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/BuildTrapSiystem.h"
#include "game/waves/EnemySpawnSystem.h"

namespace {

// Indexed by the ChoiceHero number and part of the prefs keys: reordering or respelling the names
// would mix up or lose the heroes' progress.
constexpr const char* kHeroNames[] = {"Noob", "Pro", "Sadako", "PoliceGirl", "Herobrine", "EnderGirl"};
// How far the hero must run, in units, for the move hint to count as learnt.
constexpr float kRunDistance = 1.5f;
// The arrow sits this far above what it points at, in reference pixels.
constexpr float kArrowLift = 40;

}  // namespace

// Hero 3 gives "FirstTimeHints.PoliceGirl"; a number without a name, such as 7, gives
// "FirstTimeHints.7" and so still has its own record.
std::string FirstTimeHints::prefsKey(int hero) {
    const bool known = hero >= 0 && hero < static_cast<int>(std::size(kHeroNames));
    return std::string("FirstTimeHints.") + (known ? kHeroNames[hero] : std::to_string(hero).c_str());
}

void FirstTimeHints::start() {
    if (!pm) pm = scene().findComponentWithTag<PlayerMotor>("Player");
    step = wg::Prefs::getInt(prefsKey(wg::Prefs::getInt("ChoiceHero", 0)), 0);
    begin(step);
}

// Enters a step, or ends the hints when next is StepCount. Step 0 is not stored, since a missing
// pref reads as 0 anyway; StepCount is stored, which keeps the hints away next time.
void FirstTimeHints::begin(int next) {
    step = next;
    if (step > 0) wg::Prefs::setInt(prefsKey(wg::Prefs::getInt("ChoiceHero", 0)), step);
    const bool showing = !done();
    if (bubble) bubble->setActive(showing);
    if (arrow) arrow->setActive(showing);
    if (!showing) return;
    // Baselines for Move and PlaceTrap: a trap built before the hint appeared does not count.
    if (pm) startPosition_ = pm->transform().position();
    if (bts) trapBefore_ = bts->lastBuildedTrap;
    undoShown_ = false;
    const std::size_t i = static_cast<std::size_t>(step);
    const std::string english = i < hintTexts.size() ? hintTexts[i] : "";
    const std::string russian = i < rusHintTexts.size() ? rusHintTexts[i] : english;
    if (bubbleText) bubbleText->text = localized(russian, english, english);
}

void FirstTimeHints::update() {
    if (done() || !stepAsideOutOfPlay()) return;
    if (stepDone()) begin(step + 1);
    if (!done()) pointArrow();
}

void FirstTimeHints::lateUpdate() {
    if (!done()) stepAsideOutOfPlay();
}

// Out of play (paused, hero down, round over) the hint steps aside: it is drawn over the HUD, and the
// pause and result panels must not lie under it. Returns whether the game is in play.
bool FirstTimeHints::stepAsideOutOfPlay() {
    // Also brings the hint back when play resumes. It does not look at done(), so callers check
    // that first; otherwise finished hints would reappear.
    const bool inPlay = !GamepadMenuFocus::menuMode(scene());
    if (bubble && bubble->activeSelf() != inPlay) bubble->setActive(inPlay);
    if (arrow && arrow->activeSelf() != inPlay) arrow->setActive(inPlay);
    return inPlay;
}

// Where a step waits only on the player, the spawner or the trap system, a missing one counts as
// done, so the hints cannot hang on it.
bool FirstTimeHints::stepDone() {
    const wg::GameObject* target =
        static_cast<std::size_t>(step) < targets.size() ? targets[static_cast<std::size_t>(step)].get() : nullptr;
    switch (step) {
        case Move: {
            if (!pm) return true;
            wg::Vec3 moved = pm->transform().position() - startPosition_;
            // Height is dropped so that a jump or a fall does not count; 1.2 by 1.6 along the
            // ground is 2 units and passes.
            moved.y = 0;
            return glm::length(moved) >= kRunDistance;
        }
        case Action:
            return pressedOn(target) || (pm && pm->actionAttack);
        case Chest:
            return !pm || pm->openChest;
        case StartWave:
            return !ess || ess->currentWaveCounter > 0;
        case PlaceTrap:
            return !bts || (bts->lastBuildedTrap && bts->lastBuildedTrap != trapBefore_);
        case Undo: {
            // Taken back, or the window passed: either way the player has seen what undo is for.
            const bool shown = bts && bts->destroyLastTrap && bts->destroyLastTrap->activeInHierarchy();
            if (shown) undoShown_ = true;
            // Waits until the undo button has been seen and is gone again; without undoShown_ the
            // step would pass before the button first appeared.
            return !bts || !bts->destroyLastTrap || (undoShown_ && !shown);
        }
        default:
            return true;
    }
}

bool FirstTimeHints::pressedOn(const wg::GameObject* target) const {
    const auto* rect = target ? target->getComponent<wg::RectTransform>() : nullptr;
    if (!rect) return false;
    for (const wg::Touch& t : wg::Input::touches())
        if (t.phase == wg::TouchPhase::Began && rect->containsScreenPoint(t.position)) return true;
    return false;
}

wg::GameObject* FirstTimeHints::nearestChest() const {
    if (!pm) return nullptr;
    wg::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (wg::GameObject* chest : scene().findAllWithTag("Chest")) {
        const float d = glm::distance(chest->transform().position(), pm->transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = chest;
        }
    }
    return best;
}

void FirstTimeHints::pointArrow() {
    if (step == Chest) {
        const wg::Camera* camera = wg::Camera::main(scene());
        const wg::GameObject* chest = nearestChest();
        if (!camera || !chest) return;
        const wg::Vec3 s = camera->worldToScreenPoint(chest->transform().position() + wg::Vec3(0, 1, 0));
        // A point behind the camera has no useful place on the screen, so the arrow then stays
        // where it last was.
        if (s.z > 0) pointAt({s.x, s.y});
        return;
    }
    const wg::GameObject* target =
        static_cast<std::size_t>(step) < targets.size() ? targets[static_cast<std::size_t>(step)].get() : nullptr;
    const auto* rect = target ? target->getComponent<wg::RectTransform>() : nullptr;
    if (!rect) return;
    const wg::UiRect r = rect->screenRect();
    pointAt({r.center().x, r.min.y});  // screen y runs down: min.y is the target's top edge
}

void FirstTimeHints::pointAt(wg::Vec2 screen) {
    const wg::Canvas* canvas = gameObject()->getComponentInParent<wg::Canvas>();
    auto* rect = arrow ? arrow->getComponent<wg::RectTransform>() : nullptr;
    if (!canvas || !rect) return;
    rect->anchoredPosition = canvas->screenToCanvas(screen) + wg::Vec2(0, kArrowLift);
}

void FirstTimeHints::SkipHints() { begin(StepCount); }

// A step set in the scene has no effect, because start() replaces it from prefs.
WG_REGISTER(FirstTimeHints) {
    type.field("bubble", &FirstTimeHints::bubble)
        .field("bubbleText", &FirstTimeHints::bubbleText)
        .field("arrow", &FirstTimeHints::arrow)
        .field("targets", &FirstTimeHints::targets)
        .field("hintTexts", &FirstTimeHints::hintTexts)
        .field("rusHintTexts", &FirstTimeHints::rusHintTexts)
        .field("pm", &FirstTimeHints::pm)
        .field("ess", &FirstTimeHints::ess)
        .field("bts", &FirstTimeHints::bts)
        .field("step", &FirstTimeHints::step)
        .method("SkipHints", &FirstTimeHints::SkipHints);
}
