#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MoversWorld.h"
#include "engine/physics/ProxyWindow.h"
#include "engine/physics/QuietBroadphase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCache.h"
#include "engine/physics/TriggerTracker.h"
#include "engine/physics/box_overlap.h"
#include "engine/physics/ray_shapes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

// Broadphase groups: still/kinematic solids never pair with each other, which keeps a level full
// of moving enemies from paying for pairs nobody listens to.
constexpr int kGroupFixed = 1;
constexpr int kGroupDynamic = 2;
constexpr int kGroupTrigger = 4;
constexpr int kGroupAll = kGroupFixed | kGroupDynamic | kGroupTrigger;
constexpr float kProxySlack = 0.25f;  // broadphase box margin of moved kinematic colliders
// Sideways, for the quiet crowd: its boxes are only ever looked up against the few others, so a
// wider margin costs few extra candidates and saves most of the tree updates of a walking horde.
// Not upwards: a walker's sensors stay clear of the ground's box.
constexpr float kQuietProxySlack = 0.75f;

btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 fromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

Collider* colliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }

btTransform poseOf(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.center)));
}

float dampingFor(float dragPerSecond) { return 1.0f - std::exp(-std::max(0.0f, dragPerSecond)); }

struct CandidateCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>& out;
    explicit CandidateCollector(std::vector<const btCollisionObject*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
};

struct RayCandidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>& out;
    RayCandidates(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& o) : out(o) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Distance along a unit ray to `o`, exact for the primitive shapes and through Bullet otherwise.
bool rayHit(const btCollisionObject& o, const btVector3& from, const btVector3& dir, float reach, float& t,
            btVector3& normal) {
    const btTransform& pose = o.getWorldTransform();
    const btCollisionShape* shape = o.getCollisionShape();
    const btVector3 lo = pose.invXform(from);
    const btVector3 ld = pose.getBasis().transpose() * dir;
    const Vec3 origin = fromBt(lo), d = fromBt(ld);
    RayShapeHit hit;
    bool found = false;
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            found = raySphere(origin, d, static_cast<const btSphereShape*>(shape)->getRadius(), reach, hit);
            break;
        case BOX_SHAPE_PROXYTYPE:
            found = rayBox(origin, d, fromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()), reach,
                           hit);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* cap = static_cast<const btCapsuleShape*>(shape);
            found = rayCapsule(origin, d, cap->getUpAxis(), cap->getRadius(), cap->getHalfHeight(), reach, hit);
            break;
        }
        default: {
            const btVector3 to = from + dir * reach;
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to),
                                            const_cast<btCollisionObject*>(&o), shape, pose, cb);
            if (!cb.hasHit()) return false;
            t = cb.m_closestHitFraction * reach;
            normal = cb.m_hitNormalWorld;
            return true;
        }
    }
    if (!found) return false;
    t = hit.t;
    normal = pose.getBasis() * toBt(hit.normal);
    return true;
}

// Pairs with a trigger never reach Bullet's contact generation: the world tests them itself with
// a plain overlap test (no penetration depth, no manifold) after the step.
void solidPairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const Collider* a = colliderOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    const Collider* b = colliderOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    if ((a && a->isTrigger) || (b && b->isTrigger)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// Pairs that mayPair refuses are never made, so a dense crowd does not pay for creating, keeping
// and walking them. A pair refused when made is re-offered when a collider changes tree or its
// root's layer (refreshRoot); collectTriggerPairs asks again every step for the other way round.
struct PhysicsWorld::PairFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        Collider* a = colliderOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        Collider* b = colliderOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b || (!a->isTrigger && !b->isTrigger)) return true;
        return world->mayPair(*a, *b);
    }
};

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    // Bounding-volume trees, the quiet crowd apart (isQuietProxy): a moved box costs a walk down
    // a tree, whatever lies along the axes. Sweep and prune sorted every box's ends against every
    // other's along each axis, and a horde of two thousand walkers crossed hundreds of far-away
    // ends per step.
    explicit Bullet(const PhysicsWorld* owner) : broadphase(&PhysicsWorld::isQuietProxy, owner) {}
    QuietBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    MoversWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<TriggerTracker::Pair> touching;
    PairFilter filter;
    ShapeCache shapes;
    std::vector<ProxyWindow> windows;  // one per collider, in colliders_' order
};

