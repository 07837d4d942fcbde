// AutoplayReport: watches a level run from the stands and keeps its figures — once a second of game
// time the portal's life, the trap coins, the enemies alive and the hero's health; per wave its start,
// its end and who killed what; coins earned and spent. A kill is credited as a spectator would: to
// the hero when he swung at it just before it fell, else to the traps (a pet standing over it gets
// it when there is one); an enemy that walked into the portal is nobody's kill.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace wg {
class GameObject;
class Scene;
}  // namespace wg

class AutoplayReport {
public:
    struct Kills {
        int hero = 0, traps = 0, pet = 0;
        int total() const { return hero + traps + pet; }
    };
    struct Sample {
        float time = 0;
        int portalLife = 0, coins = 0, enemies = 0;
        float heroHealth = 0;
    };
    struct Wave {
        float start = 0, end = -1;
        Kills kills;
    };

    explicit AutoplayReport(wg::Scene& scene);

    // After every frame; `lastSwing` is the game time of the hero's last swing.
    void afterFrame(float lastSwing);
    // The run's last moment as a sample too, so the plots end where the run ended.
    void finish();

    const Kills& kills() const { return kills_; }
    int reachedPortal() const { return reachedPortal_; }
    int coinsEarned() const { return earned_; }
    int coinsSpent() const { return spent_; }
    int resourcesMined() const { return mined_; }
    int portalLife() const { return portalLife_; }
    int maxPortalLife() const { return maxPortalLife_; }
    float heroHealth() const { return heroHealth_; }
    const std::vector<Sample>& samples() const { return samples_; }
    const std::vector<Wave>& waves() const { return waves_; }

    nlohmann::json json() const;

private:
    struct Watched {
        wg::Ref<wg::GameObject> enemy;
        wg::Vec3 lastSeen{0};
    };

    void readHub();
    void followWaves();
    void followEnemies(float lastSwing, bool portalHit);
    void credit(const wg::Vec3& where, float lastSwing);

    wg::Scene& scene_;
    std::vector<Watched> enemies_;
    std::vector<Sample> samples_;
    std::vector<Wave> waves_;
    Kills kills_;
    int reachedPortal_ = 0;
    int earned_ = 0, spent_ = 0;
    int coins_ = 0, portalLife_ = 0, maxPortalLife_ = 0;
    std::vector<int> resources_;  // the hub's purse of each resource kind
    int mined_ = 0;               // units gained over the run
    float heroHealth_ = 0;
    bool first_ = true;
    bool waveOn_ = false;
    float nextSample_ = 0;
    wg::Vec3 portal_{0};
};
