/*
 * Runs one enemy door through the waves of a level. OpenDoor prepares the wave and announces its
 * enemies to the GameController, TextToEnemyCount starts the release, and update then spawns
 * enemies in packs until the door's count is used up. When the shared enemy count reaches zero the
 * door closes, and the main door alone moves the game to the next wave or finishes the round. The
 * wave counter in ess must go up by one between OpenDoor and TextToEnemyCount, because the first
 * reads it as the coming wave and the second as the wave after the running one.
 */
#include "game/waves/ESpawnSysCurrentDoor.h"

#include <numeric>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/level/GameController.h"
#include "game/player/PlayerMotor.h"
#include "game/waves/EnemySpawnSystem.h"

namespace {

// Waves are indexed from zero, so this is the third.
constexpr int kBossWave = 2;

// No bounds check is made: callers first pass the wave through scheduleCovers or runningWave, or
// compare the index with the size.
template <class T>
const T& at(const std::vector<T>& list, int index) {
    return list[static_cast<std::size_t>(index)];
}

// The writable form lets a spawn take one off waveEnemyCount in place.
template <class T>
T& at(std::vector<T>& list, int index) {
    return list[static_cast<std::size_t>(index)];
}

}  // namespace

void ESpawnSysCurrentDoor::awake() {
    // Summed before any spawn, because waveEnemyCount is counted down during play. Waves of 10, 15
    // and 20 give 45, which is added to the level's total rather than stored over it, so several
    // doors can contribute.
    totalEnemyOnLevel = static_cast<float>(std::accumulate(waveEnemyCount.begin(), waveEnemyCount.end(), 0));
    gc = scene().findComponentWithTag<GameController>("GameController");
    if (gc) gc->totalEnemyCount += totalEnemyOnLevel;
    reportShortSchedule();
}

void ESpawnSysCurrentDoor::start() {
    pm = scene().findComponentWithTag<PlayerMotor>("Player");
}

// Only logs. The refusal to run comes from scheduleCovers for short arrays and from the canSpawn
// test for missing prefabs or points.
void ESpawnSysCurrentDoor::reportShortSchedule() const {
    const std::pair<const char*, std::size_t> arrays[] = {{"waveEnemyCount", waveEnemyCount.size()},
                                                          {"typeEnemyOnEachWave", typeEnemyOnEachWave.size()},
                                                          {"timerSpawnOnEachWave", timerSpawnOnEachWave.size()},
                                                          {"timeBetweenPackEnemy", timeBetweenPackEnemy.size()},
                                                          {"CountOfEachPack", CountOfEachPack.size()}};
    const std::string where = "ESpawnSysCurrentDoor on '" + gameObject()->path() + "': ";
    for (const auto& [name, size] : arrays)
        if (static_cast<int>(size) < EnemySpawnSystem::kWaveCount)
            wg::Log::error(where + name + " has " + std::to_string(size) + " entries, needs 3; the door stays shut");
    if (arrayOfEnemyPrefs.empty()) wg::Log::error(where + "arrayOfEnemyPrefs is empty; the door releases nothing");
    if (pointsOf1SP.empty() || pointsOf2SP.empty())
        wg::Log::error(where + "pointsOf1SP and pointsOf2SP each need a spawn point; the door releases nothing");
}

// All five arrays must reach the wave: if one has two entries and the rest three, waves 0 and 1
// run and wave 2 does not.
bool ESpawnSysCurrentDoor::scheduleCovers(int wave) const {
    const auto n = static_cast<std::size_t>(wave);
    return wave >= 0 && n < waveEnemyCount.size() && n < typeEnemyOnEachWave.size() &&
           n < timerSpawnOnEachWave.size() && n < timeBetweenPackEnemy.size() && n < CountOfEachPack.size();
}

// While a wave runs the counter is already one past it: counter 1 means wave 0 is running, and
// counter 0 gives -1, no wave.
int ESpawnSysCurrentDoor::runningWave() const {
    if (!ess) return -1;
    const int w = ess->currentWaveCounter - 1;
    return scheduleCovers(w) ? w : -1;
}

void ESpawnSysCurrentDoor::OpenDoor() {
    if (!ess || !scheduleCovers(ess->currentWaveCounter)) return;
    const int w = ess->currentWaveCounter;
    if (bossLevel && w == kBossWave && bossPref) {
        if (arrayOfEnemyPrefs.empty()) arrayOfEnemyPrefs.resize(1);
        // The boss takes slot 0, the slot that the wave's first spawn uses because enemyPrefCount
        // is set to 0 below. The former prefab is not put back.
        arrayOfEnemyPrefs[0] = bossPref;
        if (bossFightAs) bossFightAs->play();
    }
    timerCounter = at(timerSpawnOnEachWave, w);
    puckSpawnCounter = 0;
    enemyPrefCount = 0;
    // The whole wave is counted at opening, before an enemy is out, so the shared count covers
    // those still to come.
    if (gc) gc->enemyCount += static_cast<float>(at(waveEnemyCount, w));
    if (animDoor) animDoor->play("Open");
    // Sound and music belong to the main door, so doors opening together do not play them several
    // times over.
    if (mainDoor) {
        if (aSource) aSource->play();
        if (asBgPassive) asBgPassive->stop();
        if (asBgActive) asBgActive->play();
    }
}