ProxyWindow& PhysicsWorld::windowOf(const Collider& c) { return bt_->windows[c.worldIndex_]; }

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>(this)), triggers_(std::make_unique<TriggerTracker>()) {
    bt_->world.setGravity(btVector3(0, -9.81f, 0));
    bt_->dispatcher.setNearCallback(&solidPairsOnly);
    bt_->filter.world = this;
    bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);
    // Still colliders sleep and get their bounds refreshed only when they move (placeBody).
    bt_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders outliving the world (scene teardown order) must not call back into it.
    for (Collider* c : colliders_) {
        if (c->body_) bt_->world.removeCollisionObject(c->body_.get());
        c->body_.reset();
        c->world_ = nullptr;
        c->bodyKind_ = Collider::BodyKind::None;
    }
}

Vec3 PhysicsWorld::gravity() const { return fromBt(bt_->world.getGravity()); }
void PhysicsWorld::setGravity(const Vec3& g) { bt_->world.setGravity(toBt(g)); }
btCollisionWorld& PhysicsWorld::collisionWorld() const { return bt_->world; }
std::size_t PhysicsWorld::triggerPairCount() const { return triggers_->pairCount(); }

// Still and kinematic colliders of a tree whose root is on a quiet layer: they pair with nothing
// else of the kind (mayPair), so the broadphase keeps them where they are never looked for among
// themselves. A body moved by the simulation can strike them, and stays with the others.
bool PhysicsWorld::isQuietProxy(const void* world, const btBroadphaseProxy& proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    const Collider* c = colliderOf(object);
    const std::uint32_t quiet = static_cast<const PhysicsWorld*>(world)->quietLayers_;
    return c && object->isStaticOrKinematicObject() && quiet && (quiet & layerBit(c->rootLayer_));
}

void PhysicsWorld::setQuietLayers(std::uint32_t mask) {
    if (mask == quietLayers_) return;
    quietLayers_ = mask;
    // Colliders already in the world move to the tree their layer now asks for.
    for (Collider* c : colliders_) {
        btBroadphaseProxy* proxy = c->body_ ? c->body_->getBroadphaseHandle() : nullptr;
        if (!proxy || QuietBroadphase::isQuiet(*proxy) == isQuietProxy(this, *proxy)) continue;
        readd(*c);
    }
}

// A new proxy is offered every overlap afresh.
void PhysicsWorld::readd(Collider& c) {
    btBroadphaseProxy* proxy = c.body_->getBroadphaseHandle();
    const int group = proxy->m_collisionFilterGroup, mask = proxy->m_collisionFilterMask;
    if (c.bodyKind_ == Collider::BodyKind::Dynamic) {
        auto* body = static_cast<btRigidBody*>(c.body_.get());
        bt_->world.removeRigidBody(body);
        bt_->world.addRigidBody(body, group, mask);
    } else {
        bt_->world.removeCollisionObject(c.body_.get());
        bt_->world.addCollisionObject(c.body_.get(), group, mask);
    }
    noteProxyTree(c);
    markChanged(c);
}

