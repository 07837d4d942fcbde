/*
 * Keeps a running account of a level by comparing each frame with the one before. Every frame it
 * reads the controller and player values, works out from the HUD whether a wave is on, then
 * settles the enemies that have gone. That order matters: a drop in portal life must be known
 * before an enemy's end is judged, and the wave state before a kill is credited. Nothing reports a
 * kill directly, so credit is inferred from distance and timing. Call finish after the last frame,
 * before json, so that the samples include the end state.
 */
#include "game/autoplay/AutoplayReport.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/level/GameController.h"
#include "game/player/PlayerMotor.h"

namespace {

constexpr float kSwingCredit = 1.0f;  // seconds a swing still counts for a falling enemy
constexpr float kHeroReach = 4.5f;    // melee
constexpr float kPetReach = 2.5f;
constexpr float kPortalMouth = 5.0f;  // an enemy gone this near the portal as its life drops went in

float flatDistance(const wg::Vec3& a, const wg::Vec3& b) { return glm::length(wg::Vec2(a.x - b.x, a.z - b.z)); }

nlohmann::json killsJson(const AutoplayReport::Kills& k) {
    return {{"hero", k.hero}, {"traps", k.traps}, {"pet", k.pet}};
}

}  // namespace

AutoplayReport::AutoplayReport(wg::Scene& scene) : scene_(scene) {
    if (const wg::GameObject* trigger = scene.find("Waves/PortalTrigger")) portal_ = trigger->transform().position();
}

void AutoplayReport::readHub() {
    const wg::GameObject* hub = scene_.findWithTag("GameController");
    const GameController* gc = hub ? hub->getComponent<GameController>() : nullptr;
    const wg::GameObject* hero = scene_.findWithTag("Player");
    const PlayerMotor* pm = hero ? hero->getComponent<PlayerMotor>() : nullptr;
    if (pm) heroHealth_ = pm->hpPlayer;
    if (!gc) return;
    const int coins = gc->coinScoreForTraps;
    // The first reading is only a baseline, so the starting coins do not count as earned. Later
    // changes are net per frame: 50 gained and 30 spent within one frame show as 20 earned.
    if (!first_) {
        if (coins > coins_)
            earned_ += coins - coins_;
        else
            spent_ += coins_ - coins;
    }
    coins_ = coins;
    // Only rises count as mined; a fall, such as resources being used up, adds nothing instead of
    // cancelling earlier gains. The double bound keeps the index inside both the old and the new
    // list.
    for (std::size_t k = 0; k < gc->res.size() && k < resources_.size(); ++k)
        mined_ += std::max(0, gc->res[k] - resources_[k]);
    resources_ = gc->res;
    portalLife_ = gc->portalLifeCount;
    // Never falls, and also covers a portal life that goes above the controller's own maximum.
    maxPortalLife_ = std::max({maxPortalLife_, gc->maxPortalLife, portalLife_});
}

void AutoplayReport::followWaves() {
    const wg::GameObject* start = scene_.find("HUD/StartWave");
    const wg::Button* b = start ? start->getComponent<wg::Button>() : nullptr;
    // A start button that is visible and usable means no wave is running; one without a Button
    // component counts as usable.
    const bool calm = start && start->activeInHierarchy() && (!b || b->interactable);
    const wg::GameObject* finish = scene_.find("HUD/Finish");
    const bool finished = finish && finish->activeInHierarchy();
    const float now = scene_.time().time;
    if (!waveOn_ && !calm && !finished && !first_) {
        waveOn_ = true;
        // An end of -1 marks a wave still running, and stays in the report if the run stops during
        // it.
        waves_.push_back({now, -1, {}});
    } else if (waveOn_ && (calm || finished)) {
        waveOn_ = false;
        waves_.back().end = now;
    }
}

