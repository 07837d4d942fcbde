#include "game/autoplay/Autoplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/platform/InputRouter.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/PickAxeGo.h"

namespace {

constexpr float kArriveClose = 0.7f;
constexpr float kGuardRadius = 10.0f;   // enemies this near the guard point are the hero's business
constexpr float kMeleeReach = 2.6f;     // the pickaxe
constexpr float kRangedReach = 9.0f;    // anything with ammunition
constexpr float kSwingEvery = 0.3f;     // seconds between taps of the action button
constexpr float kViewBack = 11.0f;      // metres behind a trap spot the hero stands to place it
constexpr int kSettleFrames = 45;       // for the follow camera to come round behind him
constexpr int kGiveUpFrames = 60 * 20;  // a spot not reached in this long is skipped
constexpr float kPanelWait = 1.0f;      // seconds a lost panel is looked at before deciding
constexpr float kRewardedAdSeconds = 5.5f;
constexpr int kRetreatHealth = 30;
constexpr float kMiningSpell = 15.0f;  // game seconds of a calm spell it may spend mining
constexpr int kMineGiveUpFrames = 60 * 12;
const char* const kResourceLabels[] = {"Resources/WoodText", "Resources/StoneText", "Resources/CrystalText"};
const char* const kBenchButtons[] = {"Workbench/Panel/Controls/Wood", "Workbench/Panel/Controls/Stone",
                                     "Workbench/Panel/Controls/Crystal"};
const char* const kRecipeCounts[] = {"WoodCount", "StoneCount", "CrystalCount"};
constexpr float kRetreatFrom = 7.0f;

float flatDistance(const wg::Vec3& a, const wg::Vec3& b) { return glm::length(wg::Vec2(a.x - b.x, a.z - b.z)); }

int parseNumber(const std::string& text) {
    // Prices read "-30" or "30"; counters may carry a label; the first run of digits is the number.
    std::size_t i = 0;
    while (i < text.size() && !(text[i] >= '0' && text[i] <= '9')) ++i;
    int value = 0;
    std::from_chars(text.data() + i, text.data() + text.size(), value);
    return value;
}

}  // namespace

Autoplay::Autoplay(wg::Scene& scene, AutoplaySettings settings)
    : scene_(scene), settings_(settings), map_(scene), random_(settings.seed) {
    spots_ = map_.trapSpots();
    // Spots of equal worth in another order for each seed: neighbours swap now and then.
    for (std::size_t i = 0; i + 1 < spots_.size(); ++i)
        if (random_() % 4 == 0) std::swap(spots_[i], spots_[i + 1]);
}

// --- eyes -----------------------------------------------------------------------------------

wg::GameObject* Autoplay::hud(const char* path) const { return scene_.find(std::string("HUD/") + path); }

bool Autoplay::shows(const char* path) const {
    const wg::GameObject* o = hud(path);
    return o && o->activeInHierarchy();
}

std::string Autoplay::label(const char* path) const {
    const wg::GameObject* o = hud(path);
    const wg::Text* t = o && o->activeInHierarchy() ? o->getComponent<wg::Text>() : nullptr;
    return t ? t->text : std::string();
}

int Autoplay::number(const char* path) const { return parseNumber(label(path)); }

bool Autoplay::buttonReady(const char* path) const {
    const wg::GameObject* o = hud(path);
    if (!o || !o->activeInHierarchy()) return false;
    const wg::Button* b = o->getComponent<wg::Button>();
    return !b || b->interactable;
}

std::string Autoplay::icon(const std::string& path) const {
    const wg::GameObject* o = scene_.find("HUD/" + path);
    const wg::Image* image = o && o->activeInHierarchy() ? o->getComponent<wg::Image>() : nullptr;
    return image && image->sprite ? image->sprite->name : std::string();
}

int Autoplay::slotShowing(const char* picture) const {
    for (int slot = 1; slot <= 5; ++slot)
        if (icon("InventorySlots/Slot" + std::to_string(slot) + "/Icon") == picture) return slot;
    return 0;
}

bool Autoplay::weaponInHand() const {
    const std::string inHand = icon("ActionButton/Icon");
    const bool weapon = inHand.find("Bow") != std::string::npos || inHand.find("Pistol") != std::string::npos ||
                        inHand.find("Shotgun") != std::string::npos || inHand.find("Rifle") != std::string::npos;
    return weapon && number("ActionButton/AmmoText") > 0;
}

// The action button shows the pickaxe by its own HUD picture or by the weapon picture of it.
bool Autoplay::pickaxeInHand() const { return icon("ActionButton/Icon").find("Pickaxe") != std::string::npos; }

