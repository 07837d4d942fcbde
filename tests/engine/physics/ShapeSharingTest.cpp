/*
 * Checks that colliders with equal dimensions use one Bullet shape object, and that sharing never
 * lets one collider's change reach another. Tests build colliders, run a frame so the world takes
 * up their sizes, then compare shape addresses through shapeOf and probe the real extent with
 * hitsAround. Mesh colliders are the exception: each has a shape of its own.
 */
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

struct ShapeSharing : ::testing::Test {
    Scene scene;
    PhysicsWorld& world() { return scene.system<PhysicsWorld>(); }

    template <class C>
    C* add(const char* name, Vec3 pos, Vec3 scale = Vec3(1)) {
        GameObject* go = scene.createObject(name);
        go->transform().setPosition(pos);
        go->transform().setLocalScale(scale);
        return go->addComponent<C>();
    }
    BoxCollider* box(const char* name, Vec3 pos, Vec3 size, Vec3 scale = Vec3(1)) {
        auto* b = add<BoxCollider>(name, pos, scale);
        b->size = size;
        return b;
    }
    // Finds the Bullet object whose user pointer is this collider. The result is null when the
    // world holds none, and two nulls would compare equal, which is why the tests first assert
    // that a shape is there.
    const btCollisionShape* shapeOf(const Collider* c) {
        const btCollisionObjectArray& objects = world().collisionWorld().getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (objects[i]->getUserPointer() == c) return objects[i]->getCollisionShape();
        return nullptr;
    }
    // Here half is the half edge of a cube around the point, not its full size.
    std::vector<std::string> hitsAround(Vec3 at, float half) {
        std::vector<std::string> out;
        for (Collider* c : world().overlapBox(at, Vec3(half))) out.push_back(c->gameObject()->name());
        return out;
    }
};

TEST_F(ShapeSharing, CollidersAlikeShareOneShapeAndEachStillAnswersForItsOwnSize) {
    BoxCollider* a = box("a", Vec3(0, 0, 0), Vec3(1));
    BoxCollider* b = box("b", Vec3(10, 0, 0), Vec3(1));
    BoxCollider* bigger = box("bigger", Vec3(20, 0, 0), Vec3(2));
    // Same size field as a, but doubled by the transform's scale, so it must not share a's shape.
    BoxCollider* scaled = box("scaled", Vec3(30, 0, 0), Vec3(1), Vec3(2));
    auto* capsule = add<CapsuleCollider>("capsule", Vec3(40, 0, 0));
    auto* capsule2 = add<CapsuleCollider>("capsule2", Vec3(50, 0, 0));
    scene.frame(0.02f);
    ASSERT_NE(shapeOf(a), nullptr);
    EXPECT_EQ(shapeOf(a), shapeOf(b));
    EXPECT_NE(shapeOf(a), shapeOf(bigger));
    EXPECT_NE(shapeOf(a), shapeOf(scaled));
    EXPECT_EQ(shapeOf(capsule), shapeOf(capsule2));
    EXPECT_NE(static_cast<const void*>(shapeOf(a)), static_cast<const void*>(shapeOf(capsule)));

    // Growing one leaves the other as it was: shapes are never changed in place.
    b->size = Vec3(3);
    scene.frame(0.02f);
    EXPECT_NE(shapeOf(a), shapeOf(b));
    // The probe covers z 0.6 to 1.8, past a's face but well into the grown b.
    EXPECT_EQ(hitsAround(Vec3(0, 0, 1.2f), 0.6f), std::vector<std::string>{});      // a's face is at 0.5
    EXPECT_EQ(hitsAround(Vec3(10, 0, 1.2f), 0.6f), std::vector<std::string>{"b"});  // b's at 1.5
    // And shrinking it back finds the shape a still uses.
    b->size = Vec3(1);
    scene.frame(0.02f);
    EXPECT_EQ(shapeOf(a), shapeOf(b));
}

TEST_F(ShapeSharing, AShapeOutlivesNoneOfItsCollidersAndMeshesKeepTheirOwn) {
    BoxCollider* a = box("a", Vec3(0), Vec3(1));
    BoxCollider* b = box("b", Vec3(5, 0, 0), Vec3(1));
    scene.frame(0.02f);
    // Kept only to compare addresses; the pointer is not dereferenced after a is gone.
    const btCollisionShape* shared = shapeOf(a);
    scene.destroy(a->gameObject());
    // Destruction is deferred, so a frame has to pass before a's hold on the shape ends.
    scene.frame(0.02f);
    EXPECT_EQ(shapeOf(b), shared);  // still held by the one left
    EXPECT_EQ(hitsAround(Vec3(5, 0, 0), 0.1f), std::vector<std::string>{"b"});

    auto* m1 = add<MeshCollider>("m1", Vec3(0, -1, 0));
    auto* m2 = add<MeshCollider>("m2", Vec3(0, -3, 0));
    m1->shape = m2->shape = "plane";
    // Equal planes at different heights, so only the rule for meshes can keep their shapes apart.
    m1->size = m2->size = Vec3(4, 0, 4);
    scene.frame(0.02f);
    ASSERT_NE(shapeOf(m1), nullptr);
    EXPECT_NE(shapeOf(m1), shapeOf(m2));
}

}  // namespace
}  // namespace wg
