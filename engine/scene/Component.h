// Component: behaviour attached to a GameObject. Override the lifecycle callbacks you need; the
// scene calls them in the frame order (see Scene.h). Hold other objects only through Ref<T>.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/script/RoutineScheduler.h"

namespace wg {

class Collider;
class GameObject;
class Scene;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // Lifecycle. The default update/lateUpdate/fixedUpdate/onGui mark the component as not needing
    // that pass, so the scene stops calling them for types that do not override them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() { flags_ &= ~kWantsUpdate; }
    virtual void lateUpdate() { flags_ &= ~kWantsLateUpdate; }
    virtual void fixedUpdate() { flags_ &= ~kWantsFixedUpdate; }
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onGui() { flags_ &= ~kWantsGui; }
    virtual void onDestroy() {}

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    Scene& scene() const;
    const Time& time() const;
    Random& random() const;
    const TypeInfo& type() const { return *type_; }
    // Whether this component is a T itself, not a subclass of T. A registered type has one
    // TypeInfo, so this is a pointer compare; comparing type_index compares mangled names whenever
    // the types differ, which a scene-wide search pays for nearly every component it passes.
    template <class T>
    bool isExactly() const {
        static const TypeInfo* const exact = TypeRegistry::find(std::type_index(typeid(T)));
        return exact ? type_ == exact : type_ && type_->type == typeid(T);
    }

    bool enabled() const { return (flags_ & kEnabled) != 0; }
    void setEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy: the state in which it gets updates.
    bool isActiveAndEnabled() const { return (flags_ & kLive) == kLive; }

    // Routines: run at once to the first wait; stopped when the component is destroyed or its
    // object deactivated (not when the component is merely disabled).
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Timers by registered method name (an unknown name logs an error and returns false), or by callable.
    bool invokeRepeating(std::string_view method, float delay, float period);
    bool invoke(std::string_view method, float delay);
    template <class C>
    void invokeRepeating(void (C::*member)(), float delay, float period, std::string name = {});
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;

    // Convenience lookups on the owning object and its hierarchy.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    // Calls a registered method by name with the given arguments (button bindings, animation events).
    // Returns an empty string on success.
    std::string callMethod(std::string_view method, const ValueList& args = {});

private:
    friend class GameObject;
    friend class Scene;
    friend class ObjectBuilder;

    static constexpr unsigned kEnabled = 1u << 0;
    static constexpr unsigned kObjectActive = 1u << 1;  // mirrors the owner's active-in-hierarchy
    static constexpr unsigned kLive = kEnabled | kObjectActive;
    static constexpr unsigned kAwoken = 1u << 2;
    static constexpr unsigned kStarted = 1u << 3;
    static constexpr unsigned kStartQueued = 1u << 4;
    static constexpr unsigned kWantsUpdate = 1u << 5;
    static constexpr unsigned kWantsLateUpdate = 1u << 6;
    static constexpr unsigned kWantsFixedUpdate = 1u << 7;
    static constexpr unsigned kWantsGui = 1u << 8;
    static constexpr unsigned kDestroyQueued = 1u << 9;
    static constexpr unsigned kDead = 1u << 10;
    static constexpr unsigned kEnableNotified = 1u << 11;  // onEnable delivered, onDisable owed

    void addTimer(std::string name, std::function<void()> call, float delay, float period);

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    unsigned flags_ = kEnabled | kWantsUpdate | kWantsLateUpdate | kWantsFixedUpdate | kWantsGui;
};

}  // namespace wg

#include "engine/scene/GameObject.h"

namespace wg {

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return owner_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return owner_->getComponentInParent<T>();
}
template <class C>
void Component::invokeRepeating(void (C::*member)(), float delay, float period, std::string name) {
    C* self = static_cast<C*>(this);
    Ref<C> ref(self);
    addTimer(std::move(name), [ref, member] {
        if (C* c = ref.get()) (c->*member)();
    }, delay, period);
}

}  // namespace wg
