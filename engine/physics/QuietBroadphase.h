// QuietBroadphase: the physics world's broadphase, two bounding-volume trees. Boxes a predicate
// calls quiet (the still and kinematic colliders of a crowd whose members never pair with one
// another) go in one tree, everything else in the other; a moved quiet box is looked up only
// among the others, so a horde of walkers never walks itself. A moved box of the other tree is
// looked up in both. Pairs are kept while the two boxes overlap, and every candidate still goes
// through the pair cache's filter.
#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace wg {

class QuietBroadphase : public btBroadphaseInterface {
public:
    // Whether a new proxy (its client object set) belongs to the quiet tree.
    using QuietTest = bool (*)(const void* context, const btBroadphaseProxy& proxy);

    QuietBroadphase(QuietTest test, const void* context);
    ~QuietBroadphase() override;
    QuietBroadphase(const QuietBroadphase&) = delete;
    QuietBroadphase& operator=(const QuietBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    // Drops the pairs whose boxes moved apart.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    // Whether the proxy went into the quiet tree when it was made.
    static bool isQuiet(const btBroadphaseProxy& proxy);

private:
    struct Proxy;

    void findPairs(Proxy& proxy);

    QuietTest quietTest_;
    const void* context_;
    btDbvt trees_[2];  // 0: the others, 1: quiet
    btHashedOverlappingPairCache pairs_;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
    int nextId_ = 1;
    bool moved_ = false;  // a box changed since the last pair clean-up
};

}  // namespace wg
