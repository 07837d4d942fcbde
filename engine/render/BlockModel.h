// BlockModel: shows a Model on its object. On awake it creates one child object per pivot, named
// after it and nested as in the model ("Body/ArmL"), so an animator turns limbs by moving those
// children; existing children of those names are reused. `color` tints every part (hit flashes).
#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Model.h"
#include "engine/scene/Component.h"

namespace wg {

class BlockModel : public Component {
public:
    AssetRef<Model> model;
    Color color = Color::white();
    bool castShadows = true;
    // Beyond this many metres from the camera the model's "detail" parts are left out (0: never).
    float lodDistance = 0;

    void awake() override { buildPivots(); }
    // Code that sets `model` after adding the component gets its pivots here, before the first update.
    void start() override;
    // Call after changing `model` at run time.
    void buildPivots();
    // The pivot objects, in the model's pivot order (null where one was destroyed).
    const std::vector<Ref<GameObject>>& pivots() const { return pivots_; }

private:
    std::vector<Ref<GameObject>> pivots_;
    const Model* builtFor_ = nullptr;
};

}  // namespace wg
