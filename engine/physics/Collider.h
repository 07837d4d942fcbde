// Collider: base of every collision shape component. It registers with the scene's PhysicsWorld
// while enabled; its layer and tag are its object's. Sizes may change at any time: the world
// notices at the next fixed step. `walkable` marks static ground for the navmesh build.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace wg {

class PhysicsWorld;
class Rigidbody;

class alignas(64) Collider : public Component {
public:
    Vec3 center{0};
    bool isTrigger = false;
    bool walkable = false;

    Collider();
    ~Collider() override;

    void onEnable() override;
    void onDisable() override;

    int layer() const;
    const std::string& tag() const;
    bool compareTag(std::string_view t) const { return tag() == t; }
    // Registered with the physics world (enabled on an active object).
    bool isRegistered() const { return world_ != nullptr; }
    // The enabled Rigidbody on this object, if any.
    Rigidbody* attachedRigidbody() const;

    // World position of the collider's centre (object transform applied to `center`).
    Vec3 worldCenter() const;
    // Axis-aligned world bounds of the shape as the physics world last saw it.
    void worldBounds(Vec3& min, Vec3& max) const;

    // Builds the Bullet shape for the given world scale. The shape is centred on the origin.
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;
    // Numbers whose change means the shape must be rebuilt (sizes, axis).
    virtual Vec4 shapeKey() const = 0;
    // Whether the key and scale say all there is to the shape, so that colliders alike can share one.
    virtual bool shapeIsItsKey() const { return false; }
    // Half size of the shape in the object's space, before scale (for the default triangles).
    virtual Vec3 localHalfExtents() const = 0;
    // Appends the shape's surface in world space as triangles (navmesh input). Primitives give
    // their bounding box, which is what an obstacle needs.
    virtual void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

private:
    friend class PhysicsWorld;
    friend class TriggerTracker;
    friend class CharacterMover;
    friend class Rigidbody;

    enum class BodyKind : std::uint8_t { None, Fixed, Dynamic };

    // What the physics step reads of every collider, each step, first: with the public fields and
    // the component's own header that is the first two cache lines, and a shape's sizes (the
    // subclass's fields) follow the rest in the third.
    std::unique_ptr<btCollisionObject> body_;
    BodyKind bodyKind_ = BodyKind::None;
    bool builtTrigger_ = false;
    bool quietProxy_ = false;  // its proxy is in the broadphase's quiet tree
    unsigned syncedVersion_ = ~0u;
    Ref<Rigidbody> rigidbody_;                      // as of the last body build; Rigidbody changes rebuild it
    std::uint64_t rootSerial_ = ~std::uint64_t{0};  // the scene's hierarchy serial root_ was found at
    std::uint64_t changedAt_ = 0;                   // the world's change serial when pose or shape last changed
    Vec4 builtKey_{0};
    Vec3 builtScale_{1};
    PhysicsWorld* world_ = nullptr;
    std::shared_ptr<btCollisionShape> shape_;  // shared by the world's colliders alike (ShapeCache)
    std::uint64_t seq_ = 0;                    // registration order; a re-enabled collider gets a new one
    const Transform* root_ = nullptr;          // the object tree and root layer its pairs were made for
    int rootLayer_ = 0;
    std::uint32_t worldIndex_ = 0;
};

}  // namespace wg