// The tree a collider's proxy went into, kept on the collider: placing a walker's three colliders
// each step then need not read the proxy's own record of it, a cache line further on.
void PhysicsWorld::noteProxyTree(Collider& c) {
    const btBroadphaseProxy* proxy = c.body_ ? c.body_->getBroadphaseHandle() : nullptr;
    c.quietProxy_ = proxy && QuietBroadphase::isQuiet(*proxy);
    windowOf(c) = {};  // a new proxy: the next move asks it
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::add(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.seq_ = nextSeq_++;
    c.worldIndex_ = static_cast<std::uint32_t>(colliders_.size());
    colliders_.push_back(&c);
    bt_->windows.emplace_back();
    buildBody(c);
}

void PhysicsWorld::remove(Collider& c) {
    if (c.world_ != this) return;
    if (c.body_) bt_->world.removeCollisionObject(c.body_.get());
    c.body_.reset();
    c.shape_.reset();
    c.bodyKind_ = Collider::BodyKind::None;
    Collider* last = colliders_.back();
    colliders_[c.worldIndex_] = last;
    bt_->windows[c.worldIndex_] = bt_->windows.back();
    last->worldIndex_ = c.worldIndex_;
    colliders_.pop_back();
    bt_->windows.pop_back();
    c.world_ = nullptr;
    // Exits go out with the collider still alive (destruction is deferred past onDisable).
    triggers_->removeCollider(c);
}

void PhysicsWorld::refreshObject(GameObject& object) {
    for (Collider* c : object.getComponents<Collider>())
        if (c->world_ == this) buildBody(*c);
}

bool PhysicsWorld::wantsDynamic(const Collider& c) const {
    if (c.isTrigger) return false;
    const Rigidbody* rb = c.rigidbody_.get();
    return rb && !rb->isKinematic && rb->bodyCollider() == &c && c.shape_ && c.shape_->isConvex();
}

void PhysicsWorld::buildBody(Collider& c) {
    if (c.body_) bt_->world.removeCollisionObject(c.body_.get());
    c.body_.reset();
    c.builtScale_ = c.transform().lossyScale();
    c.builtKey_ = c.shapeKey();
    c.shape_ = bt_->shapes.shapeFor(c, c.builtScale_);
    c.builtTrigger_ = c.isTrigger;
    c.rigidbody_ = Ref<Rigidbody>(c.attachedRigidbody());
    const Transform* root = c.transform().root();  // before the body joins: the broadphase reads it
    c.root_ = root;
    c.rootLayer_ = root->gameObject().layer();
    markChanged(c);
    const btTransform pose = poseOf(c);
    if (wantsDynamic(c)) {
        const Rigidbody* rb = c.attachedRigidbody();
        const float mass = std::max(rb->mass, 1e-3f);
        btVector3 inertia(0, 0, 0);
        c.shape_->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, c.shape_.get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_linearDamping = dampingFor(rb->drag);
        info.m_angularDamping = dampingFor(rb->angularDrag);
        auto body = std::make_unique<btRigidBody>(info);
        if (rb->freezeRotation) body->setAngularFactor(0);
        body->setUserPointer(&c);
        bt_->world.addRigidBody(body.get(), kGroupDynamic, kGroupAll);
        if (!rb->useGravity) body->setGravity(btVector3(0, 0, 0));
        c.body_ = std::move(body);
        c.bodyKind_ = Collider::BodyKind::Dynamic;
    } else {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(c.shape_.get());
        obj->setWorldTransform(pose);
        obj->setUserPointer(&c);
        // Asleep for Bullet: it never simulates these, and a sleeping pair of them is never tested.
        obj->forceActivationState(ISLAND_SLEEPING);
        int group = kGroupFixed, mask = kGroupDynamic | kGroupTrigger;
        if (c.isTrigger) {
            obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            group = kGroupTrigger;
            mask = kGroupAll;
        }
        bt_->world.addCollisionObject(obj.get(), group, mask);
        c.body_ = std::move(obj);
        c.bodyKind_ = Collider::BodyKind::Fixed;
    }
    noteProxyTree(c);
    c.syncedVersion_ = c.transform().version();
}

void PhysicsWorld::rebuildShape(Collider& c) {
    if (c.bodyKind_ == Collider::BodyKind::Dynamic) return buildBody(c);  // mass properties follow the shape
    c.builtKey_ = c.shapeKey();
    std::shared_ptr<btCollisionShape> shape = bt_->shapes.shapeFor(c, c.builtScale_);
    c.body_->setCollisionShape(shape.get());
    // Contact algorithms cached for the old shape must go; a trigger's pairs never get one
    // (solidPairsOnly), and the clean-up walks every pair in the world, which a sensor that grows
    // each step (a turret's sweep) paid once per step.
    btBroadphaseProxy* proxy = c.body_->getBroadphaseHandle();
    if (proxy && !c.isTrigger) bt_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &bt_->dispatcher);
    c.shape_ = std::move(shape);
    bt_->world.updateSingleAabb(c.body_.get());
    windowOf(c) = {};
    markChanged(c);
}

void PhysicsWorld::markChanged(Collider& c) { c.changedAt_ = ++changeSerial_; }

void PhysicsWorld::placeBody(Collider& c) {
    const btTransform pose = poseOf(c);
    c.body_->setWorldTransform(pose);
    if (c.bodyKind_ == Collider::BodyKind::Dynamic) {
        auto* body = static_cast<btRigidBody*>(c.body_.get());
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->activate(true);
        bt_->world.updateSingleAabb(c.body_.get());
    } else if (!windowOf(c).holds(pose)) {
        placeProxy(c);
    }
    markChanged(c);
}

