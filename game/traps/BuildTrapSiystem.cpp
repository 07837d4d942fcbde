/*
 * Drives trap placement as a small state machine: update compares the button's press flag with the
 * existence of preBuildedTrapGO and starts, moves or confirms accordingly. Money follows the same
 * path: createPreview charges and stores the amount in chargedForPreview_, confirmPlacement hands
 * it to buildedTrapPrice, and whichever step cancels the trap refunds the value that belongs to
 * it. Routines time the undo control and space out the grid sound.
 */
#include "game/traps/BuildTrapSiystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/level/GameController.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/BuildTrap.h"
#include "game/traps/ButtonIsPressed.h"

wg::Ref<BuildTrapSiystem> BuildTrapSiystem::BTC;

namespace {

constexpr float kRayDistance = 1000;
constexpr float kUndoWindowSeconds = 3;
constexpr float kTickSeconds = 0.1f;
// Below this squared distance two snapped points are the same grid point.
constexpr float kSameGridPointSqr = 9.9999994e-11f;

// Searches the template's description, including nested templates and children, so a template can
// be rejected before anything is created or charged.
bool describesBuildTrap(const wg::ObjectDesc& desc) {
    const wg::TypeInfo& buildTrap = wg::TypeRegistry::of<BuildTrap>();
    for (const wg::ComponentDesc& c : desc.components)
        if (c.type == &buildTrap) return true;
    if (desc.nested && describesBuildTrap(desc.nested->root)) return true;
    for (const wg::ObjectDesc& child : desc.children)
        if (describesBuildTrap(child)) return true;
    return false;
}

// Widened before the sign is dropped, because the magnitude of the lowest int doesn't fit in int;
// that one value becomes INT32_MAX.
int absolutePrice(int signedPrice) { return static_cast<int>(std::min<long long>(std::llabs(signedPrice), INT32_MAX)); }

}  // namespace

// 0.7 doubles to 1.4, rounds to 1 and gives 0.5.
float BuildTrapSiystem::snapToGrid(float v) {
    const float twice = v * 2;
    const float below = std::floor(twice);
    const float fraction = twice - below;
    float rounded = fraction < 0.5f ? below : below + 1;
    // Exact halves go to the even neighbour: 1.25 doubles to 2.5 and becomes 2, giving 1.0, while
    // 0.75 doubles to 1.5 and also becomes 2, giving 1.0.
    if (fraction == 0.5f) rounded = std::fmod(below, 2.0f) == 0 ? below : below + 1;
    return rounded / 2;
}

wg::Vec3 BuildTrapSiystem::snapToGrid(const wg::Vec3& v) { return {snapToGrid(v.x), snapToGrid(v.y), snapToGrid(v.z)}; }

// Whole pixels, rounded down: a height of 1000 gives 333.
int BuildTrapSiystem::previewLift(int screenHeight) { return screenHeight / 3; }

void BuildTrapSiystem::start() {
    BTC = this;
    const wg::HandleId self = handle();
    scene().addUnloadHook([self] {
        // Compares ids so that a late unload doesn't clear a controller that has since replaced
        // this one.
        if (!BTC || BTC.id() == self) BTC.reset();
    });
    pm = scene().findComponentWithTag<PlayerMotor>("Player");
    gc = scene().findComponentWithTag<GameController>("GameController");
}

void BuildTrapSiystem::update() {
    // Comes first, so no preview can be started, moved or confirmed once the player's round is
    // finished.
    if (roundStopped()) return;
    if (!bPress) return;
    const bool pressed = bPress->buttonPressed;
    const bool previewing = static_cast<bool>(preBuildedTrapGO);
    // Pressed without a preview starts one and keeps trying, pressed with one moves it, released
    // with one confirms it; released without one needs nothing.
    if (pressed && !previewing)
        startPlacement();
    else if (pressed && previewing)
        movePreview();
    else if (!pressed && previewing)
        confirmPlacement();
}

bool BuildTrapSiystem::roundStopped() {
    if (!pm || !pm->finish) return false;
    // True at most once per preview, since discardPreview empties the reference; the refund can't
    // repeat on later frames.
    if (preBuildedTrapGO) {
        if (bPress) bPress->buttonPressed = false;
        discardPreview();
        play(asBrokeTrap);
        refund(chargedForPreview_);
    }
    return true;
}

