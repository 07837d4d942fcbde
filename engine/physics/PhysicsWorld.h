// PhysicsWorld: the scene's collision world on Bullet, one per scene (scene.system<PhysicsWorld>()).
// Each fixed step it brings colliders and kinematic bodies up to their transforms (still objects
// are skipped by Transform::version), steps the simulation, writes dynamic bodies back and then
// delivers trigger enter/stay/exit. Colliders under one root object never form a trigger pair, nor
// do two trees whose roots are on quiet layers (PhysicsSettings).
// Queries see colliders where the last step or sync left them.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/SceneSystem.h"

class btBroadphaseProxy;
class btCollisionObject;
class btCollisionWorld;
class btConvexShape;
class btTransform;

namespace wg {

class Collider;
class GameObject;
class ProxyWindow;
class Rigidbody;
class Scene;
class TriggerTracker;

class PhysicsWorld : public SceneSystem {
public:
    static constexpr float kMaxRayDistance = 1e5f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    void fixedStep(Scene& scene, float dt) override;
    int order() const override { return -100; }

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // Colliders (triggers included) whose shape overlaps the sphere/box, on a layer in `mask`,
    // in registration order.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, std::uint32_t mask = kAllLayers) const;
    std::vector<Collider*> overlapBox(const Vec3& center, const Vec3& halfExtents,
                                      const Quat& rotation = Quat(1, 0, 0, 0), std::uint32_t mask = kAllLayers) const;
    // Caller-owned buffer forms for hot paths: `out` is cleared, the count is returned.
    int overlapSphere(const Vec3& center, float radius, std::uint32_t mask, std::vector<Collider*>& out) const;
    int overlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, std::uint32_t mask,
                   std::vector<Collider*>& out) const;

    // Nearest hit along the ray within maxDistance (direction need not be unit length). Triggers
    // are skipped unless `hitTriggers`; a ray that starts inside a shape does not hit that shape.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t mask = kDefaultLayers, bool hitTriggers = false) const;

    // Layers (a mask of layerBit): colliders of two object trees whose roots are both on one of
    // them form no trigger pairs with each other.
    void setQuietLayers(std::uint32_t mask);
    std::uint32_t quietLayers() const { return quietLayers_; }

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t triggerPairCount() const;

    // --- for the colliders, bodies and movers of this module ---
    void add(Collider& c);
    void remove(Collider& c);
    // Rebuilds the bodies of an object's colliders (a Rigidbody came or went).
    void refreshObject(GameObject& object);
    // Brings one collider's Bullet object up to its transform, size and body kind now.
    void sync(Collider& c);
    btCollisionWorld& collisionWorld() const;

private:
    struct Bullet;
    struct PairFilter;

    void buildBody(Collider& c);
    void rebuildShape(Collider& c);
    void placeBody(Collider& c);
    void placeProxy(Collider& c);
    void syncPoseAndShape(Collider& c);
    void refreshRoot(Collider& c, std::uint64_t hierarchySerial);
    void syncWith(Collider& c, std::uint64_t hierarchySerial);
    void readd(Collider& c);
    void noteProxyTree(Collider& c);
    ProxyWindow& windowOf(const Collider& c);
    static bool isQuietProxy(const void* world, const btBroadphaseProxy& proxy);
    void writeBack(Collider& c);
    void applyPendingMotion(Collider& c);
    void collectTriggerPairs();
    bool mayPair(Collider& a, Collider& b) const;
    bool wantsDynamic(const Collider& c) const;
    int overlapShape(const btConvexShape& shape, const btTransform& pose, std::uint32_t mask,
                     std::vector<Collider*>& out) const;
    bool shapesOverlap(const btConvexShape& shape, const btTransform& pose, const btCollisionObject& other) const;
    bool objectsOverlap(const btCollisionObject& a, const btCollisionObject& b) const;
    void markChanged(Collider& c);

    std::vector<Rigidbody*> ignoredImpulses_;   // fixedStep's own lists, kept to reuse their storage
    std::vector<Collider*> dynamicColliders_;

    std::unique_ptr<Bullet> bt_;
    std::unique_ptr<TriggerTracker> triggers_;
    std::vector<Collider*> colliders_;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t changeSerial_ = 0;
    std::uint64_t evaluatedAt_ = 0;  // change serial when trigger pairs were last tested
    std::uint32_t quietLayers_ = 0;
    mutable std::vector<const btCollisionObject*> candidates_;
};

}  // namespace wg
