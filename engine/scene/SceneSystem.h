// SceneSystem: an engine service that lives beside a scene's objects and takes part in the frame
// (physics in the fixed step, animators and navigation after the routines). Engine modules add
// theirs with Scene::system<T>(); the scene module knows nothing of what they do.
#pragma once

namespace wg {

class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Frame phase 2, once per fixed step, before the components' fixedUpdate.
    virtual void fixedStep(Scene&, float /*dt*/) {}
    // Frame phase 6, after timers and routines, before lateUpdate.
    virtual void animate(Scene&, float /*dt*/) {}
    // After a scene's objects were built and awoken (navmesh building happens here).
    virtual void afterLoad(Scene&) {}
    // Before a scene's objects are torn down for a load.
    virtual void beforeUnload(Scene&) {}
    // Lower runs first within each phase.
    virtual int order() const { return 0; }
};

}  // namespace wg
