// HordeDirector: endless waves for the horde level. Wave n releases firstWaveCount + waveGrowth ×
// (n − 1) enemies at spawnPerSecond + spawnRateGrowth × (n − 1) per second, the enemy kinds and the
// paths taken in turn, never more than maxAlive on the field at once; secondsBetweenWaves after a
// wave's last enemy is out the next one starts, and the wave before counts as survived: the portal
// stood through it. The best count per hero is kept in the prefs under scoreKey(hero)
// ("NoobHordeWaves" and so on) as soon as it grows. While the portal is down the director stands
// still; restored (the rewarded ad), it goes on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/scene/Component.h"

class GameController;

class HordeDirector : public wg::Component {
public:
    // Each path object's children are its waypoints in order; enemies appear on the first one.
    std::vector<wg::Ref<wg::GameObject>> paths;
    std::vector<wg::TemplateRef> enemyPrefs;
    int firstWaveCount = 0;
    int waveGrowth = 0;
    float spawnPerSecond = 0;
    float spawnRateGrowth = 0;
    float secondsBetweenWaves = 0;
    float firstWaveDelay = 0;
    int maxAlive = 0;
    float spawnSpread = 0;  // enemies appear within this radius of a path's first point
    // Each path is walked in this many side-by-side lanes laneWidth apart (the last point, the
    // portal, is shared): a crowd that all heads for one point stands round it in a blob.
    int lanes = 0;
    float laneWidth = 0;
    wg::Ref<wg::GameObject> startWaveBtnGo;  // the campaign's start button, hidden here
    wg::Ref<GameController> gc;

    int wave = 0;  // the running wave, 1-based; 0 before the first
    int wavesSurvived = 0;
    int leftToSpawn = 0;
    int released = 0;  // enemies released in all, for choosing the next kind and path
    float spawnCredit = 0;
    float pauseLeft = 0;
    bool over = false;

    static std::string scoreKey(int hero);  // "" outside the six heroes
    static int bestScore(int hero);

    void awake() override;
    void start() override;
    void update() override;

    void StartNextWave();
    // Enemies now on the field that this director released and that still count for the level.
    int alive() const;

private:
    void release();
    wg::Vec3 spawnOffset(int n) const;
    void recordSurvived();
    float waveRate() const;

    void buildLanes(const std::vector<wg::GameObject*>& points);

    std::vector<std::vector<wg::Ref<wg::GameObject>>> routes_;
};
