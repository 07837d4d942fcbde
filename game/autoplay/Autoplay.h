// Autoplay: a bot that plays one level through the hands a player has — the run axes, taps on the
// HUD's buttons and the trap build gesture, all injected as input events — and through the eyes a
// player has: where things stand in the level, what the HUD's labels and panels show. It never calls
// a game component. Each frame it looks at the frame that just ran and gives the next frame's input.
//
// Its plan: between waves, spend the trap coins on traps at the spots most enemy routes share, open
// the chests it can see, then start the wave; during a wave, guard the place where the routes meet
// before the portal and fight the nearest enemy with what is in hand. It takes an ad continue only
// when allowed. Its few free choices (the order of equally good spots, when to swing) come from the
// run's seed, so one seed gives one run.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/autoplay/AutoplayMap.h"

namespace wg {
class GameObject;
class Scene;
}  // namespace wg

struct AutoplaySettings {
    std::uint64_t seed = 1;
    bool continues = false;  // may watch a rewarded ad to go on after losing
    bool idle = false;       // only start the waves: what a level does to a player who does nothing
};

class Autoplay {
public:
    enum class Outcome { Playing, Won, Lost };

    Autoplay(wg::Scene& scene, AutoplaySettings settings);

    // Reads the frame that ran and injects the next frame's input.
    void afterFrame();

    Outcome outcome() const { return outcome_; }
    bool over() const { return outcome_ != Outcome::Playing; }
    int continuesTaken() const { return continuesTaken_; }
    int trapsPlaced() const { return trapsPlaced_; }
    // Game seconds of the last swing the bot made (the report credits kills near it to the hero).
    float lastSwingTime() const { return lastSwing_; }

private:
    struct Card {
        std::string name;
        int price = 0;
        bool locked = true;
    };

    // --- eyes ---
    wg::GameObject* hud(const char* path) const;
    bool shows(const char* path) const;
    std::string label(const char* path) const;
    int number(const char* path) const;
    bool buttonReady(const char* path) const;
    std::string icon(const std::string& path) const;  // the picture's name on a HUD image
    int slotShowing(const char* picture) const;       // 1..5, 0 = none
    bool weaponInHand() const;
    bool pickaxeInHand() const;
    std::optional<wg::Vec2> buttonCentre(const char* path) const;
    wg::Vec3 heroPosition() const;
    float cameraYaw() const;
    wg::GameObject* nearestEnemy(const wg::Vec3& around, float within) const;

    // --- hands ---
    void later(int frames, std::function<void()> act);
    void tap(const char* path);
    void steer(const wg::Vec3& worldDirection);
    void stand();
    bool walkTo(const wg::Vec3& target, float arrive);

    // --- plan ---
    bool checkOutcome();
    bool handleOverlays();
    void calm();
    void fight();
    bool surveyCards();
    bool buyTraps();
    bool placeNextTrap(const Card& card);
    bool visitChests();
    bool mine();
    bool craft();
    void heal();
    bool equipBestWeapon();
    std::optional<Card> cardToBuy(int coins) const;

    wg::Scene& scene_;
    AutoplaySettings settings_;
    AutoplayMap map_;
    std::mt19937_64 random_;
    Outcome outcome_ = Outcome::Playing;

    std::deque<std::pair<int, std::function<void()>>> hand_;  // frames to wait, then the act
    float axisH_ = 0, axisV_ = 0;
    std::vector<wg::Vec3> route_;
    wg::Vec3 routeGoal_{1e9f};
    float stuckSince_ = -1;
    wg::Vec3 stuckAt_{0};

    std::vector<Card> cards_;
    bool surveyed_ = false;
    int surveyTaps_ = 0;
    bool waveRunning_ = false;
    std::size_t nextSpot_ = 0;
    std::vector<wg::Vec3> spots_;
    int placeAttempt_ = 0;  // frames spent getting to the current spot
    bool gesturing_ = false;
    int trapsPlaced_ = 0;
    std::vector<wg::Ref<wg::GameObject>> givenUp_;  // chests and nodes it could not get at
    wg::Ref<wg::GameObject> chasing_;
    int chaseFrames_ = 0;
    float calmSince_ = -1;
    bool crafted_ = false;  // one craft per calm spell is plenty
    int miningFrames_ = 0;  // frames of this calm spell spent mining
    float lastSwing_ = -100;
    float lastHeal_ = -100;
    float lastEquip_ = -100;
    int healSlot_ = 0;
    float panelSince_ = -1;
    int continuesTaken_ = 0;
    int frames_ = 0;
};
