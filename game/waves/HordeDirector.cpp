/*
 * Turns each path into walkable lanes once, in awake, and then runs a two-state loop in update.
 * While leftToSpawn is zero the pause counts down to StartNextWave; otherwise time is turned into
 * spawnCredit, and each whole credit pays for one release(). The running number released picks the
 * kind, the route and the place about the first point, so it carries on across waves.
 * GameController supplies the portal's state and the shared enemy count that limits how many are
 * out.
 */
#include "game/waves/HordeDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/level/GameController.h"

namespace {

// At most this many enemies leave one path in one frame, however high the rate: a hitch (a slow
// frame, a paused game resuming) must not empty a whole wave onto one point.
constexpr int kMaxPerPathPerFrame = 4;
// Places in the spawn spiral before it repeats.
constexpr int kSpreadSlots = 16;

// Drops the last three characters, "NoobLvl" giving "Noob", so the level keys must keep a
// three-letter ending.
std::string heroPrefix(const GameController::HeroSlotKeys& keys) {
    std::string level = keys.level;  // "NoobLvl", "PoliceGirlLvl", ...
    return level.substr(0, level.size() - 3);
}

}  // namespace

std::string HordeDirector::scoreKey(int hero) {
    const GameController::HeroSlotKeys* keys = GameController::heroSlotKeys(hero);
    return keys ? heroPrefix(*keys) + "HordeWaves" : std::string();
}

// A hero without a key, a missing entry and a negative stored value all read as 0.
int HordeDirector::bestScore(int hero) {
    const std::string key = scoreKey(hero);
    return key.empty() ? 0 : std::max(0, wg::Prefs::getInt(key, 0));
}

void HordeDirector::awake() {
    if (!gc) gc = scene().findComponentWithTag<GameController>("GameController");
    // Rebuilt from nothing, with the lanes of one path next to each other in routes_.
    routes_.clear();
    for (const wg::Ref<wg::GameObject>& p : paths)
        if (wg::GameObject* path = p.get()) buildLanes(path->transform().children());
    const std::string where = "HordeDirector on '" + gameObject()->path() + "': ";
    if (routes_.empty()) wg::Log::error(where + "no path with waypoints; no enemy will come");
    if (std::none_of(enemyPrefs.begin(), enemyPrefs.end(), [](const wg::TemplateRef& t) { return bool(t); }))
        wg::Log::error(where + "enemyPrefs is empty; no enemy will come");
}

// Lanes lie evenly about the original path: three lanes of width 2 get sides -2, 0 and 2, two
// lanes get -1 and 1.
void HordeDirector::buildLanes(const std::vector<wg::GameObject*>& points) {
    if (points.empty()) return;
    const int count = std::max(1, lanes);
    for (int lane = 0; lane < count; ++lane) {
        const float side = laneWidth * (static_cast<float>(lane) - static_cast<float>(count - 1) * 0.5f);
        std::vector<wg::Ref<wg::GameObject>> route;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // A middle lane and the shared last point use the original objects, so no copies are
            // made for them.
            if (side == 0 || i + 1 == points.size()) {
                route.emplace_back(points[i]);
                continue;
            }
            // Sideways to the way on from this point (to the next one).
            const wg::Vec3 here = points[i]->transform().position();
            wg::Vec3 along = points[i + 1]->transform().position() - here;
            // Height is left out so that a slope neither tilts nor narrows the lanes.
            along.y = 0;
            const float length = glm::length(along);
            // A quarter turn in the ground plane: along (0, 0, 5) gives (-1, 0, 0). Points with no
            // horizontal distance between them take the x axis, which avoids dividing by zero.
            const wg::Vec3 across = length > 1e-4f ? wg::Vec3(-along.z, 0, along.x) / length : wg::Vec3(1, 0, 0);
            wg::GameObject* shifted =
                scene().createObject(points[i]->name() + "_lane" + std::to_string(lane), gameObject());
            shifted->transform().setPosition(here + across * side);
            route.emplace_back(shifted);
        }
        routes_.push_back(std::move(route));
    }
}

void HordeDirector::start() {
    if (wg::GameObject* button = startWaveBtnGo.get()) button->setActive(false);
    // The first wave waits in the same countdown as later ones, since leftToSpawn starts at 0.
    pauseLeft = firstWaveDelay;
}

// With 2 per second and a growth of 0.5, wave 3 runs at 3 per second; a negative growth stops at
// 0.
float HordeDirector::waveRate() const {
    return std::max(0.0f, spawnPerSecond + spawnRateGrowth * static_cast<float>(std::max(0, wave - 1)));
}

int HordeDirector::alive() const { return gc ? std::max(0, static_cast<int>(gc->enemyCount)) : 0; }

