#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/HandleTable.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/PointerSet.h"

namespace wg {
namespace {
constexpr double kTimeSlack = 1e-7;
constexpr int kMaxFixedStepsPerFrame = 20;
constexpr int kMaxDestroyRounds = 16;

// Removes the entries at the given rising places, keeping the order of the rest.
void eraseAt(std::vector<GameObject*>& list, const std::vector<std::size_t>& rising) {
    std::size_t out = rising.front(), next = 0;
    for (std::size_t i = rising.front(); i < list.size(); ++i) {
        if (next < rising.size() && rising[next] == i) {
            ++next;
            continue;
        }
        list[out++] = list[i];
    }
    list.resize(out);
}
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    clear(false);
    systemOrder_.clear();
    systemsByType_.clear();
}

// ---------------------------------------------------------------- objects

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    // Side by side in chunks, as components are: an enemy's objects, made together, sit together.
    GameObject* o = ObjectPool<GameObject>::instance().create(*this, std::move(name));
    o->serial_ = nextSerial_++;
    objects_.push_back(o);
    if (parent) {
        o->transform_.parent_ = parent;
        parent->transform_.children_.push_back(o);
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(o);
    }
    return o;
}

GameObject* Scene::instantiate(const Template* tpl, const Vec3& position, const Quat& rotation, GameObject* parent) {
    if (!tpl) return nullptr;
    ObjectBuilder builder(*this);
    GameObject* root = builder.buildTemplate(*tpl, parent);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    builder.finish();
    return root;
}

GameObject* Scene::instantiate(const Template* tpl, GameObject* parent) {
    if (!tpl) return nullptr;
    ObjectBuilder builder(*this);
    GameObject* root = builder.buildTemplate(*tpl, parent);
    builder.finish();
    return root;
}

std::vector<GameObject*> Scene::instantiateRoots(const std::vector<ObjectDesc>& descs) {
    ObjectBuilder builder(*this);
    std::vector<GameObject*> out;
    out.reserve(descs.size());
    for (const auto& d : descs) out.push_back(builder.buildSceneRoot(d));
    builder.finish();
    return out;
}

void Scene::destroy(GameObject* object, float delaySeconds) {
    if (!object || object->dead_) return;
    if (delaySeconds > 0)
        timedDestroy_.push_back({object->handle(), time_.timeD + delaySeconds});
    else
        destroyQueue_.push_back(object->handle());
}

void Scene::destroy(Component* component) {
    if (!component || (component->flags_ & (Component::kDead | Component::kDestroyQueued))) return;
    component->flags_ |= Component::kDestroyQueued;
    destroyQueue_.push_back(component->handle());
}

// A tag the index does not keep ("Untagged") is looked for by walking every object, as before.
GameObject* Scene::findWithTag(std::string_view tag) const {
    if (!TagIndex::keeps(tag)) {
        for (GameObject* o : objects_)
            if (findable(*o) && o->tag_ == tag) return o;
        return nullptr;
    }
    for (const TagIndex::Entry& e : tags_.entries(tag))
        if (findable(*e.object)) return e.object;
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (!TagIndex::keeps(tag)) {
        for (GameObject* o : objects_)
            if (findable(*o) && o->tag_ == tag) out.push_back(o);
        return out;
    }
    for (const TagIndex::Entry& e : tags_.entries(tag))
        if (findable(*e.object)) out.push_back(e.object);
    return out;
}

GameObject* Scene::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->dead_ || r->name_ != rootName) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform_.find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::registerRoot(GameObject* o) { roots_.push_back(o); }
void Scene::unregisterRoot(GameObject* o) { std::erase(roots_, o); }

// ---------------------------------------------------------------- lifecycle

void Scene::onComponentActivated(Component& c) {
    if (c.flags_ & Component::kDead) return;
    c.flags_ |= Component::kObjectActive;
    if (!(c.flags_ & Component::kAwoken)) {
        c.flags_ |= Component::kAwoken;
        c.awake();
    }
    if (!c.isActiveAndEnabled() || (c.flags_ & Component::kDead)) return;
    if (!(c.flags_ & Component::kEnableNotified)) {
        c.flags_ |= Component::kEnableNotified;
        c.onEnable();
    }
    if (c.isActiveAndEnabled() && !(c.flags_ & (Component::kStarted | Component::kStartQueued))) {
        c.flags_ |= Component::kStartQueued;
        pendingStart_.push_back(&c);
    }
}

void Scene::onComponentDeactivated(Component& c) {
    c.flags_ &= ~Component::kObjectActive;
    if (c.flags_ & Component::kEnableNotified) {
        c.flags_ &= ~Component::kEnableNotified;
        c.onDisable();
    }
    routines_.stopOwner(c.handle());
}

void Scene::awakeTree(GameObject* root) {
    if (!root || root->dead_ || !root->activeInHierarchy_) return;
    for (std::size_t i = 0; i < root->components_.size(); ++i) {
        Component* c = root->components_[i];
        if (!(c->flags_ & Component::kAwoken) || !(c->flags_ & Component::kEnableNotified)) onComponentActivated(*c);
        if (!root->activeInHierarchy_) return;
    }
    for (std::size_t i = 0; i < root->transform_.children_.size(); ++i) awakeTree(root->transform_.children_[i]);
}