// A moved kinematic or still collider keeps its broadphase box while its shape stays inside it:
// the box is given some slack each time it is moved, so a walker a few centimetres further on
// costs no broadphase update. Pairs are then a superset of the touching ones, and every
// answer (trigger events, queries, contacts) still comes from the exact shapes.
void PhysicsWorld::placeProxy(Collider& c) {
    btBroadphaseProxy* proxy = c.body_->getBroadphaseHandle();
    if (!proxy) return;
    btVector3 lo, hi;
    c.body_->getCollisionShape()->getAabb(c.body_->getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    const float across = c.quietProxy_ ? kQuietProxySlack : kProxySlack;
    const btVector3 slack(across, kProxySlack, across);
    const btVector3& pmin = proxy->m_aabbMin;
    const btVector3& pmax = proxy->m_aabbMax;
    const bool inside = lo.x() >= pmin.x() && lo.y() >= pmin.y() && lo.z() >= pmin.z() && hi.x() <= pmax.x() &&
                        hi.y() <= pmax.y() && hi.z() <= pmax.z();
    // A shape that shrank a lot (a sensor back to nothing) gets a tight box again.
    const btVector3 spare = (pmax - pmin) - (hi - lo);
    const btVector3 looseLimit(4 * across, 4 * kProxySlack, 4 * across);
    const bool loose = spare.x() > looseLimit.x() || spare.y() > looseLimit.y() || spare.z() > looseLimit.z();
    if (!inside || loose) bt_->broadphase.setAabb(proxy, lo - slack, hi + slack, &bt_->dispatcher);
    windowOf(c) = ProxyWindow::of(*c.body_->getCollisionShape(), proxy->m_aabbMin, proxy->m_aabbMax, looseLimit,
                                  gContactBreakingThreshold);
}

void PhysicsWorld::refreshRoot(Collider& c, std::uint64_t serial) {
    if (serial == c.rootSerial_) return;
    c.rootSerial_ = serial;
    const Transform* root = c.transform().root();
    const int layer = root->gameObject().layer();
    if (root == c.root_ && layer == c.rootLayer_) return;
    c.root_ = root;
    c.rootLayer_ = layer;
    if (c.body_->getBroadphaseHandle()) readd(c);
}

void PhysicsWorld::sync(Collider& c) { syncWith(c, c.gameObject()->scene().hierarchySerial()); }

// The step reads the scene's serial once for all colliders: asking each collider's object for
// its scene touched one more cache line per collider.
void PhysicsWorld::syncWith(Collider& c, std::uint64_t hierarchySerial) {
    if (!c.body_) return;
    refreshRoot(c, hierarchySerial);
    const bool dynamic = wantsDynamic(c);
    if (dynamic != (c.bodyKind_ == Collider::BodyKind::Dynamic) || c.isTrigger != c.builtTrigger_ ||
        (c.rigidbody_.id() && !c.rigidbody_.get())) {
        buildBody(c);
    } else {
        syncPoseAndShape(c);
    }
    // An impulse given in the frame a body turned dynamic (a knock-back) applies at this step.
    if (c.bodyKind_ == Collider::BodyKind::Dynamic) applyPendingMotion(c);
}

void PhysicsWorld::syncPoseAndShape(Collider& c) {
    const unsigned version = c.transform().version();
    if (version != c.syncedVersion_) {
        const Vec3 scale = c.transform().lossyScale();
        if (scale != c.builtScale_) {
            c.builtScale_ = scale;
            c.builtKey_ = Vec4(std::numeric_limits<float>::quiet_NaN());
        }
        c.syncedVersion_ = version;
        if (c.shapeKey() != c.builtKey_) rebuildShape(c);
        placeBody(c);
    } else if (c.shapeKey() != c.builtKey_) {
        rebuildShape(c);
    }
}

void PhysicsWorld::applyPendingMotion(Collider& c) {
    Rigidbody* rb = c.rigidbody_.get();
    if (!rb) return;
    auto* body = static_cast<btRigidBody*>(c.body_.get());
    body->setDamping(dampingFor(rb->drag), dampingFor(rb->angularDrag));
    if (rb->hasPendingVelocity_) {
        body->setLinearVelocity(toBt(rb->pendingVelocity_));
        rb->hasPendingVelocity_ = false;
        body->activate(true);
    }
    if (rb->pendingImpulse_ != Vec3(0)) {
        body->applyCentralImpulse(toBt(rb->pendingImpulse_));
        rb->pendingImpulse_ = Vec3(0);
        body->activate(true);
    }
}

void PhysicsWorld::writeBack(Collider& c) {
    const btTransform& pose = c.body_->getWorldTransform();
    const Quat rot = fromBt(pose.getRotation());
    Transform& t = c.transform();
    const Vec3 offset = rot * (c.center * t.lossyScale());
    t.setPositionAndRotation(fromBt(pose.getOrigin()) - offset, rot);
    c.syncedVersion_ = t.version();
    markChanged(c);
}

// ---------------------------------------------------------------- step

void PhysicsWorld::fixedStep(Scene& scene, float dt) {
    // Kinematic/static colliders first, so contacts and queries see this step's poses. A pending
    // impulse on a body made dynamic this frame is applied once its body exists (after sync).
    // One walk over the colliders: a crowd's are many and far apart in memory. Impulses given to
    // kinematic bodies are ignored, but only once every body has been synced, since a dynamic
    // collider later in the list may share the Rigidbody and apply it.
    ignoredImpulses_.clear();
    dynamicColliders_.clear();
    const std::uint64_t hierarchySerial = scene.hierarchySerial();  // syncing moves no parent or layer
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        syncWith(c, hierarchySerial);
        if (c.bodyKind_ == Collider::BodyKind::Dynamic) {
            dynamicColliders_.push_back(&c);
        } else if (c.rigidbody_.id()) {
            Rigidbody* rb = c.rigidbody_.get();
            if (rb && rb->pendingImpulse_ != Vec3(0)) ignoredImpulses_.push_back(rb);
        }
    }
    for (Rigidbody* rb : ignoredImpulses_) rb->pendingImpulse_ = Vec3(0);
    bt_->world.stepSimulation(dt, 0);
    for (Collider* c : dynamicColliders_)
        if (c->body_->isActive()) writeBack(*c);
    collectTriggerPairs();
    triggers_->step(bt_->touching);
}

