// DIeZonePortal: the portal's trigger volume. An enemy's head entering it takes the enemy into the
// portal (portal life lost, experience paid, no coins).
#pragma once

#include "engine/scene/Component.h"

class DIeZonePortal : public wg::Component {
public:
    void onTriggerEnter(wg::Collider& other) override;
};
