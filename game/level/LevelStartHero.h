// LevelStartHero: the hero level a player normally has on reaching this level (one a cleared level).
// A hero below it — a level opened straight from the command line, a fresh save — plays at it, so
// the traps that level is balanced with are unlocked. Nothing is written to the save slot here: the
// level keeps what the hero earns there, as usual, when it is left.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class PlayerMotor;

class LevelStartHero : public wg::Component {
public:
    float heroLevel = 0;

    void start() override;
    // First frame, after the hub has read the save slot in its own start.
    void update() override;

private:
    wg::Ref<PlayerMotor> pm;
};