// Begins the release with a full spawn delay before the first enemy. gameStart stays set after the
// last spawn and lets update watch for the end of the wave.
void ESpawnSysCurrentDoor::TextToEnemyCount() {
    const int w = runningWave();
    if (w < 0) return;
    showCount(w);
    spawningNow = true;
    timerCounter = at(timerSpawnOnEachWave, w);
    gameStart = true;
}

void ESpawnSysCurrentDoor::update() {
    // A finished game freezes the door, timers included; a missing hero does not.
    if (pm && pm->finish) return;
    const int w = runningWave();
    if (w < 0) return;
    // The end of the wave is looked for only after this door's last spawn. The count is shared, so
    // a door that is done also waits for enemies counted in by others.
    if (spawningNow)
        countDown(w);
    else if (gameStart && gc && gc->enemyCount <= 0)
        endWave();
}

void ESpawnSysCurrentDoor::countDown(int w) {
    timerCounter -= time().deltaTime;
    if (timerCounter > 0) return;
    SpawnEnemyOnCurrentDoor();
    // The overshoot is dropped on purpose: at most one enemy leaves a door per frame.
    puckSpawnCounter += 1;
    // With packs of 3, a spawn delay of 1 and a pack pause of 5, enemies leave at about 1, 2, 3,
    // 8, 9 and 10 seconds.
    if (puckSpawnCounter >= at(CountOfEachPack, w)) {
        timerCounter = at(timeBetweenPackEnemy, w);
        puckSpawnCounter = 0;
    } else {
        timerCounter = at(timerSpawnOnEachWave, w);
    }
}

void ESpawnSysCurrentDoor::endWave() {
    // Comes first because it clears gameStart, which keeps update from ending the same wave again
    // on the next frame.
    CloseDoorEndWave();
    if (!mainDoor || !ess) return;
    // Counter values 1 and 2 mean that the first or second wave has ended and another follows; at
    // 3 the last one is over.
    if (ess->currentWaveCounter <= 2)
        ess->NextWave();
    else if (gc)
        gc->FinishRound();
}

void ESpawnSysCurrentDoor::SpawnEnemyOnCurrentDoor() {
    const int w = runningWave();
    if (w < 0) return;
    // spCounter flips between 0 and 1, so spawns alternate between the two paths. OpenDoor does
    // not reset it, so the next wave carries on from the path whose turn it is.
    const std::vector<wg::Ref<wg::GameObject>>& path = spCounter != 0 ? pointsOf2SP : pointsOf1SP;
    const bool canSpawn = enemyPrefCount < static_cast<int>(arrayOfEnemyPrefs.size()) &&
                          at(arrayOfEnemyPrefs, enemyPrefCount) && !path.empty() && path[0];
    if (canSpawn) {
        const wg::Transform& spawn = path[0]->transform();
        wg::GameObject* enemy =
            scene().instantiate(at(arrayOfEnemyPrefs, enemyPrefCount).get(), spawn.position(), spawn.rotation());
        // The enemy gets the same path it was spawned on, starting with the point it stands at.
        if (ZombieMotor* zm = enemy ? enemy->getComponent<ZombieMotor>() : nullptr) zm->wayPoints = path;
    }
    // Picks the prefab for the next spawn. Starting with spCounter 0 and chetNechet false, the
    // slots run 0, 1, 1, 0, 0, 1, 1, 0, so both paths receive both kinds in turn. A type below 2
    // leaves the slot at 0 for the whole wave.
    if (at(typeEnemyOnEachWave, w) >= 2) enemyPrefCount = chetNechet ? 0 : 1;
    spCounter += 1;
    if (spCounter >= 2) {
        spCounter = 0;
        chetNechet = !chetNechet;
    }
    at(waveEnemyCount, w) -= 1;
    showCount(w);
    // Ends the countdown in update and opens the way to endWave.
    if (at(waveEnemyCount, w) <= 0) spawningNow = false;
}

void ESpawnSysCurrentDoor::CloseDoorEndWave() {
    gameStart = false;
    if (animDoor) animDoor->play("DoorCloseAfterWave");
    // Side doors only play their closing animation; the main door also switches the music back to
    // the passive track.
    if (!mainDoor) return;
    if (asClose) asClose->play();
    if (asBgPassive) asBgPassive->play();
    if (asBgActive) asBgActive->stop();
}