std::optional<wg::Vec2> Autoplay::buttonCentre(const char* path) const {
    const wg::GameObject* o = hud(path);
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    const auto* rect = o->getComponent<wg::RectTransform>();
    if (!rect) return std::nullopt;
    return rect->screenRect().center();
}

wg::Vec3 Autoplay::heroPosition() const {
    const wg::GameObject* hero = scene_.findWithTag("Player");
    return hero ? hero->transform().position() : wg::Vec3(0);
}

float Autoplay::cameraYaw() const {
    const wg::Camera* camera = wg::Camera::main(scene_);
    return camera ? camera->transform().eulerAngles().y : 0.0f;
}

wg::GameObject* Autoplay::nearestEnemy(const wg::Vec3& around, float within) const {
    wg::GameObject* best = nullptr;
    float bestDistance = within;
    const wg::Vec3 hero = heroPosition();
    for (wg::GameObject* e : scene_.findAllWithTag("Enemy")) {
        if (flatDistance(e->transform().position(), around) > within) continue;
        const float d = flatDistance(e->transform().position(), hero);
        if (!best || d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

// --- hands ----------------------------------------------------------------------------------

void Autoplay::later(int frames, std::function<void()> act) { hand_.emplace_back(frames, std::move(act)); }

// A finger down on the button this frame, up on the next: what makes a button click.
void Autoplay::tap(const char* path) {
    const auto at = buttonCentre(path);
    if (!at) return;
    const wg::Vec2 p = *at;
    later(0, [this, p] { wg::InputRouter::pointerDown(scene_, p); });
    later(1, [this, p] { wg::InputRouter::pointerUp(scene_, p); });
    later(1, [] {});
}

// The run axes are read against the camera's heading, as the joystick is.
void Autoplay::steer(const wg::Vec3& worldDirection) {
    float h = 0, v = 0;
    if (glm::length(wg::Vec2(worldDirection.x, worldDirection.z)) > 1e-4f) {
        const float angle = std::atan2(worldDirection.x, worldDirection.z) - glm::radians(cameraYaw());
        h = std::round(std::sin(angle) * 100) / 100;
        v = std::round(std::cos(angle) * 100) / 100;
    }
    // Only changes are sent: a held joystick is one event, not one a frame.
    if (h != axisH_) wg::InputRouter::axis(scene_, "Horizontal", axisH_ = h);
    if (v != axisV_) wg::InputRouter::axis(scene_, "Vertical", axisV_ = v);
}

void Autoplay::stand() { steer(wg::Vec3(0)); }

// One step of a walk around the walls; true once there.
bool Autoplay::walkTo(const wg::Vec3& target, float arrive) {
    const wg::Vec3 here = heroPosition();
    if (flatDistance(here, target) <= arrive) {
        stand();
        route_.clear();
        return true;
    }
    const float now = scene_.time().time;
    if (route_.empty() || flatDistance(routeGoal_, target) > 1.0f) {
        route_ = map_.walk(scene_, here, target);
        routeGoal_ = target;
        stuckSince_ = now;
        stuckAt_ = here;
    }
    while (route_.size() > 1 && flatDistance(here, route_.front()) < kArriveClose) route_.erase(route_.begin());
    // Caught on a corner: jump, and find the way again from here.
    if (now - stuckSince_ > 1.5f) {
        if (flatDistance(here, stuckAt_) < 0.5f) {
            wg::InputRouter::key(scene_, "space", true);
            later(2, [this] { wg::InputRouter::key(scene_, "space", false); });
            route_.clear();
        }
        stuckSince_ = now;
        stuckAt_ = here;
    }
    const wg::Vec3 next = route_.empty() ? target : route_.front();
    steer(next - here);
    return false;
}

// --- plan -----------------------------------------------------------------------------------

void Autoplay::afterFrame() {
    ++frames_;
    if (over()) return;
    if (!hand_.empty()) {
        // A gesture under way: nothing else until it is done.
        auto& [wait, act] = hand_.front();
        if (wait > 0) return void(--wait);
        auto done = std::move(act);
        hand_.pop_front();
        done();
        return;
    }
    if (checkOutcome() || handleOverlays()) return;
    const bool calmNow = buttonReady("StartWave");
    if (!calmNow)
        calmSince_ = -1;
    else if (calmSince_ < 0)
        calmSince_ = scene_.time().time, crafted_ = false, miningFrames_ = 0;
    if (calmNow && waveRunning_) {
        waveRunning_ = false;
        surveyed_ = false;  // levels gained in the wave may have unlocked cards
    }
    if (settings_.idle) {
        if (calmNow) {
            waveRunning_ = true;
            tap("StartWave");
        }
        return;
    }
    heal();
    if (!hand_.empty()) return;
    if (calmNow)
        calm();
    else
        fight();
}

bool Autoplay::checkOutcome() {
    if (shows("Finish")) {
        outcome_ = Outcome::Won;
        stand();
        return true;
    }
    const bool heroDown = shows("HeroDown"), portalLost = shows("PortalLost");
    if (!heroDown && !portalLost) {
        panelSince_ = -1;
        return false;
    }
    stand();
    const float now = scene_.time().unscaledTime;
    if (panelSince_ < 0) panelSince_ = now;
    if (now - panelSince_ < kPanelWait) return true;
    const char* offer = heroDown ? "HeroDown/ReviveButton" : "PortalLost/RestoreButton";
    if (settings_.continues && buttonReady(offer)) {
        ++continuesTaken_;
        panelSince_ = now + kRewardedAdSeconds;  // the ad plays before anything else
        tap(offer);
        return true;
    }
    if (!settings_.continues || now - panelSince_ > 10.0f) outcome_ = Outcome::Lost;
    return true;
}

// A full-screen ad covers the game: a rewarded one is watched to its end, an interstitial closed.
bool Autoplay::handleOverlays() {
    wg::GameObject* overlay = scene_.find("AdOverlay");
    if (!overlay || !overlay->activeInHierarchy()) return false;
    stand();
    wg::GameObject* close = scene_.find("AdOverlay/Close");
    if (!close || !close->activeInHierarchy()) return true;
    const auto* rect = close->getComponent<wg::RectTransform>();
    if (!rect) return true;
    const float now = scene_.time().unscaledTime;
    if (continuesTaken_ > 0 && now < panelSince_) return true;
    const wg::Vec2 p = rect->screenRect().center();
    later(0, [this, p] { wg::InputRouter::pointerDown(scene_, p); });
    later(1, [this, p] { wg::InputRouter::pointerUp(scene_, p); });
    later(2, [] {});
    return true;
}

void Autoplay::calm() {
    if (!surveyed_) {
        surveyCards();
        return;
    }
    if (buyTraps()) return;
    if (visitChests()) return;
    if (craft()) return;
    if (mine()) return;
    stand();
    waveRunning_ = true;
    tap("StartWave");
}

// Steps the carousel once round, reading each card's name, price and lock as the HUD shows them.
bool Autoplay::surveyCards() {
    stand();
    const std::string name = label("TrapChooser/Name");
    if (name.empty()) {
        surveyed_ = true;  // a level without traps
        return false;
    }
    Card card{name, std::abs(number("TrapBuildButton/Price/Value")), shows("TrapChooser/Lock")};
    if (surveyTaps_ == 0) cards_.clear();
    const bool seen = std::any_of(cards_.begin(), cards_.end(), [&](const Card& c) { return c.name == name; });
    if (seen || surveyTaps_ > 16) {
        surveyed_ = true;
        surveyTaps_ = 0;
        return false;
    }
    cards_.push_back(card);
    ++surveyTaps_;
    tap("TrapChooser/Next");
    return true;
}

// The cheapest trap: the coins cover the most spots.
std::optional<Autoplay::Card> Autoplay::cardToBuy(int coins) const {
    std::vector<Card> open;
    for (const Card& c : cards_)
        if (!c.locked && c.price > 0 && c.price <= coins) open.push_back(c);
    if (open.empty()) return std::nullopt;
    std::stable_sort(open.begin(), open.end(), [](const Card& a, const Card& b) { return a.price < b.price; });
    return open.front();
}

bool Autoplay::buyTraps() {
    if (gesturing_) return true;
    const int coins = number("TrapCoins/Value");
    const auto card = cardToBuy(coins);
    if (!card || nextSpot_ >= spots_.size()) return false;
    return placeNextTrap(*card);
}

// Walks behind the next spot, brings the card up, and makes the build gesture: press the build
// button, drag until the preview (a third of the screen above the finger) is over the spot, lift.
bool Autoplay::placeNextTrap(const Card& card) {
    if (label("TrapChooser/Name") != card.name) {
        stand();
        tap("TrapChooser/Next");
        return true;
    }
    const wg::Vec3 spot = spots_[nextSpot_];
    const float yaw = glm::radians(cameraYaw());
    const wg::Vec3 forward(std::sin(yaw), 0, std::cos(yaw));
    const wg::Vec3 viewpoint = spot - forward * kViewBack;
    if (++placeAttempt_ > kGiveUpFrames) {
        ++nextSpot_;
        placeAttempt_ = 0;
        return true;
    }
    if (!walkTo(viewpoint, kArriveClose * 1.5f)) return true;
    placeAttempt_ = 0;
    gesturing_ = true;
    later(kSettleFrames, [this, spot, card] {
        const wg::Camera* camera = wg::Camera::main(scene_);
        const auto button = buttonCentre("TrapBuildButton");
        const float w = static_cast<float>(wg::Screen::width()), h = static_cast<float>(wg::Screen::height());
        const wg::Vec3 s = camera ? camera->worldToScreenPoint(spot) : wg::Vec3(-1);
        const wg::Vec2 finger(s.x, s.y + h / 3);
        if (!button || s.z <= 0 || finger.x < 4 || finger.x > w - 4 || finger.y < h * 0.4f || finger.y > h - 4) {
            gesturing_ = false;
            ++nextSpot_;  // cannot be aimed at from here
            return;
        }
        const int coinsBefore = number("TrapCoins/Value");
        const wg::Vec2 from = *button;
        later(0, [this, from] { wg::InputRouter::pointerDown(scene_, from); });
        for (int i = 1; i <= 6; ++i)
            later(1,
                  [this, from, finger, i] { wg::InputRouter::pointerMove(scene_, glm::mix(from, finger, i / 6.0f)); });
        later(8, [this, finger] { wg::InputRouter::pointerUp(scene_, finger); });
        later(6, [this, coinsBefore] {
            if (number("TrapCoins/Value") < coinsBefore) ++trapsPlaced_;
            ++nextSpot_;
            gesturing_ = false;
        });
    });
    return true;
}

// Walks to the nearest chest or pick-up in sight and takes what it holds with the hand button; what
// comes out goes into a slot, and a weapon there is put in hand.
bool Autoplay::visitChests() {
    wg::GameObject* best = nullptr;
    const wg::Vec3 here = heroPosition();
    for (wg::GameObject* chest : scene_.findAllWithTag("Chest")) {
        const bool gaveUp =
            std::any_of(givenUp_.begin(), givenUp_.end(), [&](const auto& g) { return g.get() == chest; });
        if (!gaveUp && (!best || flatDistance(chest->transform().position(), here) <
                                     flatDistance(best->transform().position(), here)))
            best = chest;
    }
    if (!best) return false;
    if (chasing_.get() != best) chasing_ = best, chaseFrames_ = 0;
    if (++chaseFrames_ > kGiveUpFrames) {
        givenUp_.push_back(chasing_);
        return true;
    }
    if (!walkTo(best->transform().position(), 1.4f)) {
        if (!buttonReady("HandButton")) return true;
        stand();
    }
    if (buttonReady("HandButton")) {
        tap("HandButton");
        later(60, [] {});  // opening takes a moment
        return true;
    }
    // In reach and no hand offered: nothing to take here.
    if (chaseFrames_ > 120) givenUp_.push_back(chasing_);
    return true;
}

// Swings the pickaxe at the nearest resource node while the calm lasts, for a while.
bool Autoplay::mine() {
    if (++miningFrames_ > static_cast<int>(kMiningSpell * 60)) return false;
    wg::GameObject* best = nullptr;
    const wg::Vec3 here = heroPosition();
    for (PickAxeGo* node : scene_.findObjectsOfType<PickAxeGo>()) {
        wg::GameObject* o = node->gameObject();
        const bool gaveUp = std::any_of(givenUp_.begin(), givenUp_.end(), [&](const auto& g) { return g.get() == o; });
        if (!gaveUp &&
            (!best || flatDistance(o->transform().position(), here) < flatDistance(best->transform().position(), here)))
            best = o;
    }
    if (!best) return false;
    if (chasing_.get() != best) chasing_ = best, chaseFrames_ = 0;
    if (++chaseFrames_ > kMineGiveUpFrames) {
        givenUp_.push_back(chasing_);
        return true;
    }
    if (!walkTo(best->transform().position(), 2.1f)) return true;
    const wg::Vec3 to = best->transform().position() - here;
    if (!pickaxeInHand()) return tap("PickaxeButton"), true;
    const float now = scene_.time().time;
    if (now - lastSwing_ >= kSwingEvery * 1.5f && buttonReady("ActionButton")) {
        // The hero turns toward where he runs: a brief push at the node faces him to it.
        steer(to);
        later(5, [this] { stand(); });
        lastSwing_ = now;
        tap("ActionButton");
    }
    return true;
}

// With nine units in the purse: opens the workbench, reads its recipes, fills the nine slots with
// the first recipe it can pay for, crafts, and closes it; the result lands by the hero as a pick-up.
bool Autoplay::craft() {
    if (crafted_ || !shows("Workbench/Toggle")) return false;
    int have[3], total = 0;
    for (int k = 0; k < 3; ++k) total += have[k] = number(kResourceLabels[k]);
    if (total < 9) return false;
    if (!shows("Workbench/Panel")) {
        stand();
        tap("Workbench/Toggle");
        later(20, [] {});
        return true;
    }
    crafted_ = true;
    for (int r = 1; r <= 6; ++r) {
        const std::string recipe = "Workbench/Panel/Recipes/Recipe" + std::to_string(r) + "/";
        int need[3], sum = 0;
        bool affordable = true;
        for (int k = 0; k < 3; ++k) {
            sum += need[k] = number((recipe + kRecipeCounts[k]).c_str());
            affordable = affordable && need[k] <= have[k];
        }
        if (sum != 9 || !affordable) continue;
        for (int k = 0; k < 3; ++k)
            for (int n = 0; n < need[k]; ++n) tap(kBenchButtons[k]);
        tap("Workbench/Panel/Controls/Craft");
        later(150, [] {});  // the craft clip plays
        break;
    }
    tap("Workbench/Panel/Close");
    return true;
}

// Low on health: the heal kit from its slot into the hand, and used. Taking the ammunition of a
// weapon lying in reach costs nothing.
void Autoplay::heal() {
    if (buttonReady("TakeAmmoButton")) return tap("TakeAmmoButton");
    const int health = number("HeroPanel/HpBar/Text");
    const float now = scene_.time().time;
    if (health <= 0 || health > 45 || now - lastHeal_ < 1.0f) return;
    const int slot = slotShowing("SlotHealKit");
    if (!slot) return;
    lastHeal_ = now;
    const std::string path = "InventorySlots/Slot" + std::to_string(slot);
    tap(path.c_str());
    later(3, [] {});
    tap("ActionButton");
}

// The best weapon with ammunition in hand, else the pickaxe: a heal kit or armour cup left in hand
// would make the action button a waste. True when it tapped something.
bool Autoplay::equipBestWeapon() {
    const float now = scene_.time().time;
    if (now - lastEquip_ < 2.0f) return false;
    if (!weaponInHand()) {
        for (const char* picture : {"SlotRifle", "SlotShotgun", "SlotPistols", "SlotBow"}) {
            const int slot = slotShowing(picture);
            const std::string path = "InventorySlots/Slot" + std::to_string(slot);
            if (slot && number((path + "/AmmoText").c_str()) > 0) {
                lastEquip_ = now;
                tap(path.c_str());
                return true;
            }
        }
    }
    if (!weaponInHand() && !pickaxeInHand() && buttonReady("PickaxeButton")) {
        lastEquip_ = now;
        tap("PickaxeButton");
        return true;
    }
    return false;
}

void Autoplay::fight() {
    const wg::Vec3 guard = map_.guardPoint();
    const wg::Vec3 here = heroPosition();
    // Badly hurt with no heal kit left: keep out of reach and leave the enemies to the traps.
    const int health = number("HeroPanel/HpBar/Text");
    if (health > 0 && health < kRetreatHealth) {
        if (wg::GameObject* close = nearestEnemy(here, kRetreatFrom)) {
            route_.clear();
            steer(here - close->transform().position());
            return;
        }
    }
    wg::GameObject* enemy = nearestEnemy(guard, kGuardRadius);
    if (!enemy) {
        walkTo(guard, 1.5f);
        return;
    }
    if (equipBestWeapon()) return;
    const bool ranged = weaponInHand();
    const float reach = ranged ? kRangedReach : kMeleeReach;
    const wg::Vec3 at = enemy->transform().position();
    if (flatDistance(here, at) > reach) {
        if (flatDistance(here, at) < 6.0f) {
            route_.clear();
            steer(at - here);
        } else {
            walkTo(at, reach);
        }
        return;
    }
    stand();
    const float now = scene_.time().time;
    const float jitter = static_cast<float>(random_() % 100) / 1000.0f;
    if (now - lastSwing_ >= kSwingEvery + jitter && buttonReady("ActionButton")) {
        lastSwing_ = now;
        tap("ActionButton");
    }
}
