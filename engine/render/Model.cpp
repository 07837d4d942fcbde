/*
 * Turns the JSON definition of a "model" asset into a Model, and registers that conversion with
 * AssetDb during static initialization. Pivots are read before parts, because both refer to pivots
 * by name and each name is resolved to an index into m.pivots on the spot. The first problem found
 * ends the load: the helpers describe it in error and return false, and fromJson returns null,
 * dropping the half-filled model.
 */
#include "engine/render/Model.h"

#include "engine/render/JsonColor.h"
#include "engine/scene/AssetDb.h"

namespace wg {

namespace {

// The variable exists for its initializer, which runs the registration.
const bool kLoaderRegistered = [] {
    AssetDb::registerLoader("model", [](const nlohmann::json& def, std::string& error) -> std::shared_ptr<Asset> {
        return Model::fromJson(def, error);
    });
    return true;
}();

// A missing key leaves out at the default its owner gave it and counts as success; only a value
// that is present but malformed fails.
bool readOptionalVec3(const nlohmann::json& obj, const char* key, Vec3& out, const std::string& where,
                      std::string& error) {
    if (!obj.contains(key)) return true;
    if (JsonColor::readVec3(obj[key], out)) return true;
    error = where + ": \"" + key + "\" must be [x, y, z]";
    return false;
}

bool readPivots(const nlohmann::json& list, Model& m, std::string& error) {
    if (!list.is_array()) return error = "\"pivots\" must be an array", false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& p = list[i];
        const std::string where = "pivots[" + std::to_string(i) + "]";
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || p["name"].get<std::string>().empty())
            return error = where + ": needs a non-empty \"name\"", false;
        Model::Pivot pivot;
        pivot.name = p["name"].get<std::string>();
        // pivotIndex returns the first match, so a second pivot of the same name could not be
        // reached by name.
        if (m.pivotIndex(pivot.name) >= 0) return error = where + ": pivot \"" + pivot.name + "\" is defined twice", false;
        if (p.contains("parent") && !p["parent"].is_string()) return error = where + ": \"parent\" must be a name", false;
        const std::string parent = p.value("parent", std::string());
        if (!parent.empty()) {
            // Only the pivots pushed so far are searched, so a parent's index is lower than its
            // child's and cycles cannot arise. With "Body" listed first, an "ArmL" naming it as
            // parent gets parent 0.
            pivot.parent = m.pivotIndex(parent);
            if (pivot.parent < 0)
                return error = where + ": parent \"" + parent + "\" is not a pivot listed before it", false;
        }
        if (!readOptionalVec3(p, "position", pivot.position, where, error)) return false;
        if (!readOptionalVec3(p, "rotation", pivot.rotation, where, error)) return false;
        m.pivots.push_back(pivot);
    }
    return true;
}

bool readParts(const nlohmann::json& list, Model& m, std::string& error) {
    if (!list.is_array()) return error = "\"parts\" must be an array", false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& p = list[i];
        const std::string where = "parts[" + std::to_string(i) + "]";
        if (!p.is_object()) return error = where + ": must be an object", false;
        Model::Part part;
        if (p.contains("pivot")) {
            if (!p["pivot"].is_string()) return error = where + ": \"pivot\" must be a name", false;
            const std::string name = p["pivot"].get<std::string>();
            // An empty name means the model's own object, as if the key were absent. An unknown
            // name gives -1 as well, so the check below also looks at the name.
            part.pivot = name.empty() ? -1 : m.pivotIndex(name);
            if (!name.empty() && part.pivot < 0) return error = where + ": unknown pivot \"" + name + "\"", false;
        }
        if (!readOptionalVec3(p, "offset", part.offset, where, error)) return false;
        if (!readOptionalVec3(p, "size", part.size, where, error)) return false;
        if (!readOptionalVec3(p, "rotation", part.rotation, where, error)) return false;
        if (p.contains("color") && !JsonColor::read(p["color"], part.color))
            return error = where + ": \"color\" must be \"#rrggbb[aa]\" or [r, g, b(, a)]", false;
        if (p.contains("mesh") && (!p["mesh"].is_string() || !meshKindFromName(p["mesh"].get<std::string>(), part.mesh)))
            return error = where + ": \"mesh\" must be box, sphere, cylinder or plane", false;
        // Checked first because value() throws when the key holds another type.
        if (p.contains("detail") && !p["detail"].is_boolean())
            return error = where + ": \"detail\" must be true or false", false;
        part.detail = p.value("detail", false);
        m.parts.push_back(part);
    }
    return true;
}

}  // namespace

// Linear search. The -1 for "not found" equals the index that stands for the model's object, so
// callers must tell the two apart.
int Model::pivotIndex(const std::string& name) const {
    for (std::size_t i = 0; i < pivots.size(); ++i)
        if (pivots[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<Model> Model::fromJson(const nlohmann::json& def, std::string& error) {
    if (!def.is_object()) return error = "model must be an object", nullptr;
    auto m = std::make_shared<Model>();
    if (def.contains("pivots") && !readPivots(def["pivots"], *m, error)) return nullptr;
    if (!def.contains("parts")) return error = "model needs \"parts\"", nullptr;
    if (!readParts(def["parts"], *m, error)) return nullptr;
    return m;
}

}  // namespace wg
