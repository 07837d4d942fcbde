// Scene: the live world of objects and everything that runs them — time, random source, routines,
// timers, engine systems — and the frame order:
//   (1 input, by the platform)  start of what was activated since the last frame
//   2 fixed steps: systems then fixedUpdate   3 start (what the fixed steps activated)   4 update
//   5 timers and routines   6 systems animate   7 lateUpdate   8 deferred destruction, end-of-frame
//   hooks (scene loads)   (9 render, by the platform; onGui through runGui)
// Creating or destroying objects is safe at any point: new components start next frame, destroyed
// objects leave at the end of the frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/DrawnList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneSystem.h"
#include "engine/scene/TagIndex.h"
#include "engine/scene/Template.h"
#include "engine/script/RoutineScheduler.h"
#include "engine/script/TimerScheduler.h"

namespace wg {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- objects ---
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Builds the template under `parent` at the given world position and rotation; awake runs at
    // once for active objects, start before their first update. Returns null if tpl is null.
    GameObject* instantiate(const Template* tpl, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // At the template's own transform (local to parent).
    GameObject* instantiate(const Template* tpl, GameObject* parent = nullptr);
    // Builds a list of root descriptions as one unit (a scene file): references by path start at a
    // root's name. Returns the roots built.
    std::vector<GameObject*> instantiateRoots(const std::vector<ObjectDesc>& roots);

    // Deferred to the end of this frame, or to the first frame end `delaySeconds` of game time later.
    // Destroying twice, or destroying an already dead object, is harmless.
    void destroy(GameObject* object, float delaySeconds = 0);
    void destroy(Component* component);

    GameObject* findWithTag(std::string_view tag) const;  // active objects only, creation order
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* find(std::string_view path) const;  // "Root/Child/Grandchild"; active or not
    // The component T of the first active object tagged `tag` (how components find the level's
    // hub, the hero, the camera); null when there is no such object or it has no T.
    template <class T>
    T* findComponentWithTag(std::string_view tag) const {
        GameObject* o = findWithTag(tag);
        return o ? o->getComponent<T>() : nullptr;
    }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    const std::vector<GameObject*>& objects() const { return objects_; }
    // The components of drawn types (TypeInfo::drawn) in the order a walk over objects() and their
    // components meets them; dead and inactive ones too until freed, as in that walk.
    const std::vector<Component*>& drawnComponents() const { return drawn_.components(); }
    // Bumped whenever an existing object changes parent or layer, so that caches of an object's root
    // and its layer (physics pairing) need not walk up the tree every step to find nothing new. A new
    // object changes no one's root, and a destroyed tree's colliders have left the world already, so
    // spawns and deaths, most frames of a wave, leave it as it is.
    std::uint64_t hierarchySerial() const { return hierarchySerial_; }

    // Destroys every object now (except persistent ones when keepPersistent), calling onDisable and
    // onDestroy, running unload hooks and the systems' beforeUnload. Not for use inside a frame pass.
    void clear(bool keepPersistent);

    // --- frame ---
    void frame(float dt);  // phases 2..8
    void runGui();         // onGui of every live component (render phase)
    // Runs start() of components activated since the last frame, between frames (the console's
    // load answers once the new scene has started).
    void runPendingStarts() { runStarts(); }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    TimerScheduler& timers() { return timers_; }

    // Runs once after deferred destruction at the end of the current frame.
    void atEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }
    // Runs on every clear() (scene-bound statics are reset here).
    void addUnloadHook(std::function<void()> fn) { unloadHooks_.push_back(std::move(fn)); }

    // --- systems ---
    template <class T>
    T& system();
    template <class T>
    T* findSystem() const;
    const std::vector<SceneSystem*>& systems() const { return systemOrder_; }
    void notifyLoaded();  // systems' afterLoad

    // Name and build index of the scene content currently loaded (set by the scene manager).
    std::string name = "Untitled";
    int buildIndex = -1;

    // Internal, for GameObject/Component.
    void onComponentActivated(Component& c);
    void onComponentDeactivated(Component& c);
    void awakeTree(GameObject* root);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class ObjectBuilder;

    void advanceTime(float dt);
    void runFixedSteps();
    void runStarts();
    void runPass(std::vector<Component*>& list, unsigned wantFlag, void (Component::*fn)());
    void flushDestroyed();
    // Where in objects_ the objects that died or lost a component since the last flush are, rising.
    std::vector<std::size_t> placesOfTouched();
    void destroyNow(GameObject* object);
    void destroyComponentNow(Component* c);
    void collectSubtree(GameObject* object, std::vector<GameObject*>& out);
    void compactLists();
    void registerRoot(GameObject* object);
    void unregisterRoot(GameObject* object);
    static bool findable(const GameObject& o) { return !o.dead_ && o.activeInHierarchy_; }

    std::vector<GameObject*> objects_;  // creation order
    std::uint64_t nextSerial_ = 0;
    TagIndex tags_;  // every object whose tag it keeps, until the object is freed
    DrawnList drawn_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> updateList_, lateList_, fixedList_, guiList_;
    std::vector<HandleId> destroyQueue_;
    struct TimedDestroy {
        HandleId id;
        double at;
    };
    std::vector<TimedDestroy> timedDestroy_;
    bool listsDirty_ = false;
    std::vector<GameObject*> touchedByDeath_;  // died, or lost a component, since the last flush
    std::vector<Component*> diedComponents_;   // since the last flush, to be taken off the lists
    std::uint64_t hierarchySerial_ = 0;

    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::function<void()>> unloadHooks_;

    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systemsByType_;
    std::vector<SceneSystem*> systemOrder_;

    Time time_;
    Random random_;
    RoutineScheduler routines_;
    TimerScheduler timers_;
    double fixedAccumulator_ = 0;
};

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const {
    for (GameObject* o : objects_) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* o : objects_) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (T* t : o->getComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T* Scene::findSystem() const {
    for (auto& [type, sys] : systemsByType_)
        if (type == typeid(T)) return static_cast<T*>(sys.get());
    return nullptr;
}

template <class T>
T& Scene::system() {
    if (T* existing = findSystem<T>()) return *existing;
    std::unique_ptr<T> created;
    if constexpr (std::is_constructible_v<T, Scene&>)
        created = std::make_unique<T>(*this);
    else
        created = std::make_unique<T>();
    T* raw = created.get();
    systemsByType_.emplace_back(typeid(T), std::move(created));
    systemOrder_.push_back(raw);
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](SceneSystem* a, SceneSystem* b) { return a->order() < b->order(); });
    return *raw;
}

}  // namespace wg
