/*
 * Moves an upright capsule through the collision world by sweeps instead of simulation. A move
 * syncs the body to the object, lifts the capsule, slides it horizontally and drops it again, then
 * writes the final centre back to the object and syncs once more. Every stage asks the same sweep
 * how far it may go, and the stages share the contact flags and the grounded state, which are
 * cleared at the start of a move and gathered along the way.
 */
#include "engine/physics/CharacterMover.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

constexpr int kMaxSlideIterations = 4;
constexpr float kMinMove = 1e-5f;

btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

// Closest blocking hit of a capsule sweep: skips the mover itself, triggers, and surfaces the
// motion leaves or runs along (so a capsule resting on the floor can still walk).
struct BlockingSweep : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    btVector3 dir;
    // Normalising needs two distinct points; sweep returns early for moves shorter than kMinMove,
    // so it never builds this with equal ones.
    BlockingSweep(const btVector3& from, const btVector3& to, const btCollisionObject* me)
        : ClosestConvexResultCallback(from, to), self(me), dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        return c && !c->isTrigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A hit counts when its normal opposes the motion: walking over a flat floor gives a dot
        // product of 0 and is passed over. Returning 1 without calling the base leaves the closest
        // hit as it was, so a surface further on can still block.
        if (n.dot(dir) > -1e-3f) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

std::unique_ptr<btCollisionShape> CharacterMover::makeShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    // The capsule stands along Y whatever the object's rotation, so Y scales the height and the
    // wider of X and Z the radius.
    return CapsuleCollider::makeCapsule(radius * std::max(s.x, s.z), height * s.y, 1);
}

bool CharacterMover::walkable(const Vec3& normal) const {
    // With a limit of 45 degrees the normal's y must reach about 0.707; the small tolerance keeps
    // a slope exactly at the limit walkable.
    return normal.y >= std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f))) - 1e-4f;
}

CharacterMover::Hit CharacterMover::sweep(const Vec3& from, const Vec3& delta) const {
    Hit h;
    const float len = glm::length(delta);
    if (len < kMinMove || !body_) return h;
    // The sweep looks one skin further so that a capsule resting at skin distance still sees its contact.
    const Vec3 dir = delta / len;
    const Vec3 to = from + dir * (len + skinWidth);
    BlockingSweep cb(toBt(from), toBt(to), body_.get());
    const btTransform a(btQuaternion::getIdentity(), toBt(from)), b(btQuaternion::getIdentity(), toBt(to));
    world_->collisionWorld().convexSweepTest(static_cast<const btConvexShape*>(shape_.get()), a, b, cb, 0);
    if (!cb.hasHit()) return h;
    h.hit = true;
    // The fraction covers the lengthened sweep, so the skin comes off again: a move of 1 with skin
    // 0.02 that hits at fraction 0.5 may travel 0.51 - 0.02 = 0.49. The clamp at 0 keeps a capsule
    // already inside the skin from being pushed backwards.
    h.distance = std::clamp(cb.m_closestHitFraction * (len + skinWidth) - skinWidth, 0.0f, len);
    const btVector3& n = cb.m_hitNormalWorld;
    h.normal = glm::normalize(Vec3(n.x(), n.y(), n.z()));
    return h;
}

float CharacterMover::sweepDistance(const Vec3& from, const Vec3& dir, float distance) const {
    // The hit distance is measured in world units, so `dir` must have unit length for both results
    // to mean the same.
    const Hit h = sweep(from, dir * distance);
    return h.hit ? h.distance : distance;
}

Vec3 CharacterMover::slide(Vec3 pos, Vec3 remaining) {
    for (int i = 0; i < kMaxSlideIterations && glm::length(remaining) > kMinMove; ++i) {
        const Hit h = sweep(pos, remaining);
        if (!h.hit) return pos + remaining;
        const float len = glm::length(remaining);
        const Vec3 dir = remaining / len;
        pos += dir * h.distance;
        // Anything but a clearly downward-facing surface counts as a side, walkable slopes
        // included.
        flags_ |= h.normal.y < -0.7f ? kAbove : kSides;
        const Vec3 left = dir * (len - h.distance);
        Vec3 n = h.normal;
        if (!walkable(n)) {
            // Walls stop the motion across them, never lift the capsule up them.
            n.y = 0;
            // A flat ceiling has no horizontal part to slide along, so the motion ends here.
            if (glm::length(n) < 1e-4f) break;
            n = glm::normalize(n);
        }
        // Removes the part of the motion that goes into the surface. On a walkable slope with
        // normal (-0.6, 0.8, 0) a leftover of (1, 0, 0) becomes (0.64, 0.48, 0) and climbs;
        // against a wall with normal (-1, 0, 0) nothing is left.
        remaining = left - glm::dot(left, n) * n;
    }
    return pos;
}

Vec3 CharacterMover::stepDown(Vec3 pos, float distance) {
    const Hit h = sweep(pos, Vec3(0, -distance, 0));
    // With nothing in reach the whole distance is fallen and the capsule stays ungrounded.
    if (!h.hit) return pos - Vec3(0, distance, 0);
    pos.y -= h.distance;
    flags_ |= kBelow;
    grounded_ = h.normal.y > 1e-3f;
    return pos;
}

void CharacterMover::place(const Vec3& capsuleCenter) {
    Transform& t = transform();
    // The difference is the centre's offset from the object's position with rotation and scale
    // applied; taking it away puts the capsule's centre, not the object's origin, at the wanted
    // point.
    t.setPosition(capsuleCenter - (t.transformPoint(center) - t.position()));
    world_->sync(*this);
}

int CharacterMover::move(const Vec3& displacement) {
    // This early return leaves the flags, grounded state and velocity of the previous move in
    // place.
    if (!isActiveAndEnabled() || !world_) return 0;
    world_->sync(*this);  // the object may have been placed by code since the last step
    const Vec3 start = worldCenter();
    Vec3 pos = start;
    flags_ = 0;
    grounded_ = false;
    const Vec3 horizontal(displacement.x, 0, displacement.z);
    const float vertical = displacement.y;

    float climbed = 0;
    if (vertical > 0) {
        const float up = sweepDistance(pos, kVecUp, vertical);
        if (up < vertical - kMinMove) flags_ |= kAbove;
        pos.y += up;
    } else if (stepOffset > 0 && glm::length(horizontal) > kMinMove) {
        climbed = sweepDistance(pos, kVecUp, stepOffset);  // lift to step over ledges, dropped again below
        pos.y += climbed;
    }
    pos = slide(pos, horizontal);
    // The lift is undone together with any fall: lifted by 0.3 with a vertical of -0.1, the
    // capsule seeks ground 0.4 below. A zero displacement gives 0 here and so ends ungrounded; a
    // standing capsule needs a downward part to find its floor.
    const float down = climbed + std::max(0.0f, -vertical);
    if (down > 0) pos = stepDown(pos, down);

    place(pos);
    const float dt = time().deltaTime;
    velocity_ = dt > 0 ? (pos - start) / dt : Vec3(0);
    return flags_;
}

WG_REGISTER(CharacterMover) {
    type.base<Collider>()
        .field("radius", &CharacterMover::radius)
        .field("height", &CharacterMover::height)
        .field("stepOffset", &CharacterMover::stepOffset)
        .field("slopeLimit", &CharacterMover::slopeLimit)
        .field("skinWidth", &CharacterMover::skinWidth)
        .method("move", &CharacterMover::move);
}

}  // namespace wg
