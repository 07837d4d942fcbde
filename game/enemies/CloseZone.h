// CloseZone: shows an object (a hint, a shade) while the hero stands inside this trigger volume.
#pragma once

#include "engine/scene/Component.h"

class CloseZone : public wg::Component {
public:
    wg::Ref<wg::GameObject> closeQuad;

    void onTriggerEnter(wg::Collider& other) override;
    void onTriggerExit(wg::Collider& other) override;

private:
    void show(wg::Collider& other, bool shown);
};
