// ObjectBuilder: turns object descriptions (templates, scene files) into live objects in two steps,
// so that references by path can point anywhere in what is being built: build the trees with their
// components (no callbacks yet), then finish: resolve references, set fields, awake what is active.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Template.h"

namespace wg {

class Component;
class GameObject;
class Scene;

class ObjectBuilder {
public:
    explicit ObjectBuilder(Scene& scene) : scene_(scene) {}

    // A template instance: paths in its values start at its root.
    GameObject* buildTemplate(const Template& tpl, GameObject* parent);
    // A root of a scene file: paths in its values start with a root's name.
    GameObject* buildSceneRoot(const ObjectDesc& desc);

    // Sets fields (logging any reference that does not resolve) and runs awake/onEnable.
    // Returns the problems found, each naming the object path and field.
    std::vector<std::string> finish();

private:
    struct Context {
        GameObject* root = nullptr;  // where paths start; unset until the template root is built
        bool scene = false;          // paths start with a root's name instead
    };
    struct PendingField {
        Ref<Component> component;
        const FieldInfo* field;
        const Value* value;
        Context context;
    };

    // Deeper than any content file can describe (templates nest a bounded number of times).
    static constexpr int kMaxDepth = 1024;

    GameObject* build(const ObjectDesc& desc, GameObject* parent, Context context, int depth = 0);
    static void markActive(GameObject* object, bool parentActive);
    void addComponents(GameObject* object, const std::vector<ComponentDesc>& comps, Context context,
                       bool mergeSameType);
    bool resolve(const Value& in, const TypeDesc& type, Context context, Value& out, std::string& error) const;
    GameObject* findPath(const std::string& path, Context context) const;

    Scene& scene_;
    std::vector<PendingField> pending_;
    std::vector<Ref<GameObject>> roots_;
};

}  // namespace wg
