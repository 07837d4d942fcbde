// Template: a description of an object tree (what a template or scene file holds once parsed and
// checked). Scene::instantiate builds live objects from it. Field values may be PathRefValues,
// resolved against the objects of the same template when it is built.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"

namespace wg {

class Template;

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, Value>> fields;
};

struct ObjectDesc {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0};  // local
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;

    // Set when this node is an instance of another template: that template's tree is built here,
    // then this node's name, tag, layer, active flag and transform replace its root's (when
    // `overrides` says so), and its components and children are added on top.
    std::shared_ptr<const Template> nested;
    struct Overrides {
        bool name = false, tag = false, layer = false, active = false, position = false, rotation = false,
             scale = false;
    } overrides;
};

class Template {
public:
    std::string name;
    std::string sourceFile;
    ObjectDesc root;
};

}  // namespace wg