// ---------------------------------------------------------------- frame

void Scene::frame(float dt) {
    advanceTime(dt);
    // Components activated since the last frame start before the physics step too, so that a
    // projectile created at point-blank range has run its start() when its first contact arrives.
    runStarts();
    runFixedSteps();
    runStarts();
    runPass(updateList_, Component::kWantsUpdate, &Component::update);
    timers_.tick(time_);
    routines_.tick(time_);
    for (SceneSystem* s : systemOrder_) s->animate(*this, time_.deltaTime);
    runPass(lateList_, Component::kWantsLateUpdate, &Component::lateUpdate);
    flushDestroyed();
    if (!endOfFrame_.empty()) {
        auto hooks = std::move(endOfFrame_);
        endOfFrame_.clear();
        for (auto& h : hooks) h();
    }
}

void Scene::advanceTime(float dt) {
    if (dt < 0) dt = 0;
    const float capped = std::min(dt, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = capped;
    time_.deltaTime = capped * time_.timeScale;
    time_.timeD += time_.deltaTime;
    time_.unscaledTimeD += capped;
    time_.time = static_cast<float>(time_.timeD);
    time_.unscaledTime = static_cast<float>(time_.unscaledTimeD);
    time_.realtimeSinceStartup += dt;
    ++time_.frameCount;
}

void Scene::runFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    while (fixedAccumulator_ + kTimeSlack >= step && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        time_.deltaTime = time_.fixedDeltaTime;  // what fixedUpdate reads, as callers expect
        for (SceneSystem* s : systemOrder_) s->fixedStep(*this, time_.fixedDeltaTime);
        runPass(fixedList_, Component::kWantsFixedUpdate, &Component::fixedUpdate);
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    time_.deltaTime = frameDelta;
}

void Scene::runStarts() {
    // Components activated by a start() (objects it instantiates) start in the same pass.
    for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (Component* c : batch) {
            c->flags_ &= ~Component::kStartQueued;
            if ((c->flags_ & (Component::kDead | Component::kStarted)) || !c->isActiveAndEnabled()) continue;
            c->flags_ |= Component::kStarted;
            updateList_.push_back(c);
            lateList_.push_back(c);
            fixedList_.push_back(c);
            guiList_.push_back(c);
            c->start();
        }
    }
}

void Scene::runPass(std::vector<Component*>& list, unsigned wantFlag, void (Component::*fn)()) {
    // Drops components that died or whose type does not override this callback, while calling the rest.
    const std::size_t n = list.size();
    std::size_t kept = 0;
    Component** data = list.data();
    if (fn == &Component::update) {
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = data[i];
            const unsigned f = c->flags_;
            if (!(f & wantFlag) || (f & Component::kDead)) continue;
            data[kept++] = c;
            if ((f & Component::kLive) == Component::kLive) c->update();
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = data[i];
            const unsigned f = c->flags_;
            if (!(f & wantFlag) || (f & Component::kDead)) continue;
            data[kept++] = c;
            if ((f & Component::kLive) == Component::kLive) (c->*fn)();
        }
    }
    // Starts can append during fixed steps' callbacks only through runStarts, never inside a pass,
    // so everything past n is new and kept.
    if (list.size() == n)
        list.resize(kept);
    else
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(n));
}

void Scene::runGui() { runPass(guiList_, Component::kWantsGui, &Component::onGui); }

// ---------------------------------------------------------------- destruction

void Scene::collectSubtree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (GameObject* c : o->transform_.children_) collectSubtree(c, out);
}

void Scene::destroyNow(GameObject* object) {
    if (object->dead_) return;
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    for (GameObject* o : subtree) o->dead_ = true;
    touchedByDeath_.insert(touchedByDeath_.end(), subtree.begin(), subtree.end());
    for (GameObject* o : subtree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i];
            if (c->flags_ & Component::kEnableNotified) {
                c->flags_ &= ~Component::kEnableNotified;
                c->onDisable();
            }
        }
    for (GameObject* o : subtree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i];
            if (c->flags_ & Component::kAwoken) c->onDestroy();
        }
    for (GameObject* o : subtree) {
        for (Component* c : o->components_) {
            c->flags_ |= Component::kDead;
            diedComponents_.push_back(c);
            routines_.stopOwner(c->handle());
            timers_.cancelOwner(c->handle());
        }
        routines_.stopOwner(o->handle());
        timers_.cancelOwner(o->handle());
    }
    // Roots are dropped from roots_ in one pass when the flush frees them: destroying many
    // roots one by one would otherwise cost a search of the whole list each.
    if (GameObject* p = object->transform_.parent_) std::erase(p->transform_.children_, object);
    object->transform_.parent_ = nullptr;
    listsDirty_ = true;
}

