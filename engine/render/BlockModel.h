// BlockModel: shows a Model on its object. On awake it creates one child object per pivot, named
// after it and nested as in the model ("Body/ArmL"), so an animator turns limbs by moving those
// children; existing children of those names are reused. `color` tints every part (hit flashes).
// Beyond `farDistance` metres from the camera `farModel` is drawn instead: a simpler figure of fewer
// parts for one too small to show more. Its parts hang from this model's pivots of the same names,
// so the animator moves both; a far model that names a pivot this model lacks is refused (logged)
// and the near model is drawn at every distance.
#pragma once

#include <string>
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
    AssetRef<Model> farModel;
    float farDistance = 0;  // 0: never

    void awake() override { buildPivots(); }
    // Code that sets `model` after adding the component gets its pivots here, before the first update.
    void start() override;
    // Call after changing `model` at run time.
    void buildPivots();
    // The pivot objects, in the model's pivot order (null where one was destroyed).
    const std::vector<Ref<GameObject>>& pivots() const { return pivots_; }
    // Whether `farModel` stands in for `model` at this distance from the camera.
    bool showsFarModelAt(float distance) const {
        return farUsable_ && farDistance > 0 && distance > farDistance && farModel.get() == farBuiltFor_;
    }
    // The pivot objects in the far model's pivot order.
    const std::vector<Ref<GameObject>>& farPivots() const { return farPivots_; }
    // What keeps `far` from standing in for `near` beyond `distance` ("" when nothing does).
    static std::string farModelProblem(const Model* near, const Model* far, float distance);

private:
    void mapFarPivots();

    std::vector<Ref<GameObject>> pivots_, farPivots_;
    const Model* builtFor_ = nullptr;
    const Model* farBuiltFor_ = nullptr;
    bool farUsable_ = false;
};

}  // namespace wg