// An object's own parts always overlap one another (an enemy's capsule holds its body and head
// sensors): telling it so every step cost a third of the physics of a crowd and told nobody
// anything, so colliders under one root never pair. Nor do two trees whose roots are both on a
// quiet layer. Roots are looked up when the pair is tested, so a thing parented onto another (an
// arrow stuck in an enemy) leaves its pairs at once.
bool PhysicsWorld::mayPair(Collider& a, Collider& b) const {
    const Transform* ra = a.transform().root();
    const Transform* rb = b.transform().root();
    if (ra == rb) return false;
    return !quietLayers_ || !(quietLayers_ & layerBit(ra->gameObject().layer())) ||
           !(quietLayers_ & layerBit(rb->gameObject().layer()));
}

void PhysicsWorld::collectTriggerPairs() {
    auto& touching = bt_->touching;
    touching.clear();
    const btBroadphasePairArray& pairs = bt_->broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* oa = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        Collider* a = colliderOf(oa);
        Collider* b = colliderOf(ob);
        if (!a || !b || (!a->isTrigger && !b->isTrigger) || !mayPair(*a, *b)) continue;
        if (b->seq_ < a->seq_) std::swap(a, b);
        // Neither moved nor changed since the last test: the answer has not changed either.
        const bool still = a->changedAt_ <= evaluatedAt_ && b->changedAt_ <= evaluatedAt_;
        const bool touches = still ? triggers_->wasTouching(a->seq_, b->seq_) : objectsOverlap(*oa, *ob);
        if (touches) touching.push_back({a->seq_, b->seq_, Ref<Collider>(a), Ref<Collider>(b)});
    }
    evaluatedAt_ = changeSerial_;
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::shapesOverlap(const btConvexShape& shape, const btTransform& pose,
                                 const btCollisionObject& other) const {
    const btCollisionShape* otherShape = other.getCollisionShape();
    if (otherShape->isConvex()) {
        const auto* convex = static_cast<const btConvexShape*>(otherShape);
        // Distance works on the shapes' cores; their margins are part of the real surface.
        const btScalar margins = shape.getMargin() + convex->getMargin();
        btGjkEpaSolver2::sResults r;
        if (!btGjkEpaSolver2::Distance(&shape, pose, convex, other.getWorldTransform(), btVector3(1, 0, 0), r))
            return true;
        if (r.distance <= margins) return true;
        // GJK can stop early on a core that is a segment or a point (a capsule, a sphere) and report
        // a capsule poking into a box as 20 cm away. Its distance is always between real points of
        // the two shapes, so a second try from the other side can only come nearer the truth.
        if (!btGjkEpaSolver2::Distance(convex, other.getWorldTransform(), &shape, pose, btVector3(1, 0, 0), r))
            return true;
        return r.distance <= margins;
    }
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(pose);
    TouchCallback cb;
    bt_->world.contactPairTest(&probe, const_cast<btCollisionObject*>(&other), cb);
    return cb.touching;
}

