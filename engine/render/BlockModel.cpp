#include "engine/render/BlockModel.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"

namespace wg {

WG_REGISTER(BlockModel) {
    type.field("model", &BlockModel::model)
        .field("color", &BlockModel::color)
        .field("castShadows", &BlockModel::castShadows)
        .field("lodDistance", &BlockModel::lodDistance)
        .method("buildPivots", &BlockModel::buildPivots);
}

namespace {

GameObject* childNamed(GameObject& parent, const std::string& name) {
    for (GameObject* c : parent.transform().children())
        if (c->name() == name) return c;
    return nullptr;
}

}  // namespace

void BlockModel::start() {
    if (builtFor_ != model.get()) buildPivots();
}

void BlockModel::buildPivots() {
    pivots_.clear();
    const Model* m = model.get();
    builtFor_ = m;
    if (!m) return;
    for (const Model::Pivot& p : m->pivots) {
        GameObject* parent = p.parent >= 0 ? pivots_[p.parent].get() : gameObject();
        if (!parent) parent = gameObject();
        GameObject* child = childNamed(*parent, p.name);
        if (!child) {
            child = scene().createObject(p.name, parent);
            child->transform().setLocalPosition(p.position);
            child->transform().setLocalEulerAngles(p.rotation);
        }
        pivots_.emplace_back(child);
    }
}

}  // namespace wg