void Scene::destroyComponentNow(Component* c) {
    if (c->flags_ & Component::kDead) return;
    if (c->flags_ & Component::kEnableNotified) {
        c->flags_ &= ~Component::kEnableNotified;
        c->onDisable();
    }
    if (c->flags_ & Component::kAwoken) c->onDestroy();
    c->flags_ |= Component::kDead;
    diedComponents_.push_back(c);
    routines_.stopOwner(c->handle());
    timers_.cancelOwner(c->handle());
    touchedByDeath_.push_back(c->gameObject());
    listsDirty_ = true;
}

// Asks the list of the dead rather than each component: with a crowd on the field something dies
// most frames, and reading every listed component's flags cost a cache miss each.
void Scene::compactLists() {
    const PointerSet<Component> died(std::move(diedComponents_));
    diedComponents_.clear();
    auto dead = [&died](Component* c) { return died.contains(c); };
    std::erase_if(updateList_, dead);
    std::erase_if(lateList_, dead);
    std::erase_if(fixedList_, dead);
    std::erase_if(guiList_, dead);
    std::erase_if(pendingStart_, dead);
}

void Scene::flushDestroyed() {
    for (std::size_t i = 0; i < timedDestroy_.size();) {
        if (time_.timeD + kTimeSlack >= timedDestroy_[i].at) {
            destroyQueue_.push_back(timedDestroy_[i].id);
            timedDestroy_.erase(timedDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (int round = 0; round < kMaxDestroyRounds && !destroyQueue_.empty(); ++round) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (HandleId id : queue) {
            Object* o = HandleTable::resolve(id);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                destroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                destroyComponentNow(c);
        }
    }
    if (!listsDirty_) return;
    listsDirty_ = false;
    compactLists();
    // Free what died: components of live objects, then dead objects with all their components, in
    // creation order. Only the objects that died or lost a component are looked at: with a crowd on
    // the field something dies most frames, and reading every object and component each time cost
    // a cache miss or two per object.
    std::vector<GameObject*> deadObjects, lostComponents;
    std::vector<std::size_t> deadAt;  // their places in objects_, rising
    std::vector<DrawnList::Freed> freedDrawn;
    for (std::size_t at : placesOfTouched()) {
        GameObject* o = objects_[at];
        if (o->dead_) {
            deadObjects.push_back(o);
            deadAt.push_back(at);
        } else {
            lostComponents.push_back(o);
        }
        for (Component* c : o->components_)
            if (c->type_->drawn && (o->dead_ || (c->flags_ & Component::kDead))) freedDrawn.push_back({o->serial_, c});
    }
    drawn_.remove(std::move(freedDrawn));
    for (GameObject* o : lostComponents) {
        auto& comps = o->components_;
        std::size_t kept = 0;
        for (Component* c : comps) {
            if (c->flags_ & Component::kDead)
                c->type_->destroy(c);
            else
                comps[kept++] = c;
        }
        comps.resize(kept);
    }
    if (!deadObjects.empty()) {
        eraseAt(objects_, deadAt);
        const PointerSet<GameObject> dead(deadObjects);
        std::erase_if(roots_, [&dead](GameObject* o) { return dead.contains(o); });
    }
    // Latest first: when a whole wave or a scene goes at once, each leaves the end of its tag list
    // instead of shifting everything behind it.
    for (auto it = deadObjects.rbegin(); it != deadObjects.rend(); ++it) tags_.remove((*it)->tag_, (*it)->serial_);
    for (GameObject* o : deadObjects) {
        for (Component* c : o->components_) c->type_->destroy(c);
        o->components_.clear();
        ObjectPool<GameObject>::instance().destroy(o);
    }
}

std::vector<std::size_t> Scene::placesOfTouched() {
    // objects_ is in creation order, so each touched object is found by its serial instead of asking
    // about every object of the scene: a horde of 2,000 is 27,000 objects and loses a few a frame.
    std::vector<GameObject*> touched = std::move(touchedByDeath_);
    touchedByDeath_.clear();
    const auto bySerial = [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; };
    std::sort(touched.begin(), touched.end(), bySerial);
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    std::vector<std::size_t> places;
    places.reserve(touched.size());
    auto from = objects_.begin();
    for (GameObject* o : touched) {
        from = std::lower_bound(from, objects_.end(), o, bySerial);
        if (from == objects_.end()) break;
        if (*from == o) places.push_back(static_cast<std::size_t>(from - objects_.begin()));
    }
    return places;
}

void Scene::clear(bool keepPersistent) {
    for (SceneSystem* s : systemOrder_) s->beforeUnload(*this);
    auto roots = roots_;
    for (GameObject* r : roots)
        if (!(keepPersistent && r->persistent_)) destroyNow(r);
    destroyQueue_.clear();
    timedDestroy_.clear();
    listsDirty_ = true;
    flushDestroyed();
    for (auto& hook : unloadHooks_) hook();
}

void Scene::notifyLoaded() {
    for (SceneSystem* s : systemOrder_) s->afterLoad(*this);
}

}  // namespace wg