bool PhysicsWorld::objectsOverlap(const btCollisionObject& a, const btCollisionObject& b) const {
    // Broadphase boxes carry slack (placeProxy); the shapes' own boxes apart settles most pairs.
    btVector3 alo, ahi, blo, bhi;
    a.getCollisionShape()->getAabb(a.getWorldTransform(), alo, ahi);
    b.getCollisionShape()->getAabb(b.getWorldTransform(), blo, bhi);
    if (!TestAabbAgainstAabb2(alo, ahi, blo, bhi)) return false;
    // A zone's box holding a walker, or a wall's beside one, is settled without GJK; so is a box,
    // capsule or sphere reaching into a zone's box.
    if (a.getCollisionShape()->isConvex() && b.getCollisionShape()->isConvex()) {
        const bool aIsBox = a.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
        if (aIsBox || b.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const btCollisionObject& boxObject = aIsBox ? a : b;
            const btCollisionObject& other = aIsBox ? b : a;
            const auto& box = *static_cast<const btBoxShape*>(boxObject.getCollisionShape());
            std::optional<bool> settled =
                boxTouchesBounds(box, boxObject.getWorldTransform(), aIsBox ? blo : alo, aIsBox ? bhi : ahi);
            if (!settled)
                settled = shapeTouchesBox(*static_cast<const btConvexShape*>(other.getCollisionShape()),
                                          other.getWorldTransform(), box, boxObject.getWorldTransform());
            if (settled) return *settled;
        }
    }
    if (a.getCollisionShape()->isConvex())
        return shapesOverlap(*static_cast<const btConvexShape*>(a.getCollisionShape()), a.getWorldTransform(), b);
    if (b.getCollisionShape()->isConvex())
        return shapesOverlap(*static_cast<const btConvexShape*>(b.getCollisionShape()), b.getWorldTransform(), a);
    return false;  // two meshes never touch
}

int PhysicsWorld::overlapShape(const btConvexShape& shape, const btTransform& pose, std::uint32_t mask,
                               std::vector<Collider*>& out) const {
    out.clear();
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    candidates_.clear();
    CandidateCollector collector(candidates_);
    bt_->broadphase.aabbTest(lo, hi, collector);
    for (const btCollisionObject* o : candidates_) {
        Collider* c = colliderOf(o);
        if (!c || !(mask & layerBit(c->layer()))) continue;
        if (shapesOverlap(shape, pose, *o)) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) { return x->seq_ < y->seq_; });
    return static_cast<int>(out.size());
}

int PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::uint32_t mask,
                                std::vector<Collider*>& out) const {
    btSphereShape sphere(std::max(radius, 1e-4f));
    return overlapShape(sphere, btTransform(btQuaternion::getIdentity(), toBt(center)), mask, out);
}

int PhysicsWorld::overlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, std::uint32_t mask,
                             std::vector<Collider*>& out) const {
    const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape box(toBt(half));
    box.setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return overlapShape(box, btTransform(toBt(glm::normalize(rotation)), toBt(center)), mask, out);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::uint32_t mask) const {
    std::vector<Collider*> out;
    overlapSphere(center, radius, mask, out);
    return out;
}

std::vector<Collider*> PhysicsWorld::overlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                                std::uint32_t mask) const {
    std::vector<Collider*> out;
    overlapBox(center, halfExtents, rotation, mask, out);
    return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t mask, bool hitTriggers) const {
    const float len = glm::length(direction);
    if (!(len > 1e-6f) || !(maxDistance > 0)) return std::nullopt;
    const float reach = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = toBt(origin), dir = toBt(direction / len), to = from + dir * reach;
    candidates_.clear();
    RayCandidates collect(from, to, candidates_);
    bt_->broadphase.rayTest(from, to, collect);
    RaycastHit best;
    best.distance = reach;
    for (const btCollisionObject* o : candidates_) {
        Collider* c = colliderOf(o);
        if (!c || !(mask & layerBit(c->layer())) || (c->isTrigger && !hitTriggers)) continue;
        float t;
        btVector3 n;
        if (!rayHit(*o, from, dir, best.distance, t, n) || t > best.distance) continue;
        if (t == best.distance && best.collider && best.collider->seq_ < c->seq_) continue;  // ties: older wins
        best.distance = t;
        best.normal = glm::normalize(fromBt(n));
        best.collider = c;
    }
    if (!best.collider) return std::nullopt;
    best.point = origin + fromBt(dir) * best.distance;
    return best;
}

}  // namespace wg
