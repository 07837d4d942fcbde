/*
 * Walks the object trees of templates and scenes as loaded descriptions and puts the far-model
 * fields of BlockModel components to BlockModel::farModelProblem. Sharing that function keeps the
 * validation verdict in line with what the component decides at run time. problems drives the
 * walk, check recurses through one tree, and farFieldsOf gathers the values.
 */
#include "engine/render/BlockModelCheck.h"

#include "engine/render/BlockModel.h"
#include "engine/render/Model.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Template.h"

namespace wg {

namespace {

struct FarFields {
    const Model* model = nullptr;
    const Model* farModel = nullptr;
    float farDistance = 0;
};

// Null when the value holds no asset reference or the asset is not a Model.
const Model* modelIn(const Value& v) {
    const AssetRefValue* ref = v.as<AssetRefValue>();
    return ref ? dynamic_cast<const Model*>(ref->asset.get()) : nullptr;
}

// Fields the content leaves out keep the defaults, no models and distance 0, which match the
// component's own.
FarFields farFieldsOf(const ComponentDesc& c) {
    FarFields f;
    for (const auto& [field, value] : c.fields) {
        if (!field) continue;
        if (field->name == "model") f.model = modelIn(value);
        if (field->name == "farModel") f.farModel = modelIn(value);
        if (field->name == "farDistance") value.toFloat(f.farDistance);
    }
    return f;
}

}  // namespace

void BlockModelCheck::check(const ObjectDesc& node, const std::string& path, const std::string& file,
                            std::vector<ContentError>& out) {
    for (const ComponentDesc& c : node.components) {
        if (!c.type || c.type->name != "BlockModel") continue;
        const FarFields f = farFieldsOf(c);
        const std::string problem = BlockModel::farModelProblem(f.model, f.farModel, f.farDistance);
        if (!problem.empty())
            out.push_back({file, path, "BlockModel.farModel", problem + "; the near model would be drawn at every distance"});
    }
    // Extends the path by one name per level, so a child Body of root Enemy is reported as
    // "Enemy/Body".
    for (const ObjectDesc& child : node.children) check(child, path + "/" + child.name, file, out);
}

std::vector<ContentError> BlockModelCheck::problems(ContentLoader& content) {
    std::vector<ContentError> out;
    std::vector<ContentError> loadErrors;  // the loader's own checks report these
    for (const std::string& name : content.templateNames())
        if (const auto tpl = content.loadTemplate(name, loadErrors))
            check(tpl->root, tpl->root.name, content.templatePath(name), out);
    for (const std::string& name : content.sceneNames()) {
        std::vector<ObjectDesc> roots;
        // A scene that fails to load is skipped whole, so no roots of it are checked.
        if (!content.loadScene(name, roots, loadErrors)) continue;
        for (const ObjectDesc& root : roots) check(root, root.name, content.scenePath(name), out);
    }
    return out;
}

}  // namespace wg