// Checks level, coins and template in that order. Each refusal clears buttonPressed, so the player
// gets one message per press instead of one every frame.
void BuildTrapSiystem::startPlacement() {
    if (!pm || !gc) return;
    if (pm->playerLvl < static_cast<float>(needLvlForTrap)) {
        bPress->buttonPressed = false;
        pm->NoLvlForTraps();
        return;
    }
    // The price is stored as a negative change: -50 needs 50 coins, and having exactly 50 is
    // enough.
    if (gc->coinScoreForTraps < absolutePrice(priceAmountOfCurrentTrap)) {
        bPress->buttonPressed = false;
        pm->NoCoinsForTrap();
        return;
    }
    if (!chosenTemplateUsable()) {
        bPress->buttonPressed = false;
        return;
    }
    // A miss keeps the press, so the attempt repeats next frame while the button is held.
    if (const auto hit = castFromCamera()) createPreview(*hit);
}

bool BuildTrapSiystem::chosenTemplateUsable() {
    if (!toBuildPrefub) {
        wg::Log::warning("BuildTrapSiystem: no trap template is chosen; nothing is built");
        return false;
    }
    if (!describesBuildTrap(toBuildPrefub.get()->root)) {
        wg::Log::warning("BuildTrapSiystem: trap template " + toBuildPrefub.get()->name +
                         " has no BuildTrap; nothing is built");
        return false;
    }
    return true;
}

std::optional<wg::RaycastHit> BuildTrapSiystem::castFromCamera() const {
    const wg::Camera* camera = wg::Camera::main(scene());
    auto* physics = scene().findSystem<wg::PhysicsWorld>();
    // A missing camera or physics world counts as a miss, which callers already handle.
    if (!camera || !physics) return std::nullopt;
    const wg::Transform& view = camera->transform();
    return physics->raycast(view.position(), view.forward(), kRayDistance, static_cast<std::uint32_t>(lm));
}

std::optional<wg::RaycastHit> BuildTrapSiystem::castThroughPointer() const {
    const wg::Camera* camera = wg::Camera::main(scene());
    auto* physics = scene().findSystem<wg::PhysicsWorld>();
    if (!camera || !physics) return std::nullopt;
    // Screen y runs down here, so "a third of the screen above the finger" is a smaller y.
    const wg::Vec2 pointer = bPress->pointerPosition();
    // With a height of 900 and the finger at y = 700, the ray goes through y = 400.
    const wg::Vec2 aim(pointer.x, pointer.y - static_cast<float>(previewLift(wg::Screen::height())));
    const wg::Ray ray = camera->screenPointToRay(aim);
    return physics->raycast(ray.origin, ray.direction, kRayDistance, static_cast<std::uint32_t>(lm));
}

void BuildTrapSiystem::createPreview(const wg::RaycastHit& hit) {
    const wg::GameObject* hitObject = hit.collider ? hit.collider->gameObject() : nullptr;
    // Leaves before the charge, so a hit without an object costs nothing.
    if (!hitObject) return;
    // Passed with its sign, which takes the coins; refund later passes the positive amount to the
    // same method.
    gc->PlusMinusCoins(priceAmountOfCurrentTrap);
    chargedForPreview_ = absolutePrice(priceAmountOfCurrentTrap);
    // The preview first appears at the position of the object that was hit, not at the hit point;
    // movePreview puts it on the grid from the next frame on.
    wg::GameObject* preview =
        scene().instantiate(toBuildPrefub.get(), hitObject->transform().position(), wg::lookRotation(hit.normal));
    preBuildedTrapGO = preview;
    bTrap = preview ? preview->getComponentInChildren<BuildTrap>(true) : nullptr;
}

void BuildTrapSiystem::movePreview() {
    const auto hit = castThroughPointer();
    // Without a hit the preview stays at its last place.
    if (!hit) return;
    gridPoint = snapToGrid(hit->point);
    const wg::Vec3 step = gridPoint - oldGridPoint;
    // Neighbouring grid points are 0.5 apart, a squared distance of 0.25, well above the
    // threshold. asPlay mutes further ticks for 0.1 s.
    if (glm::dot(step, step) >= kSameGridPointSqr && !asPlay) AudioTick();
    // Updated even when the sound was muted, so a skipped step isn't ticked later.
    oldGridPoint = gridPoint;
    preBuildedTrapGO->transform().setPositionAndRotation(gridPoint, wg::lookRotation(hit->normal));
}

