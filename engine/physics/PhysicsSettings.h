// PhysicsSettings: a scene's physics options, read while it is enabled. Two objects whose roots
// are both on one of the `quietLayers` never form trigger pairs (solid contacts are unchanged): a
// level whose enemies share a layer and never listen to each other's sensors saves what a dense
// crowd costs, where every enemy's head and body overlap its neighbours' every step.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace wg {

class PhysicsSettings : public Component {
public:
    std::vector<int> quietLayers;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace wg
