/*
 * Turns a model's pivot list into a tree of child objects and matches the far model's pivots to
 * the same objects by name. buildPivots fills pivots_ first and then calls mapFarPivots, which
 * indexes into that list, so the order matters. builtFor_ and farBuiltFor_ record which models the
 * lists belong to; start compares them with the current models to decide whether to build again.
 */
#include "engine/render/BlockModel.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/BlockModelCheck.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"

namespace wg {

WG_REGISTER(BlockModel) {
    type.field("model", &BlockModel::model)
        .field("color", &BlockModel::color)
        .field("castShadows", &BlockModel::castShadows)
        .field("lodDistance", &BlockModel::lodDistance)
        .field("farModel", &BlockModel::farModel)
        .field("farDistance", &BlockModel::farDistance)
        .method("buildPivots", &BlockModel::buildPivots)
        .drawn();
}

namespace {

// --validate hears of far models that cannot stand in, which the game itself only logs once it runs.
[[maybe_unused]] const bool kFarModelCheckAdded = [] {
    ContentLoader::addCheck([](ContentLoader& content, std::vector<ContentError>& errors) {
        for (ContentError& e : BlockModelCheck::problems(content)) errors.push_back(std::move(e));
    });
    return true;
}();

GameObject* childNamed(GameObject& parent, const std::string& name) {
    for (GameObject* c : parent.transform().children())
        if (c->name() == name) return c;
    return nullptr;
}

}  // namespace

void BlockModel::start() {
    if (builtFor_ != model.get() || farBuiltFor_ != farModel.get()) buildPivots();
}

// With a distance of 0 and no far model the answer is empty, meaning no problem. A near model with
// pivots Body and ArmL accepts a far model that uses just Body, but one that names Head is
// refused.
std::string BlockModel::farModelProblem(const Model* near, const Model* far, float distance) {
    if (distance < 0) return "farDistance must not be negative";
    if (!far) return distance > 0 ? "farDistance is set but farModel is none" : "";
    if (!near) return "";
    for (const Model::Pivot& p : far->pivots)
        if (near->pivotIndex(p.name) < 0)
            return "farModel \"" + far->name + "\" hangs parts from pivot \"" + p.name + "\", which model \"" +
                   near->name + "\" does not have";
    return "";
}

void BlockModel::mapFarPivots() {
    farPivots_.clear();
    farBuiltFor_ = farModel.get();
    // Stays false on both early returns below, so showsFarModelAt then keeps answering no.
    farUsable_ = false;
    const std::string problem = farModelProblem(model.get(), farBuiltFor_, farDistance);
    if (!problem.empty()) {
        // Every enemy of a kind shares its content: say it once, not once per enemy.
        static std::set<std::string> said;
        const std::string line =
            "BlockModel on '" + gameObject()->name() + "': " + problem + "; the near model is drawn at every distance";
        if (said.insert(line).second) Log::error(line);
        return;
    }
    if (!farBuiltFor_ || !model.get()) return;
    // farModelProblem has already found every far pivot name in the near model, so pivotIndex is
    // not negative here.
    for (const Model::Pivot& p : farBuiltFor_->pivots) farPivots_.push_back(pivots_[model->pivotIndex(p.name)]);
    farUsable_ = true;
}

void BlockModel::buildPivots() {
    pivots_.clear();
    const Model* m = model.get();
    builtFor_ = m;
    if (!m) return mapFarPivots();
    for (const Model::Pivot& p : m->pivots) {
        // pivots_ holds just the pivots handled so far, so a parent's index must be lower than its
        // child's.
        GameObject* parent = p.parent >= 0 ? pivots_[p.parent].get() : gameObject();
        if (!parent) parent = gameObject();
        GameObject* child = childNamed(*parent, p.name);
        // A reused child keeps its own position and rotation; the pivot's values go to new objects
        // only.
        if (!child) {
            child = scene().createObject(p.name, parent);
            child->transform().setLocalPosition(p.position);
            child->transform().setLocalEulerAngles(p.rotation);
        }
        pivots_.emplace_back(child);
    }
    mapFarPivots();
}

}  // namespace wg