void ESpawnSysCurrentDoor::DoorActiveOnCurrentWave() { showSign("+", greenColor); }

void ESpawnSysCurrentDoor::DoorInActiveOnCurrentWave() { showSign("-", redColor); }

// Sets the colour along with the sign; showCount later replaces only the text, so the number keeps
// the colour set here.
void ESpawnSysCurrentDoor::showSign(const std::string& text, const wg::Color& color) {
    if (!waveAndEnemyText) return;
    waveAndEnemyText->color = color;
    waveAndEnemyText->text = text;
}

void ESpawnSysCurrentDoor::showCount(int wave) {
    if (waveAndEnemyText) waveAndEnemyText->text = wg::formatNumber(at(waveEnemyCount, wave));
}

// TextToEnemyCount and the two sign methods are not called in the code above; registration makes
// them reachable by name, so a renamed method needs its string kept in step with whatever uses it.
WG_REGISTER(ESpawnSysCurrentDoor) {
    type.field("animDoor", &ESpawnSysCurrentDoor::animDoor)
        .field("waveEnemyCount", &ESpawnSysCurrentDoor::waveEnemyCount)
        .field("ess", &ESpawnSysCurrentDoor::ess)
        .field("waveAndEnemyText", &ESpawnSysCurrentDoor::waveAndEnemyText)
        .field("redColor", &ESpawnSysCurrentDoor::redColor)
        .field("greenColor", &ESpawnSysCurrentDoor::greenColor)
        .field("enemyIconArray", &ESpawnSysCurrentDoor::enemyIconArray)
        .field("aSource", &ESpawnSysCurrentDoor::aSource)
        .field("asClose", &ESpawnSysCurrentDoor::asClose)
        .field("asBgActive", &ESpawnSysCurrentDoor::asBgActive)
        .field("asBgPassive", &ESpawnSysCurrentDoor::asBgPassive)
        .field("arrayOfEnemyPrefs", &ESpawnSysCurrentDoor::arrayOfEnemyPrefs)
        .field("typeEnemyOnEachWave", &ESpawnSysCurrentDoor::typeEnemyOnEachWave)
        .field("timerSpawnOnEachWave", &ESpawnSysCurrentDoor::timerSpawnOnEachWave)
        .field("timeBetweenPackEnemy", &ESpawnSysCurrentDoor::timeBetweenPackEnemy)
        .field("CountOfEachPack", &ESpawnSysCurrentDoor::CountOfEachPack)
        .field("spawningNow", &ESpawnSysCurrentDoor::spawningNow)
        .field("gameStart", &ESpawnSysCurrentDoor::gameStart)
        .field("pointsOf1SP", &ESpawnSysCurrentDoor::pointsOf1SP)
        .field("pointsOf2SP", &ESpawnSysCurrentDoor::pointsOf2SP)
        .field("spCounter", &ESpawnSysCurrentDoor::spCounter)
        .field("enemyPrefCount", &ESpawnSysCurrentDoor::enemyPrefCount)
        .field("timerCounter", &ESpawnSysCurrentDoor::timerCounter)
        .field("puckSpawnCounter", &ESpawnSysCurrentDoor::puckSpawnCounter)
        .field("pm", &ESpawnSysCurrentDoor::pm)
        .field("gc", &ESpawnSysCurrentDoor::gc)
        .field("mainDoor", &ESpawnSysCurrentDoor::mainDoor)
        .field("totalEnemyOnLevel", &ESpawnSysCurrentDoor::totalEnemyOnLevel)
        .field("chetNechet", &ESpawnSysCurrentDoor::chetNechet)
        .field("bossPref", &ESpawnSysCurrentDoor::bossPref)
        .field("bossLevel", &ESpawnSysCurrentDoor::bossLevel)
        .field("bossFightAs", &ESpawnSysCurrentDoor::bossFightAs)
        .method("OpenDoor", &ESpawnSysCurrentDoor::OpenDoor)
        .method("TextToEnemyCount", &ESpawnSysCurrentDoor::TextToEnemyCount)
        .method("SpawnEnemyOnCurrentDoor", &ESpawnSysCurrentDoor::SpawnEnemyOnCurrentDoor)
        .method("CloseDoorEndWave", &ESpawnSysCurrentDoor::CloseDoorEndWave)
        .method("DoorActiveOnCurrentWave", &ESpawnSysCurrentDoor::DoorActiveOnCurrentWave)
        .method("DoorInActiveOnCurrentWave", &ESpawnSysCurrentDoor::DoorInActiveOnCurrentWave);
}