void BuildTrapSiystem::confirmPlacement() {
    // The trap and its price are recorded before anything else because DestroyCreatedTrap below
    // works from these two members.
    lastBuildedTrap = preBuildedTrapGO;
    buildedTrapPrice = chargedForPreview_;
    preBuildedTrapGO.reset();
    if (bTrap) bTrap->BuildITTrap();
    asPlay = false;
    play(asTrapBuilded);
    DestroyLAstTrap();
    // A blocked trap goes through the normal undo, which removes it, refunds the price and hides
    // the undo control. The flag can still be read because BuildITTrap removes its component only
    // at the end of the frame.
    if (bTrap && bTrap->cantBuind) DestroyCreatedTrap();
}

void BuildTrapSiystem::discardPreview() {
    scene().destroy(preBuildedTrapGO.get());
    // Emptied at once so that the next update sees no preview.
    preBuildedTrapGO.reset();
    bTrap.reset();
}

void BuildTrapSiystem::refund(int amount) {
    if (gc) gc->PlusMinusCoins(amount);
}

void BuildTrapSiystem::play(const wg::Ref<wg::AudioSource>& source) {
    if (source) source->play();
}

void BuildTrapSiystem::DestroyCreatedTrap() {
    // Only the trap placed last, and only once: a second press, or a trap that is already gone
    // (a one-shot trap removes itself), refunds nothing.
    if (!lastBuildedTrap) {
        wg::Log::info("BuildTrapSiystem: no placed trap to take back");
        if (destroyLastTrap) destroyLastTrap->setActive(false);
        return;
    }
    scene().destroy(lastBuildedTrap.get());
    // Emptying the reference is what makes a second call end in the early return above.
    lastBuildedTrap.reset();
    play(asBrokeTrap);
    if (destroyLastTrap) destroyLastTrap->setActive(false);
    refund(buildedTrapPrice);
}

// Destroys nothing: it restarts the undo window for the newest trap. With placements at 0 s and 2
// s, the first routine would otherwise hide the control at 3 s, only one second into the second
// window.
void BuildTrapSiystem::DestroyLAstTrap() {
    if (scene().routines().isRunning(lastRoutine)) stopRoutine(lastRoutine);
    lastRoutine = startRoutine(undoWindow());
}

void BuildTrapSiystem::AudioTick() { startRoutine(tick()); }

wg::Routine BuildTrapSiystem::undoWindow() {
    if (destroyLastTrap) destroyLastTrap->setActive(true);
    co_await wg::seconds(kUndoWindowSeconds);
    // Only the control is hidden; lastBuildedTrap stays set until the next placement or undo.
    if (destroyLastTrap) destroyLastTrap->setActive(false);
}

wg::Routine BuildTrapSiystem::tick() {
    // Set before the wait, so movePreview starts no second tick meanwhile.
    asPlay = true;
    play(asTickGrid);
    co_await wg::seconds(kTickSeconds);
    asPlay = false;
}

WG_REGISTER(BuildTrapSiystem) {
    type.field("toBuildPrefub", &BuildTrapSiystem::toBuildPrefub)
        .field("preBuildedTrapGO", &BuildTrapSiystem::preBuildedTrapGO)
        .field("pm", &BuildTrapSiystem::pm)
        .field("destroyLastTrap", &BuildTrapSiystem::destroyLastTrap)
        .field("lm", &BuildTrapSiystem::lm)
        .field("gridPoint", &BuildTrapSiystem::gridPoint)
        .field("oldGridPoint", &BuildTrapSiystem::oldGridPoint)
        .field("bPress", &BuildTrapSiystem::bPress)
        .field("lastBuildedTrap", &BuildTrapSiystem::lastBuildedTrap)
        .field("asTickGrid", &BuildTrapSiystem::asTickGrid)
        .field("asBrokeTrap", &BuildTrapSiystem::asBrokeTrap)
        .field("asTrapBuilded", &BuildTrapSiystem::asTrapBuilded)
        .field("asPlay", &BuildTrapSiystem::asPlay)
        .field("gc", &BuildTrapSiystem::gc)
        .field("bTrap", &BuildTrapSiystem::bTrap)
        .field("priceAmountOfCurrentTrap", &BuildTrapSiystem::priceAmountOfCurrentTrap)
        .field("buildedTrapPrice", &BuildTrapSiystem::buildedTrapPrice)
        .field("needLvlForTrap", &BuildTrapSiystem::needLvlForTrap)
        .method("DestroyCreatedTrap", &BuildTrapSiystem::DestroyCreatedTrap)
        .method("DestroyLAstTrap", &BuildTrapSiystem::DestroyLAstTrap)
        .method("AudioTick", &BuildTrapSiystem::AudioTick);
}
