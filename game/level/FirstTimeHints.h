// FirstTimeHints: level 1's first-time hints, once per hero. Each hint points at what it explains
// (the joystick, the action button, a chest, the start-wave button, the build button, the undo
// button) and stays until the player has done it: run, strike, open a chest, start the wave, place
// a trap, and undo it or let its undo window pass. A skip button ends them all. How far each hero
// got is kept in prefs under "FirstTimeHints.<hero>", so a hero who has seen them never sees them
// again and one who quit half-way picks up where they left off.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class BuildTrapSiystem;
class EnemySpawnSystem;
class PlayerMotor;
namespace wg {
class Text;
}

class FirstTimeHints : public wg::Component {
public:
    enum Step { Move, Action, Chest, StartWave, PlaceTrap, Undo, StepCount };

    wg::Ref<wg::GameObject> bubble;
    wg::Ref<wg::Text> bubbleText;
    wg::Ref<wg::GameObject> arrow;                 // child of this full-screen object, anchored bottom left
    std::vector<wg::Ref<wg::GameObject>> targets;  // one per step; the chest step points at the nearest chest
    std::vector<std::string> hintTexts;
    std::vector<std::string> rusHintTexts;
    wg::Ref<PlayerMotor> pm;
    wg::Ref<EnemySpawnSystem> ess;
    wg::Ref<BuildTrapSiystem> bts;
    int step = 0;

    void start() override;
    void update() override;
    // Again after everything else's update: a round that ends later in the frame than this update
    // would otherwise show the hint over the result panel for that frame.
    void lateUpdate() override;

    void SkipHints();

    static std::string prefsKey(int hero);
    bool done() const { return step >= StepCount; }

private:
    void begin(int next);
    bool stepAsideOutOfPlay();
    bool stepDone();
    bool pressedOn(const wg::GameObject* target) const;
    void pointAt(wg::Vec2 screen);
    void pointArrow();
    wg::GameObject* nearestChest() const;

    wg::Vec3 startPosition_{0};
    wg::Ref<wg::GameObject> trapBefore_;
    bool undoShown_ = false;
};
