// CharacterMover: an upright capsule moved by code (the hero), not by the simulation. `move`
// slides along non-trigger colliders, climbs steps up to `stepOffset` and snaps down onto ground
// within reach; triggers see it like any collider. While disabled `move` does nothing and the
// object may be placed freely.
#pragma once

#include "engine/physics/Collider.h"

namespace wg {

class CharacterMover : public Collider {
public:
    // Flags returned by move: which parts of the capsule touched something.
    static constexpr int kSides = 1;
    static constexpr int kAbove = 2;
    static constexpr int kBelow = 4;

    float radius = 0.5f;
    float height = 2.0f;      // end to end
    float stepOffset = 0.3f;  // highest ledge climbed without a jump
    float slopeLimit = 45;    // degrees; steeper surfaces are walls
    float skinWidth = 0.02f;  // gap kept to surfaces so sweeps never start in contact

    CharacterMover() { center = Vec3(0, 1, 0); }

    // Moves by `displacement` (world units) with collide-and-slide. Returns kSides/kAbove/kBelow.
    int move(const Vec3& displacement);
    bool isGrounded() const { return grounded_; }
    int collisionFlags() const { return flags_; }
    // Velocity of the last move (displacement actually travelled / game delta time).
    Vec3 velocity() const { return velocity_; }

    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    Vec4 shapeKey() const override { return Vec4(radius, height, 0, 0); }
    Vec3 localHalfExtents() const override { return Vec3(radius, std::max(radius, height * 0.5f), radius); }

private:
    struct Hit {
        bool hit = false;
        float distance = 0;  // travel before touching
        Vec3 normal{0};
    };
    Hit sweep(const Vec3& from, const Vec3& delta) const;
    float sweepDistance(const Vec3& from, const Vec3& dir, float distance) const;
    Vec3 slide(Vec3 pos, Vec3 motion);
    Vec3 stepDown(Vec3 pos, float distance);
    bool walkable(const Vec3& normal) const;
    void place(const Vec3& capsuleCenter);

    bool grounded_ = false;
    int flags_ = 0;
    Vec3 velocity_{0};
};

}  // namespace wg