void HordeDirector::update() {
    // A portal restored by the rewarded ad takes the run up again where it stopped, waves survived
    // and all: stopping for good would leave the player who watched it on an empty field.
    over = gc && gc->portalLifeCount <= 0;
    if (over) return;
    const float dt = time().deltaTime;
    // The pause runs from the last release, not the last kill, so waves can overlap on the field.
    if (leftToSpawn <= 0) {
        pauseLeft -= dt;
        if (pauseLeft <= 0) StartNextWave();
        return;
    }
    // Fractions carry over between frames: 3 per second at 0.1 s adds 0.3, so the fourth frame
    // reaches 1.2, releases one and keeps 0.2. While maxAlive holds enemies back the credit grows
    // only to the cap, 12 for three routes.
    spawnCredit = std::min(spawnCredit + waveRate() * dt,
                           static_cast<float>(kMaxPerPathPerFrame * std::max<std::size_t>(1, routes_.size())));
    while (spawnCredit >= 1 && leftToSpawn > 0 && alive() < maxAlive) {
        release();
        spawnCredit -= 1;
    }
    // Reached only in the frame that releases the wave's last enemy, so the pause is set once per
    // wave.
    if (leftToSpawn <= 0) pauseLeft = secondsBetweenWaves;
}

void HordeDirector::StartNextWave() {
    if (over) return;
    // Must come before wave moves on, as recordSurvived stores the current number; at 0 there is
    // no earlier wave to record.
    if (wave > 0) recordSurvived();
    wave += 1;
    leftToSpawn = std::max(0, firstWaveCount + waveGrowth * (wave - 1));
    // Credit left from the last wave would otherwise release enemies at once.
    spawnCredit = 0;
}

void HordeDirector::recordSurvived() {
    wavesSurvived = wave;
    const int hero = wg::Prefs::getInt(GameController::kChoiceHeroKey, 0);
    const std::string key = scoreKey(hero);
    if (!key.empty() && wavesSurvived > bestScore(hero)) wg::Prefs::setInt(key, wavesSurvived);
}

// A spiral of sixteen places about the point, the same for every run: a crowd released onto a
// single point spends its first seconds (and the physics its pairs) pushing itself apart.
wg::Vec3 HordeDirector::spawnOffset(int n) const {
    if (spawnSpread <= 0) return wg::Vec3(0);
    // Dividing by the route count gives each round of routes one slot: with three routes, enemies
    // 0 to 2 use slot 0 and 3 to 5 use slot 1.
    const int slot = (n / std::max<int>(1, static_cast<int>(routes_.size()))) % kSpreadSlots;
    const float angle = 2.39996f * static_cast<float>(slot);  // the golden angle
    // The square root spreads the places evenly over the disc, from about 0.18 of spawnSpread at
    // slot 0 to 0.98 at slot 15, so none falls outside it.
    const float r = spawnSpread * std::sqrt((static_cast<float>(slot) + 0.5f) / kSpreadSlots);
    return {r * std::cos(angle), 0, r * std::sin(angle)};
}

void HordeDirector::release() {
    // Both counters move before the early returns, so an enemy that cannot be created still uses
    // up its turn and the wave can end.
    leftToSpawn -= 1;
    const int n = released++;
    const wg::TemplateRef& kind = enemyPrefs.empty() ? wg::TemplateRef{} : enemyPrefs[n % enemyPrefs.size()];
    if (!kind || routes_.empty()) return;
    // Kind and route cycle separately: with two kinds and three routes, enemy 4 is kind 0 on route
    // 1.
    const std::vector<wg::Ref<wg::GameObject>>& route = routes_[static_cast<std::size_t>(n) % routes_.size()];
    const wg::GameObject* first = route.front().get();
    if (!first) return;
    const wg::Transform& at = first->transform();
    wg::GameObject* enemy = scene().instantiate(kind.get(), at.position() + spawnOffset(n), at.rotation());
    if (!enemy) return;
    if (ZombieMotor* zm = enemy->getComponent<ZombieMotor>()) zm->wayPoints = route;
    // Counted only once the enemy exists, or failed releases would fill up maxAlive.
    if (gc) gc->enemyCount += 1;
}

WG_REGISTER(HordeDirector) {
    type.field("paths", &HordeDirector::paths)
        .field("enemyPrefs", &HordeDirector::enemyPrefs)
        .field("firstWaveCount", &HordeDirector::firstWaveCount)
        .field("waveGrowth", &HordeDirector::waveGrowth)
        .field("spawnPerSecond", &HordeDirector::spawnPerSecond)
        .field("spawnRateGrowth", &HordeDirector::spawnRateGrowth)
        .field("secondsBetweenWaves", &HordeDirector::secondsBetweenWaves)
        .field("firstWaveDelay", &HordeDirector::firstWaveDelay)
        .field("maxAlive", &HordeDirector::maxAlive)
        .field("spawnSpread", &HordeDirector::spawnSpread)
        .field("lanes", &HordeDirector::lanes)
        .field("laneWidth", &HordeDirector::laneWidth)
        .field("startWaveBtnGo", &HordeDirector::startWaveBtnGo)
        .field("gc", &HordeDirector::gc)
        .field("wave", &HordeDirector::wave)
        .field("wavesSurvived", &HordeDirector::wavesSurvived)
        .field("leftToSpawn", &HordeDirector::leftToSpawn)
        .field("released", &HordeDirector::released)
        .field("spawnCredit", &HordeDirector::spawnCredit)
        .field("pauseLeft", &HordeDirector::pauseLeft)
        .field("over", &HordeDirector::over)
        .method("StartNextWave", &HordeDirector::StartNextWave);
}
