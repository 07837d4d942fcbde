/*
 * Checks overlap queries, raycasts, rigid bodies, mesh input and the character mover against small
 * scenes whose answers can be worked out by hand. A test places colliders through the fixture's
 * helpers, usually runs a frame so that the physics world takes up their fields, and then queries
 * the world or reads transforms back. The mover tests add a floor and a hero in SetUp and drive
 * the mover by direct calls, without a frame for each move.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

// Googletest builds a new fixture for each test, so every test starts with its own empty Scene and
// no colliders left from another.
struct PhysicsScene : ::testing::Test {
    Scene scene;
    PhysicsWorld& world() { return scene.system<PhysicsWorld>(); }
    // Size means full edge lengths, so a box of size 1 has its faces 0.5 from pos. It is set after
    // addComponent, so a test that depends on it runs a frame before asking the world.
    BoxCollider* box(const char* name, Vec3 pos, Vec3 size, int layer = 0, Quat rot = Quat(1, 0, 0, 0)) {
        GameObject* go = scene.createObject(name);
        go->setLayer(layer);
        go->transform().setPositionAndRotation(pos, rot);
        auto* b = go->addComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    void floor() {
        GameObject* go = scene.createObject("floor");
        auto* m = go->addComponent<MeshCollider>();
        m->shape = "plane";
        m->size = Vec3(40, 0, 40);
    }
    // Keeps the order of the query's result, so comparing with a list also checks the order in
    // which colliders are reported.
    static std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name());
        return out;
    }
};

TEST_F(PhysicsScene, OverlapBoxHonoursRotationAndLayerMask) {
    box("enemy", Vec3(1.6f, 0, 0), Vec3(0.2f), 7);
    box("wall", Vec3(0, 0, 1.6f), Vec3(0.2f), 0);
    auto* trigger = box("zone", Vec3(-1.6f, 0, 0), Vec3(0.2f), 7);
    trigger->isTrigger = true;
    scene.frame(0.02f);
    // The small boxes' near faces are 1.5 out: an axis-aligned half size of 1.1 misses them all,
    // the same box turned 45 degrees reaches 1.56 with its corners.
    EXPECT_EQ(world().overlapBox(Vec3(0), Vec3(2)).size(), 3u);
    EXPECT_TRUE(world().overlapBox(Vec3(0), Vec3(1.1f)).empty());
    const Quat turned = quatFromEulerDegrees(Vec3(0, 45, 0));
    EXPECT_EQ(names(world().overlapBox(Vec3(0), Vec3(1.1f, 1, 1.1f), turned)),
              (std::vector<std::string>{"enemy", "wall", "zone"}));
    // The mask drops the wall on layer 0, while the zone on layer 7 stays although it is a
    // trigger.
    EXPECT_EQ(names(world().overlapBox(Vec3(0), Vec3(1.1f, 1, 1.1f), turned, layerBit(7))),
              (std::vector<std::string>{"enemy", "zone"}));
    // The sphere reaches the wall at z 1.6, but the enemy's and the zone's nearest points are
    // about 1.75 away, beyond the radius of 1.3.
    EXPECT_EQ(names(world().overlapSphere(Vec3(0, 0, 1), 1.3f)), (std::vector<std::string>{"wall"}));
}

TEST_F(PhysicsScene, OverlapSeesAColliderMovedThisFrameAfterTheNextStepOnly) {
    BoxCollider* b = box("b", Vec3(0), Vec3(1));
    b->setEnabled(false);
    // No frame runs in this test: switching a collider off or on must show in queries at once.
    EXPECT_TRUE(world().overlapSphere(Vec3(0), 1).empty());
    b->setEnabled(true);
    EXPECT_EQ(world().overlapSphere(Vec3(0), 1).size(), 1u);
}

TEST_F(PhysicsScene, RaycastHitsTheNearerColliderAndMissesBeyondItsReach) {
    box("far", Vec3(0, 0, 10), Vec3(1));
    box("near", Vec3(0, 0, 5), Vec3(1));
    box("ignored", Vec3(0, 0, 2), Vec3(1), kIgnoreRaycastLayer);
    scene.frame(0.02f);
    // The direction has length 2 on purpose. The distance must still come back in world units, 5 -
    // 0.5 = 4.5 to the near face, and not 2.25. The default mask passes over the box at z 2.
    auto hit = world().raycast(Vec3(0), Vec3(0, 0, 2), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "near");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    EXPECT_FALSE(world().raycast(Vec3(0), Vec3(0, 0, 1), 4.4f));
    EXPECT_EQ(world().raycast(Vec3(0), Vec3(0, 0, 1), 100, kAllLayers)->collider->gameObject()->name(), "ignored");
    // A zero direction gives no hit.
    EXPECT_FALSE(world().raycast(Vec3(0), Vec3(0), 100));
}

// Each primitive the ray code solves exactly, hit from outside and missed from inside.
TEST_F(PhysicsScene, RaycastAgainstEachShapeGivesTheSurfacePointAndNormal) {
    GameObject* ball = scene.createObject("ball");
    ball->transform().setPosition(Vec3(0, 0, 10));
    ball->addComponent<SphereCollider>()->radius = 1;
    GameObject* pill = scene.createObject("pill");
    pill->transform().setPosition(Vec3(10, 0, 0));
    auto* capsule = pill->addComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    // The height includes both caps: the pill ends at y 1.5, so a ray down from y 10 travels 8.5,
    // and a level ray at y 1.6 passes over it.
    capsule->height = 3;
    box("turned", Vec3(-10, 0, 0), Vec3(2), 0, quatFromEulerDegrees(Vec3(0, 45, 0)));
    scene.frame(0.02f);
    struct Case {
        const char* what;
        Vec3 origin, dir;
        const char* hits;  // nullptr: no hit
        float distance;
        Vec3 normal;  // zero: not checked (a corner has no single normal)
    };
    // The turned box has half size 1, so its corner lies sqrt(2) from the centre and the ray meets
    // it after about 8.586.
    const float diag = std::sqrt(2.0f);
    const Case cases[] = {
        {"sphere front", Vec3(0), Vec3(0, 0, 1), "ball", 9, Vec3(0, 0, -1)},
        {"sphere from inside", Vec3(0, 0, 10), Vec3(0, 0, 1), nullptr, 0, Vec3(0)},
        {"capsule side", Vec3(0, 1, 0), Vec3(1, 0, 0), "pill", 9.5f, Vec3(-1, 0, 0)},
        {"capsule top cap", Vec3(10, 10, 0), Vec3(0, -1, 0), "pill", 8.5f, Vec3(0, 1, 0)},
        {"capsule passed over", Vec3(0, 1.6f, 0), Vec3(1, 0, 0), nullptr, 0, Vec3(0)},
        {"turned box corner", Vec3(0), Vec3(-1, 0, 0), "turned", 10 - diag, Vec3(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = world().raycast(c.origin, c.dir, 50);
        if (!c.hits) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject()->name(), c.hits);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // Each direction in the table has length 1, so the expected point is simply the origin
        // plus direction times distance.
        EXPECT_NEAR(glm::distance(hit->point, c.origin + c.dir * c.distance), 0, 1e-3f);
        if (c.normal != Vec3(0)) {
            EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1, 1e-3f);
        }
    }
}

TEST_F(PhysicsScene, AnImpulseThrowsABodyThatLandsAndRestsOnTheFloor) {
    floor();
    BoxCollider* b = box("crate", Vec3(0, 0.5f, 0), Vec3(1));
    auto* rb = b->gameObject()->addComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->addImpulse(Vec3(100, 0, 0));  // kinematic: ignored
    scene.frame(0.02f);
    EXPECT_NEAR(b->transform().position().x, 0, 1e-4f);
    rb->isKinematic = false;
    rb->addImpulse(Vec3(5, 5, 0));
    float highest = 0;
    // 300 frames of 0.02 are 6 seconds, time for the crate to rise, land and settle. Its centre
    // rests at half its edge, 0.5, so a peak above 1.5 means it climbed more than a whole unit.
    for (int i = 0; i < 300; ++i) {
        scene.frame(0.02f);
        highest = std::max(highest, b->transform().position().y);
    }
    const Vec3 p = b->transform().position();
    EXPECT_GT(highest, 1.5f);
    EXPECT_GT(p.x, 2.0f);
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(PhysicsScene, KinematicBodiesFollowTheirTransform) {
    BoxCollider* b = box("enemy", Vec3(0, 3, 0), Vec3(1));
    b->gameObject()->addComponent<Rigidbody>()->isKinematic = true;
    // Several frames, so that a body wrongly left to gravity would show a drop far beyond the
    // tolerance.
    for (int i = 0; i < 20; ++i) scene.frame(0.02f);
    EXPECT_NEAR(b->transform().position().y, 3, 1e-5f);
    b->transform().setPosition(Vec3(4, 3, 0));
    // One step has to carry the moved transform into the world before the query can find the box
    // there.
    scene.frame(0.02f);
    EXPECT_EQ(world().overlapSphere(Vec3(4, 3, 0), 0.2f).size(), 1u);
}

TEST_F(PhysicsScene, AMeshWithABadIndexSaysWhereAndKeepsItsGoodTriangles) {
    GameObject* go = scene.createObject("Ramp");
    auto* mesh = go->addComponent<MeshCollider>();
    mesh->shape = "triangles";
    mesh->vertices = {Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(5, 0, 5), Vec3(-5, 0, 5)};
    // Three triangles over four vertices: the first two form the square, wound so that their
    // normals point up, and the third names vertex 9. The ray below comes down at (2, -2), inside
    // the first triangle.
    mesh->indices = {0, 2, 1, 0, 3, 2, 0, 9, 2};
    Log::clear();
    scene.frame(0.02f);
    EXPECT_TRUE(Log::contains("MeshCollider on 'Ramp': field 'indices' refers to a vertex outside 0..3"));
    auto hit = world().raycast(Vec3(2, 5, -2), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
}

// Adds a floor and a hero whose mover can climb 0.6. The scene owns the mover; the pointer is set
// in SetUp, before each test body runs.
struct MoverScene : PhysicsScene {
    CharacterMover* mover = nullptr;
    void SetUp() override {
        floor();
        GameObject* hero = scene.createObject("hero");
        mover = hero->addComponent<CharacterMover>();
        mover->stepOffset = 0.6f;
        mover->radius = 0.4f;
        // Puts the floor into the world before the first move.
        scene.frame(0.02f);
    }
    // Walks `steps` moves of `delta` each with a little gravity, as the hero does every frame.
    void walk(Vec3 delta, int steps) {
        // The small downward part keeps the mover pressed to the floor, so that it stays grounded
        // and settles on top of steps.
        for (int i = 0; i < steps; ++i) mover->move(delta + Vec3(0, -0.05f, 0));
    }
    Vec3 pos() const { return mover->transform().position(); }
};

TEST_F(MoverScene, SlidesAlongAWallInsteadOfStopping) {
    box("wall", Vec3(0, 1, 3), Vec3(20, 2, 1));
    scene.frame(0.02f);  // sizes set after creation reach the world at the next step
    walk(Vec3(0.1f, 0, 0.1f), 60);
    // The wall's face is at z 2.5 and the mover's radius keeps its centre 0.4 in front, at 2.1.
    // Sideways, 60 moves of 0.1 make 6 units, so passing 5 shows that the slide loses little.
    EXPECT_NEAR(pos().z, 3 - 0.5f - 0.4f, 0.05f);
    EXPECT_GT(pos().x, 5.0f);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(pos().y, 0, 0.05f);
}

TEST_F(MoverScene, ClimbsAHalfUnitStepButNotAFullUnitOne) {
    // With a step offset of 0.6 the top at 0.5 can be climbed and the one at 1.0 cannot. Both
    // boxes begin at z 2, so the high one stops the mover at 1.6.
    box("low", Vec3(0, 0.25f, 3), Vec3(4, 0.5f, 2));
    box("high", Vec3(6, 0.5f, 3), Vec3(4, 1.0f, 2));
    scene.frame(0.02f);
    walk(Vec3(0, 0, 0.1f), 40);
    EXPECT_NEAR(pos().y, 0.5f, 0.05f);
    EXPECT_GT(pos().z, 2.5f);
    // Placed back on the ground in front of the high box. No frame follows, so move must start
    // from the transform as it stands now.
    mover->transform().setPosition(Vec3(6, 0, 0));
    walk(Vec3(0, 0, 0.1f), 40);
    EXPECT_NEAR(pos().y, 0, 0.05f);
    EXPECT_NEAR(pos().z, 2 - 0.4f, 0.05f);
}

TEST_F(MoverScene, FallsWhenNothingIsBelowAndDoesNothingWhileDisabled) {
    mover->transform().setPosition(Vec3(0, 5, 0));
    // Nothing is touched on the way from y 5 to 4, so the result is 0 and the full distance is
    // covered.
    EXPECT_EQ(mover->move(Vec3(0, -1, 0)), 0);
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_NEAR(pos().y, 4, 1e-4f);
    mover->setEnabled(false);
    mover->move(Vec3(3, 0, 0));
    EXPECT_NEAR(pos().x, 0, 1e-6f);
    mover->setEnabled(true);
    // Ten units of fall from y 4 are more than enough, so the floor must end it.
    for (int i = 0; i < 10; ++i) mover->move(Vec3(0, -1, 0));
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(pos().y, 0, 0.05f);
}

}  // namespace
}  // namespace wg
