/*
 * Builds materials from JSON and hooks that builder into AssetDb as the loader for "material".
 */
#include "engine/render/Material.h"

#include "engine/render/JsonColor.h"
#include "engine/scene/AssetDb.h"

namespace wg {

namespace {
// Exists for its initialiser's side effect: the loader is registered during static initialisation.
const bool kLoaderRegistered = [] {
    AssetDb::registerLoader("material", [](const nlohmann::json& def, std::string& error) -> std::shared_ptr<Asset> {
        return Material::fromJson(def, error);
    });
    return true;
}();
}  // namespace

// Absent keys keep the defaults, white and lit. On a bad value the comma expression sets error and
// returns null, dropping the half-built material.
std::shared_ptr<Material> Material::fromJson(const nlohmann::json& def, std::string& error) {
    if (!def.is_object()) return error = "material must be an object", nullptr;
    auto m = std::make_shared<Material>();
    if (def.contains("color") && !JsonColor::read(def["color"], m->color))
        return error = "\"color\": expected \"#rrggbb[aa]\" or [r, g, b(, a)]", nullptr;
    if (def.contains("unlit")) {
        if (!def["unlit"].is_boolean()) return error = "\"unlit\" must be true or false", nullptr;
        m->unlit = def["unlit"].get<bool>();
    }
    return m;
}

}  // namespace wg
