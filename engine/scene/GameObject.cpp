/*
 * Changes an object's tag, layer, active state and components while keeping its Scene's records in
 * step. A change of active state runs down the tree through refreshActive, which tells the scene
 * of the components that turn on or off; addComponent on an active object uses the same activation
 * call.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace wg {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The scene files the object under its tag and serial, so the old entry must go while tag_
    // still names it.
    scene_.tags_.remove(tag_, serial_);
    tag_ = std::move(tag);
    scene_.tags_.add(tag_, serial_, this);
}

void GameObject::setLayer(int layer) {
    const int clamped = std::clamp(layer, 0, 31);
    if (clamped == layer_) return;
    layer_ = clamped;
    ++scene_.hierarchySerial_;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const GameObject* parent = transform_.parent_;
    refreshActive(parent ? parent->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged state ends the descent here: under an inactive parent, setActive(true) sets
    // activeSelf_ but now stays false, so no callback runs.
    if (now == activeInHierarchy_ || dead_) return;
    activeInHierarchy_ = now;
    // Callbacks may add components or children: walk by index and re-read sizes.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (now)
            scene_.onComponentActivated(*components_[i]);
        else
            scene_.onComponentDeactivated(*components_[i]);
        if (activeInHierarchy_ != now) return;  // a callback flipped us back; that call finished the job
    }
    for (std::size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->refreshActive(now);
}

void GameObject::setPersistent(bool p) {
    // The flag lands on the root, whichever object of the tree is asked.
    GameObject* root = &transform_.root()->gameObject();
    root->persistent_ = p;
}

std::string GameObject::path() const {
    std::vector<const std::string*> names;
    for (const GameObject* o = this; o; o = o->transform_.parent_) names.push_back(&o->name_);
    std::string p;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!p.empty()) p += '/';
        p += **it;
    }
    return p;
}

Component* GameObject::addComponentDeferred(const TypeInfo& type) {
    if (!type.create) {
        Log::error("cannot add component " + type.name + " to " + path() + ": the type cannot be created");
        return nullptr;
    }
    auto* c = static_cast<Component*>(type.create());
    c->owner_ = this;
    c->type_ = &type;
    components_.push_back(c);
    if (type.drawn) scene_.drawn_.add(serial_, c);
    return c;
}

Component* GameObject::addComponent(const TypeInfo& type) {
    Component* c = addComponentDeferred(type);
    // Skipped on an inactive object: refreshActive activates the component when the object later
    // turns on.
    if (c && activeInHierarchy_) scene_.onComponentActivated(*c);
    return c;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    // Matches the exact type only, while the template getComponent also accepts subclasses; the
    // first in the list wins.
    for (Component* c : components_)
        if (c->type_ == &type) return c;
    return nullptr;
}

}  // namespace wg
