// Trap4Helper: the arrow turret's template-side data — the turning head, the projectile, where it
// appears and the sensor — and the shot called by the "Attack" animation.
#pragma once

#include "engine/core/Asset.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"

class Trap4Helper : public wg::Component {
public:
    wg::Ref<wg::GameObject> _shootPoint;
    wg::TemplateRef _shootPref;
    wg::Ref<wg::GameObject> _instPoint;
    wg::Ref<wg::BoxCollider> _sCol;

    // A missing spawn point or projectile template skips the shot.
    void InstArrow();
};