// Exactly one party gets each kill: the hero first, then a pet, and traps take whatever is left.
// With a swing 0.8 s ago and the hero 4 m away, the hero gets it even if a pet stood 2 m off.
void AutoplayReport::credit(const wg::Vec3& where, float lastSwing) {
    const float now = scene_.time().time;
    const wg::GameObject* hero = scene_.findWithTag("Player");
    const bool heroSwung =
        hero && now - lastSwing <= kSwingCredit && flatDistance(hero->transform().position(), where) <= kHeroReach;
    bool petNear = false;
    for (const wg::GameObject* pet : scene_.findAllWithTag("Pet"))
        petNear = petNear || flatDistance(pet->transform().position(), where) <= kPetReach;
    // A pointer to member picks the counter once, so the run's total and the current wave's tally
    // rise for the same party.
    int AutoplayReport::Kills::*who = heroSwung ? &Kills::hero : petNear ? &Kills::pet : &Kills::traps;
    ++(kills_.*who);
    if (waveOn_ && !waves_.empty()) ++(waves_.back().kills.*who);
}

void AutoplayReport::followEnemies(float lastSwing, bool portalHit) {
    // Gone, or untagged as it dies: its end is decided now.
    const int portalLosses = portalHit ? 1 : 0;
    for (auto it = enemies_.begin(); it != enemies_.end();) {
        wg::GameObject* e = it->enemy.get();
        if (e && e->compareTag("Enemy") && e->activeInHierarchy()) {
            // Refreshed while the enemy lives, since its position may no longer be readable once
            // it has gone.
            it->lastSeen = e->transform().position();
            ++it;
            continue;
        }
        // Counts as having gone in only if the object itself no longer exists, portal life fell
        // this frame and it was last seen near the portal. An enemy that merely lost its tag is
        // credited as a kill.
        if (portalLosses > 0 && !e && flatDistance(it->lastSeen, portal_) <= kPortalMouth) {
            ++reachedPortal_;
        } else {
            credit(it->lastSeen, lastSwing);
        }
        it = enemies_.erase(it);
    }
    // Newcomers are added after the losses are settled, so each is watched from its first sighting
    // and listed once.
    for (wg::GameObject* e : scene_.findAllWithTag("Enemy")) {
        const bool known =
            std::any_of(enemies_.begin(), enemies_.end(), [e](const Watched& w) { return w.enemy.get() == e; });
        if (!known) enemies_.push_back({wg::Ref<wg::GameObject>(e), e->transform().position()});
    }
}

void AutoplayReport::afterFrame(float lastSwing) {
    // Saved before readHub overwrites it; the comparison below needs the old value.
    const int lifeBefore = portalLife_;
    readHub();
    followWaves();
    followEnemies(lastSwing, !first_ && portalLife_ < lifeBefore);
    first_ = false;
    const float now = scene_.time().time;
    // The small margin lets a clock that sums to just under a whole second still sample on time.
    // Stepping the due time by 1 instead of setting it from now stops drift: a sample taken at
    // 3.02 for 3 is followed by one due at 4, not 4.02.
    if (now + 1e-4f >= nextSample_) {
        samples_.push_back({now, portalLife_, coins_, static_cast<int>(enemies_.size()), heroHealth_});
        nextSample_ += 1.0f;
    }
}

void AutoplayReport::finish() {
    const float now = scene_.time().time;
    // Skips the closing sample when the last frame already recorded this moment.
    if (!samples_.empty() && samples_.back().time >= now) return;
    samples_.push_back({now, portalLife_, coins_, static_cast<int>(enemies_.size()), heroHealth_});
}

nlohmann::json AutoplayReport::json() const {
    nlohmann::json perSecond = nlohmann::json::array();
    for (const Sample& s : samples_)
        perSecond.push_back({{"t", s.time},
                             {"portalLife", s.portalLife},
                             {"coins", s.coins},
                             {"enemies", s.enemies},
                             {"heroHealth", s.heroHealth}});
    nlohmann::json perWave = nlohmann::json::array();
    for (const Wave& w : waves_) perWave.push_back({{"start", w.start}, {"end", w.end}, {"kills", killsJson(w.kills)}});
    return {{"kills", killsJson(kills_)},
            {"reachedPortal", reachedPortal_},
            {"coinsEarned", earned_},
            {"coinsSpent", spent_},
            {"resourcesMined", mined_},
            {"resourcesLeft", resources_},
            {"portalLife", portalLife_},
            {"maxPortalLife", maxPortalLife_},
            {"heroHealth", heroHealth_},
            {"perSecond", perSecond},
            {"waves", perWave}};
}
