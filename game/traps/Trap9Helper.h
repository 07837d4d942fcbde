// Trap9Helper: the arrow wall's template-side data and its volley. Each InstArrowK, called by an
// event of the "Attack" animation, fires one trap projectile from spawn point K.
#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/scene/Component.h"

class Trap9Helper : public wg::Component {
public:
    std::vector<wg::Ref<wg::GameObject>> instPoints;
    wg::TemplateRef bulletPref;

    void InstArrow0() { fireFrom(0); }
    void InstArrow1() { fireFrom(1); }
    void InstArrow2() { fireFrom(2); }
    void InstArrow3() { fireFrom(3); }
    void InstArrow4() { fireFrom(4); }

private:
    // A missing point or projectile template skips that arrow.
    void fireFrom(int point);
};
