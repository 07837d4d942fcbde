// Trap7Helper: the bomb's blast, called by an event of the trap's "Attack" animation. It removes
// every enemy within 10 units (a boss only takes heavy damage), once in the trap's life.
#pragma once

#include "engine/scene/Component.h"

class Trap7Helper : public wg::Component {
public:
    static constexpr float kBlastRadius = 10;

    void AttackTrap();

private:
    bool blasted_ = false;  // a looping or replayed clip must not blast again
};
