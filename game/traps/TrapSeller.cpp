/*
 * Lets the player sell a placed trap by tapping near it. In each update, notePlacements first
 * copies new traps and their prices from the placement controller, then handleTaps turns touches
 * into taps and hands the nearest trap to OfferSale. The offer lives in offeredTrap, which the
 * button follows on screen until SellTrap, the timer or the loss of the trap ends it. The list
 * placed_ decides what can be sold: a trap not in it is never offered.
 */
#include "game/traps/TrapSeller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/GameController.h"
#include "game/traps/BuildTrapSiystem.h"

namespace {

// Farther than this between press and release is a drag (camera turn), not a tap.
constexpr float kTapSlopPixels = 24;

}  // namespace

void TrapSeller::start() {
    gc = scene().findComponentWithTag<GameController>("GameController");
    hideOffer();
}

void TrapSeller::update() {
    notePlacements();
    handleTaps();
    if (offeredTrap)
        placeButtonOver(*offeredTrap);
    else if (sellButton && sellButton->activeSelf())
        hideOffer();  // the trap went (a one-shot trap)
}

void TrapSeller::notePlacements() {
    // Entries whose trap has been destroyed, by a sale or otherwise, are dropped here.
    std::erase_if(placed_, [](const Placed& p) { return !p.trap; });
    // The controller is polled, so lastSeen_ keeps the same trap from being added again on the
    // next frame.
    if (!bts || !bts->lastBuildedTrap || bts->lastBuildedTrap == lastSeen_) return;
    lastSeen_ = bts->lastBuildedTrap;
    placed_.push_back({lastSeen_, bts->buildedTrapPrice});
}

void TrapSeller::handleTaps() {
    for (const wg::Touch& t : wg::Input::touches()) {
        if (t.phase == wg::TouchPhase::Began) {
            // A press on a HUD button is that button's; only the touch field means the level itself.
            const wg::GameObject* widget = wg::EventSystem::hitTest(scene(), t.position);
            const bool overWidget = widget && widget->tag() != "TouchField";
            // A finger id can come back while an old press is still listed, since only an Ended
            // touch removes it; the new press replaces the old one.
            std::erase_if(presses_, [&](const Press& p) { return p.fingerId == t.fingerId; });
            presses_.push_back({t.fingerId, t.position, overWidget});
            continue;
        }
        if (t.phase != wg::TouchPhase::Ended) continue;
        auto press =
            std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.fingerId == t.fingerId; });
        if (press == presses_.end()) continue;
        // A move of 20 pixels across and 10 up is about 22.4 and still a tap; 30 pixels in one
        // direction is a drag. The press counts by where it began, so sliding off a button does
        // not tap the level.
        const bool tap = !press->overWidget && glm::length(t.position - press->at) <= kTapSlopPixels;
        presses_.erase(press);
        if (tap) OfferSale(trapNear(t.position));
    }
}

wg::GameObject* TrapSeller::trapNear(wg::Vec2 screenPoint) const {
    const wg::Camera* camera = wg::Camera::main(scene());
    if (!camera) return nullptr;
    const wg::Canvas* canvas = gameObject()->getComponentInParent<wg::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The radius is set in reference pixels but distances are measured on the screen: a radius of
    // 60 at a canvas scale of 1.5 reaches 90 screen pixels.
    float best = tapRadius * scale;
    wg::GameObject* nearest = nullptr;
    for (const Placed& p : placed_) {
        if (!p.trap) continue;
        const wg::Vec3 s = camera->worldToScreenPoint(p.trap->transform().position());
        if (s.z <= 0) continue;  // behind the camera
        const float d = glm::length(wg::Vec2(s.x, s.y) - screenPoint);
        if (d <= best) {
            // The reach shrinks to the best hit so far, so a later trap must be at least as near
            // to win.
            best = d;
            nearest = p.trap.get();
        }
    }
    return nearest;
}

int TrapSeller::priceOf(const wg::GameObject* trap) const {
    for (const Placed& p : placed_)
        if (p.trap.get() == trap) return p.price;
    // An unknown trap is worth nothing, which makes its refund 0 as well.
    return 0;
}

bool TrapSeller::undoable(const wg::GameObject* trap) const {
    // The undo window counts as open while the controller still names this trap as its last and
    // its undo control is showing.
    return bts && bts->lastBuildedTrap.get() == trap && bts->destroyLastTrap && bts->destroyLastTrap->activeSelf();
}

bool TrapSeller::OfferSale(wg::GameObject* trap) {
    if (!trap || undoable(trap)) return false;
    const auto it = std::find_if(placed_.begin(), placed_.end(), [&](const Placed& p) { return p.trap.get() == trap; });
    if (it == placed_.end()) return false;
    offeredTrap = trap;
    if (sellPriceText) sellPriceText->text = "+" + std::to_string(sellRefund(it->price));
    if (sellButton) sellButton->setActive(true);
    placeButtonOver(*trap);
    // The old timer would otherwise close the new offer early: with 3 seconds per offer, a second
    // tap after 2 seconds would show its button for only 1.
    if (offerRoutine_) stopRoutine(offerRoutine_);
    offerRoutine_ = startRoutine(offerWindow());
    return true;
}

wg::Routine TrapSeller::offerWindow() {
    co_await wg::seconds(offerSeconds);
    hideOffer();
}

void TrapSeller::SellTrap() {
    wg::GameObject* trap = offeredTrap.get();
    if (!trap) {
        hideOffer();
        return;
    }
    // Read before the entry is erased, because priceOf would then find nothing and return 0. A
    // price of 75 refunds 37.
    const int refund = sellRefund(priceOf(trap));
    std::erase_if(placed_, [&](const Placed& p) { return p.trap.get() == trap; });
    // Selling the trap placed last must not leave the undo control able to refund it once more.
    if (bts && bts->lastBuildedTrap.get() == trap) bts->lastBuildedTrap.reset();
    scene().destroy(trap);
    if (gc) gc->PlusMinusCoins(refund);
    if (asSell) asSell->play();
    hideOffer();
}

void TrapSeller::hideOffer() {
    offeredTrap.reset();
    if (sellButton) sellButton->setActive(false);
}

void TrapSeller::placeButtonOver(const wg::GameObject& trap) {
    const wg::Camera* camera = wg::Camera::main(scene());
    const wg::Canvas* canvas = gameObject()->getComponentInParent<wg::Canvas>();
    auto* rect = sellButton ? sellButton->getComponent<wg::RectTransform>() : nullptr;
    if (!camera || !canvas || !rect) return;
    const wg::Vec3 s = camera->worldToScreenPoint(trap.transform().position());
    // The canvas point can be used directly because the button is anchored at the bottom left of a
    // full-screen parent. update repeats this while the offer stands, so the button stays over the
    // trap as the camera turns.
    rect->anchoredPosition = canvas->screenToCanvas(wg::Vec2(s.x, s.y));
}

WG_REGISTER(TrapSeller) {
    type.field("bts", &TrapSeller::bts)
        .field("gc", &TrapSeller::gc)
        .field("sellButton", &TrapSeller::sellButton)
        .field("sellPriceText", &TrapSeller::sellPriceText)
        .field("asSell", &TrapSeller::asSell)
        .field("offerSeconds", &TrapSeller::offerSeconds)
        .field("tapRadius", &TrapSeller::tapRadius)
        .field("offeredTrap", &TrapSeller::offeredTrap)
        .method("SellTrap", &TrapSeller::SellTrap);
}
