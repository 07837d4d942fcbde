// The proxy window may say a moved shape keeps its broadphase box only where the exact test does
// (its bounds, widened by the threshold, inside the box, and no axis with more spare room than the
// limit): anything else would leave the broadphase holding a box the shape has left.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <memory>
#include <random>

#include "engine/physics/ProxyWindow.h"

namespace wg {
namespace {

constexpr btScalar kThreshold = btScalar(0.02);
const btVector3 kSlack(0.75f, 0.25f, 0.75f);

struct Bounds {
    btVector3 lo, hi;
};

Bounds reach(const btCollisionShape& shape, const btTransform& pose) {
    Bounds b;
    shape.getAabb(pose, b.lo, b.hi);
    const btVector3 t(kThreshold, kThreshold, kThreshold);
    return {b.lo - t, b.hi + t};
}

// What the physics step asks of a moved shape before it leaves its proxy box alone.
bool exactlyKept(const btCollisionShape& shape, const btTransform& pose, const Bounds& box) {
    const Bounds b = reach(shape, pose);
    const btVector3 spare = (box.hi - box.lo) - (b.hi - b.lo);
    for (int k = 0; k < 3; ++k)
        if (b.lo[k] < box.lo[k] || b.hi[k] > box.hi[k] || spare[k] > 4 * kSlack[k]) return false;
    return true;
}

btTransform randomPose(std::mt19937& rng, const btVector3& around, float spread, float tilt) {
    std::uniform_real_distribution<float> u(-1, 1);
    btQuaternion q(btVector3(0, 1, 0), u(rng) * SIMD_PI);
    q *= btQuaternion(btVector3(1, 0, 0), u(rng) * tilt);
    return btTransform(q, around + btVector3(u(rng), u(rng) * 0.3f, u(rng)) * spread);
}

TEST(ProxyWindow, SaysKeptOnlyWhereTheExactTestDoesAndOftenForSmallSteps) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> size(0.05f, 1.2f);
    int kept = 0, smallSteps = 0;
    for (int shapeIndex = 0; shapeIndex < 200; ++shapeIndex) {
        std::unique_ptr<btCollisionShape> shape;
        if (shapeIndex % 2)
            shape = std::make_unique<btBoxShape>(btVector3(size(rng), size(rng), size(rng)));
        else
            shape = std::make_unique<btCapsuleShape>(size(rng) * 0.5f, size(rng) * 2);
        const float tilt = shapeIndex % 4 < 2 ? 0.0f : 1.0f;  // walkers only turn; some tip over too
        const btTransform placed = randomPose(rng, btVector3(10, 1, -5), 20, tilt);
        const Bounds b = reach(*shape, placed);
        const Bounds box{b.lo - kSlack, b.hi + kSlack};
        const ProxyWindow window = ProxyWindow::of(*shape, box.lo, box.hi, kSlack * 4, kThreshold);
        for (int move = 0; move < 200; ++move) {
            const float spread = move % 2 ? 0.05f : 1.5f;  // a step's walk, or far across the box
            const btTransform pose = randomPose(rng, placed.getOrigin(), spread, tilt);
            const bool says = window.holds(pose);
            if (says) ++kept;
            if (move % 2 && tilt == 0) smallSteps += says;
            ASSERT_FALSE(says && !exactlyKept(*shape, pose, box)) << "shape " << shapeIndex << ", move " << move;
        }
    }
    // Not a window that never holds: most of a walker's small steps spare the update.
    EXPECT_GT(smallSteps, 100 * 100 / 2) << kept << " kept in all";
}

// A sphere's bounds do not follow its turn the way a box's do: it always asks the exact test.
TEST(ProxyWindow, OtherShapesNeverHold) {
    const btSphereShape sphere(0.5f);
    const btTransform pose = btTransform::getIdentity();
    const btVector3 big(5, 5, 5);
    EXPECT_FALSE(ProxyWindow::of(sphere, -big, big, kSlack * 4, kThreshold).holds(pose));
    EXPECT_FALSE(ProxyWindow().holds(pose));
}

}  // namespace
}  // namespace wg
