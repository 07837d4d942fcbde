/*
 * Finds overlapping boxes with two trees, so that quiet boxes are not searched against each other.
 * A proxy is put in a tree when it is created and stays there until destroyed. Creating or moving
 * one adds its new pairs at once through findPairs(), while pairs that came apart stay in the
 * cache until calculateOverlappingPairs(). Ray and box queries visit both trees.
 */
#include "engine/physics/QuietBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <LinearMath/btAabbUtil2.h>

namespace wg {

// Every proxy handed back to this class must come from createProxy(), because the other methods
// cast it down to this type to reach its leaf and tree.
struct QuietBroadphase::Proxy : btBroadphaseProxy {
    Proxy(const btVector3& lo, const btVector3& hi, void* user, int group, int mask)
        : btBroadphaseProxy(lo, hi, user, group, mask) {}
    btDbvtNode* leaf = nullptr;
    int tree = 0;
};

namespace {

struct PairMaker : btDbvt::ICollide {
    btOverlappingPairCache& pairs;
    btBroadphaseProxy* self;
    PairMaker(btOverlappingPairCache& p, btBroadphaseProxy* s) : pairs(p), self(s) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
        // The moved proxy's own leaf can lie in the searched tree, so it is skipped. A pair
        // already in the cache is found there and not added twice.
        if (other != self) pairs.addOverlappingPair(self, other);
    }
};

struct AabbVisitor : btDbvt::ICollide {
    btBroadphaseAabbCallback& callback;
    explicit AabbVisitor(btBroadphaseAabbCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

struct RayVisitor : btDbvt::ICollide {
    btBroadphaseRayCallback& callback;
    explicit RayVisitor(btBroadphaseRayCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

// Removes the pairs whose two boxes no longer overlap.
struct ApartPairs : btOverlapCallback {
    // Returning true tells the cache to remove the pair. Boxes that just touch still count as
    // overlapping and stay.
    bool processOverlap(btBroadphasePair& pair) override {
        return !TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax, pair.m_pProxy1->m_aabbMin,
                                     pair.m_pProxy1->m_aabbMax);
    }
};

}  // namespace

QuietBroadphase::QuietBroadphase(QuietTest test, const void* context) : quietTest_(test), context_(context) {}

QuietBroadphase::~QuietBroadphase() = default;

bool QuietBroadphase::isQuiet(const btBroadphaseProxy& proxy) { return static_cast<const Proxy&>(proxy).tree == 1; }

btBroadphaseProxy* QuietBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                                int collisionFilterGroup, int collisionFilterMask, btDispatcher*) {
    auto* proxy = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    // The cache orders a pair's two proxies by this id, so it has to be set before findPairs().
    proxy->m_uniqueId = nextId_++;
    proxy->tree = quietTest_(context_, *proxy) ? 1 : 0;
    proxy->leaf = trees_[proxy->tree].insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    findPairs(*proxy);
    return proxy;
}

void QuietBroadphase::destroyProxy(btBroadphaseProxy* base, btDispatcher* dispatcher) {
    auto* proxy = static_cast<Proxy*>(base);
    trees_[proxy->tree].remove(proxy->leaf);
    // The cached pairs point to the proxy, so they go before it is deleted.
    pairs_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
    delete proxy;
}

void QuietBroadphase::setAabb(btBroadphaseProxy* base, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher*) {
    auto* proxy = static_cast<Proxy*>(base);
    // The box is held twice: the proxy's copy serves getAabb() and the pair clean-up, the leaf's
    // volume serves the tree searches. Both must change together.
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    trees_[proxy->tree].update(proxy->leaf, volume);
    moved_ = true;
    findPairs(*proxy);
}

void QuietBroadphase::findPairs(Proxy& proxy) {
    PairMaker maker(pairs_, &proxy);
    const btDbvtVolume& volume = proxy.leaf->volume;
    trees_[0].collideTV(trees_[0].m_root, volume, maker);
    // A quiet proxy skips this search, so two quiet ones are never paired from either side. With
    // 200 quiet boxes and 3 others, a moved quiet box is looked up in the tree of 3, and a moved
    // other box in both.
    if (proxy.tree == 0) trees_[1].collideTV(trees_[1].m_root, volume, maker);
}

void QuietBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void QuietBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    // Both trees use the one rayStack_ as scratch space, so a ray test must not start while
    // another is running on this object.
    RayVisitor visitor(rayCallback);
    for (btDbvt& tree : trees_)
        tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                             rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, visitor);
}

void QuietBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    AabbVisitor visitor(callback);
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (btDbvt& tree : trees_) tree.collideTV(tree.m_root, volume, visitor);
}

void QuietBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Only setAabb() can part a pair that is already kept: creation adds overlapping ones and
    // destruction removes its own. Without a move there is nothing to drop.
    if (!moved_) return;
    moved_ = false;
    ApartPairs apart;
    pairs_.processAllOverlappingPairs(&apart, dispatcher);
}

void QuietBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    bool any = false;
    for (const btDbvt& tree : trees_) {
        if (!tree.m_root) continue;
        // The first tree with a root replaces the zero box instead of merging with it, or the
        // origin would be drawn in: a lone box from 5 to 6 must give 5 to 6, not 0 to 6. With both
        // trees empty the result is the zero box.
        if (any)
            Merge(bounds, tree.m_root->volume, bounds);
        else
            bounds = tree.m_root->volume;
        any = true;
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

}  // namespace wg
