// GameObject: a named node of a scene with a tag, a layer, an active flag, a Transform and the
// components it owns. Created and destroyed through its Scene.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace wg {

class Component;
class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);  // clamped to 0..31

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    // Survives scene loads (moved into each newly loaded scene).
    bool persistent() const { return persistent_; }
    void setPersistent(bool p);

    // Path of names from the root, "A/B/C".
    std::string path() const;

    template <class T>
    T* addComponent() {
        return static_cast<T*>(addComponent(TypeRegistry::of<T>()));
    }
    // Creates a component of a registered type; awake/onEnable run at once if the object is active.
    Component* addComponent(const TypeInfo& type);
    // Like addComponent, but lets the caller set fields before awake runs (content loading).
    Component* addComponentDeferred(const TypeInfo& type);

    const std::vector<Component*>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (Component* c : components_)
            if (T* t = cast<T>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (T* t = cast<T>(c)) out.push_back(t);
        return out;
    }
    Component* getComponent(const TypeInfo& type) const;

    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (GameObject* child : transform_.children())
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->transform_.parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class ObjectBuilder;

    template <class T>
    static T* cast(Component* c);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (Component* c : components_)
            if (T* t = cast<T>(c)) out.push_back(t);
        for (GameObject* child : transform_.children()) child->collectInChildren<T>(out, includeInactive);
    }
    void refreshActive(bool parentActive);

    // One cache line with what every frame asks of an object (is it alive and active, its
    // components, its scene) beside the object's own header, then the transform's three lines, the
    // names last: a crowd's objects are far apart in memory and each line read of one is a miss.
    Scene& scene_;
    std::vector<Component*> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool dead_ = false;
    std::uint64_t serial_ = 0;  // creation order within the scene: where the object sits in tag lists
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
};

}  // namespace wg

#include "engine/scene/Component.h"

namespace wg {
template <class T>
T* GameObject::cast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        if (c->isExactly<T>()) return static_cast<T*>(c);
        // A final type has no subclass to look for: a scene-wide search for one (every canvas, each
        // frame) skips a dynamic_cast per other component.
        if constexpr (std::is_final_v<T>) return nullptr;
        return dynamic_cast<T*>(c);
    }
}
}  // namespace wg
