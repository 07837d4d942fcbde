/*
 * Checks how objects are placed, linked and found in a scene, and how templates become objects.
 * The hierarchy tests change transforms through a chain of parents and compare world and local
 * values with results worked out by hand. The template tests fill in descriptions in memory, build
 * them through the scene or an ObjectBuilder, and then read the components that came out. Two
 * small component types serve as probes: one holds references that must resolve to the right copy,
 * the other counts how often it is woken.
 */
#include <gtest/gtest.h>

#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/Scene.h"

namespace wg {

// Has one plain value, one reference to an object and one to a component, so a template can set
// each kind of field. The two references can be given the same path and must still end at
// different things.
class Marker : public Component {
public:
    int value = 0;
    Ref<GameObject> other;
    Ref<Marker> peer;
};
// Registration gives the fields the names by which the template tests look them up and the error
// text reports them.
WG_REGISTER(Marker) { type.field("value", &Marker::value).field("other", &Marker::other).field("peer", &Marker::peer); }

class Woken : public Component {
public:
    // A count and not a flag, so that waking twice would be noticed.
    int awakes = 0;
    void awake() override { ++awakes; }
};
WG_REGISTER(Woken) {}

namespace {

// Rotations go through floating-point arithmetic and leave small errors, so positions are compared
// within 0.0001 on each axis and not for equality.
void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Hierarchy, WorldAndLocalPlacement) {
    Scene scene;
    GameObject* parent = scene.createObject("parent");
    GameObject* child = scene.createObject("child", parent);
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale(Vec3(2));
    child->transform().setLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z onto +X; scale 2 doubles the offset.
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});
    child->transform().setPosition({10, 5, 0});
    // The child is 5 above its parent. A yaw leaves the height alone and the parent's scale of 2
    // halves it, which gives 2.5.
    expectNear(child->transform().localPosition(), {0, 2.5f, 0});
    // The way back: (12, 0, 0) is 2 along +X from the parent, undoing the yaw turns that onto +Z,
    // and undoing the scale leaves 1.
    expectNear(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

// World values are worked out when read: whatever order the chain is changed and read in, a leaf
// follows every change above it, and its version moves on exactly when its world did.
TEST(Hierarchy, ALeafFollowsEveryChangeAboveItWhateverIsReadInBetween) {
    Scene scene;
    GameObject* root = scene.createObject("root");
    GameObject* mid = scene.createObject("mid", root);
    GameObject* leaf = scene.createObject("leaf", mid);
    GameObject* other = scene.createObject("other");
    mid->transform().setLocalPosition({0, 1, 0});
    leaf->transform().setLocalPosition({0, 0, 1});
    expectNear(leaf->transform().position(), {0, 1, 1});
    // Taken after a read, so the world values are up to date and the version has no pending change
    // to count.
    const unsigned v0 = leaf->transform().version();
    EXPECT_EQ(leaf->transform().version(), v0) << "nothing moved: the version stays";
    other->transform().setPosition({5, 0, 0});
    EXPECT_EQ(leaf->transform().version(), v0) << "another tree moved: still the same";

    // The root moves and is read (refreshed) before the leaf is asked again.
    root->transform().setPosition({10, 0, 0});
    // This read brings the root up to date. If that also cleared the only sign that something had
    // changed, the leaf would go on showing its old place.
    expectNear(root->transform().position(), {10, 0, 0});
    expectNear(leaf->transform().position(), {10, 1, 1});
    const unsigned v1 = leaf->transform().version();
    EXPECT_NE(v1, v0);

    // Two levels change; only the middle is read in between.
    root->transform().setEulerAngles({0, 90, 0});
    mid->transform().setLocalScale(Vec3(2));
    // The yaw does not move mid, as its offset is straight up, and its own scale does not change
    // its own position.
    expectNear(mid->transform().position(), {10, 1, 0});
    // The leaf's offset (0, 0, 1) is doubled by mid's scale and turned onto +X by the root's yaw,
    // giving (2, 0, 0) from mid at (10, 1, 0).
    expectNear(leaf->transform().position(), {12, 1, 0});
    EXPECT_NE(leaf->transform().version(), v1);

    // Reparented without keeping its world, the leaf stands under its new parent at once.
    leaf->transform().setParent(&other->transform(), false);
    expectNear(leaf->transform().position(), {5, 0, 1});
    other->transform().setPosition({-5, 0, 0});
    expectNear(leaf->transform().position(), {-5, 0, 1});
    // The leaf has left this tree, so moving its former root must no longer reach it.
    root->transform().setPosition({0, 0, 0});
    expectNear(leaf->transform().position(), {-5, 0, 1});
}

TEST(Hierarchy, ReparentKeepsWorldOrLocalAsAsked) {
    Scene scene;
    GameObject* a = scene.createObject("a");
    GameObject* b = scene.createObject("b");
    GameObject* item = scene.createObject("item");
    a->transform().setPosition({5, 0, 0});
    item->transform().setPosition({1, 1, 1});

    // With true the world position is kept and the local one is worked out anew: 1 - 5 = -4 on X.
    item->transform().setParent(&a->transform(), true);
    expectNear(item->transform().position(), {1, 1, 1});
    expectNear(item->transform().localPosition(), {-4, 1, 1});

    // With false the local position is kept. The new parent is at the origin, so the same numbers
    // now also hold in the world.
    item->transform().setParent(&b->transform(), false);
    expectNear(item->transform().localPosition(), {-4, 1, 1});
    expectNear(item->transform().position(), {-4, 1, 1});
    EXPECT_EQ(scene.find("b/item"), item);
    // The item is under b and no longer counts as a root, which leaves a and b.
    EXPECT_EQ(scene.roots().size(), 2u);

    // A parent cannot become its own descendant's child.
    b->transform().setParent(&item->transform());
    // The call is refused and b stays a root. Accepting it would close a loop, and a walk up the
    // parents would not end.
    EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST(Hierarchy, LookAtAndEulerRoundTrip) {
    Scene scene;
    GameObject* o = scene.createObject("o");
    o->transform().setPosition({0, 0, 0});
    o->transform().lookAt({3, 0, 3});
    expectNear(o->transform().forward(), glm::normalize(Vec3(1, 0, 1)));
    // The target is as far along X as along Z, so the yaw is 45 degrees.
    EXPECT_NEAR(o->transform().eulerAngles().y, 45, 1e-3f);
    // At a pitch of 90 degrees yaw and roll turn about the same axis, so many pairs describe this
    // rotation. The test expects the one with no roll.
    o->transform().setEulerAngles({90, 30, 0});
    expectNear(o->transform().eulerAngles(), {90, 30, 0});
    // The yaw must come back as 200 and not as -160, which is the same direction.
    o->transform().setEulerAngles({20, 200, 10});
    expectNear(o->transform().eulerAngles(), {20, 200, 10});
}

TEST(Hierarchy, FindByTagAndComponentLookups) {
    Scene scene;
    GameObject* a = scene.createObject("a");
    GameObject* b = scene.createObject("b");
    GameObject* hidden = scene.createObject("hidden");
    GameObject* child = scene.createObject("child", a);
    a->setTag("Enemy");
    b->setTag("Enemy");
    hidden->setTag("Enemy");
    hidden->setActive(false);
    EXPECT_EQ(scene.findWithTag("Enemy"), a);
    // The inactive object has the tag but is left out, and the rest come in the order they were
    // created.
    EXPECT_EQ(scene.findAllWithTag("Enemy"), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(scene.findWithTag("Player"), nullptr);

    auto* m = child->addComponent<Marker>();
    EXPECT_EQ(a->getComponentInChildren<Marker>(), m);
    EXPECT_EQ(child->getComponentInParent<Marker>(), m);
    EXPECT_EQ(a->getComponent<Marker>(), nullptr);
    auto* top = a->addComponent<Marker>();
    // The search upwards begins at the object itself, so the child's own Marker is found before
    // the one on its parent.
    EXPECT_EQ(child->getComponentInParent<Marker>(), m);
    EXPECT_EQ(a->getComponentsInChildren<Marker>(), (std::vector<Marker*>{top, m}));
    child->setActive(false);
    // An inactive child is skipped by default; passing true includes it.
    EXPECT_EQ(a->getComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(a->getComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(scene.findObjectOfType<Marker>(), top);
    EXPECT_EQ(child->layer(), 0);
    child->setLayer(40);
    // A layer above 31 is brought down to 31.
    EXPECT_EQ(child->layer(), 31);
}

TEST(Templates, InstancesAreIndependentAndResolveTheirOwnPaths) {
    Scene scene;
    auto tpl = std::make_shared<Template>();
    tpl->name = "Pair";
    tpl->root.name = "Root";
    tpl->root.tag = "Enemy";
    ObjectDesc arm;
    arm.name = "Arm";
    arm.position = {1, 0, 0};
    ComponentDesc armMarker{&TypeRegistry::of<Marker>(), true, {}};
    armMarker.fields.push_back({TypeRegistry::of<Marker>().field("value"), Value(3)});
    arm.components.push_back(armMarker);
    tpl->root.children.push_back(arm);
    ComponentDesc rootMarker{&TypeRegistry::of<Marker>(), true, {}};
    // The path is looked up from within the instance. Both fields name "Arm", but the type of the
    // field decides the result: the object itself for "other", and its Marker for "peer".
    rootMarker.fields.push_back({TypeRegistry::of<Marker>().field("other"), Value(PathRefValue{"Arm", ""})});
    rootMarker.fields.push_back({TypeRegistry::of<Marker>().field("peer"), Value(PathRefValue{"Arm", ""})});
    tpl->root.components.push_back(rootMarker);

    // Both instances come from the same template, so a path resolved once and kept in the template
    // would make the second point into the first. The quaternion is given with w first and means
    // no rotation.
    GameObject* one = scene.instantiate(tpl.get(), {10, 0, 0}, Quat(1, 0, 0, 0));
    GameObject* two = scene.instantiate(tpl.get(), {-10, 0, 0}, quatFromEulerDegrees({0, 180, 0}));
    ASSERT_NE(one, two);
    auto* m1 = one->getComponent<Marker>();
    auto* m2 = two->getComponent<Marker>();
    EXPECT_EQ(m1->other.get(), one->transform().find("Arm") ? &one->transform().find("Arm")->gameObject() : nullptr);
    EXPECT_NE(m1->other.get(), m2->other.get());
    EXPECT_EQ(m1->peer->value, 3);
    // Changes one instance's arm. The other must still read the 3 that the template gave it.
    m1->peer->value = 9;
    EXPECT_EQ(m2->peer->value, 3);
    expectNear(m1->other->transform().position(), {11, 0, 0});
    // The half turn takes the arm's offset from (1, 0, 0) to (-1, 0, 0), so it stands at -10 - 1 =
    // -11.
    expectNear(m2->other->transform().position(), {-11, 0, 0});
    EXPECT_EQ(one->tag(), "Enemy");

    // A nested instance of the template with overrides and a field override on its root component.
    auto outer = std::make_shared<Template>();
    outer->root.name = "Squad";
    ObjectDesc inst;
    inst.nested = tpl;
    inst.name = "Leader";
    // The name replaces the nested template's own only because this mark is set along with it.
    inst.overrides.name = true;
    ComponentDesc over{&TypeRegistry::of<Marker>(), true, {}};
    over.fields.push_back({TypeRegistry::of<Marker>().field("value"), Value(42)});
    // The nested root already has a Marker, so this one changes its value and does not add a
    // second component. The fields it does not mention, such as "other", keep what the nested
    // template set.
    inst.components.push_back(over);
    outer->root.children.push_back(inst);
    GameObject* squad = scene.instantiate(outer.get());
    GameObject* leader = &squad->transform().find("Leader")->gameObject();
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->getComponents<Marker>().size(), 1u);
    EXPECT_EQ(leader->getComponent<Marker>()->value, 42);
    EXPECT_EQ(leader->getComponent<Marker>()->other->name(), "Arm");
}

TEST(Templates, AnInstanceBuiltInactiveWakesItsWholeTreeWhenActivated) {
    Scene scene;
    auto inner = std::make_shared<Template>();
    inner->root.name = "Door";
    ObjectDesc leaf;
    leaf.name = "Leaf";
    ObjectDesc hinge;
    hinge.name = "Hinge";
    hinge.components.push_back({&TypeRegistry::of<Woken>(), true, {}});
    leaf.children.push_back(hinge);
    inner->root.children.push_back(leaf);
    Template outer;
    outer.root.name = "Wall";
    ObjectDesc inst;
    inst.nested = inner;
    inst.active = false;
    // As with the name, the mark makes the inactive state count in place of the template's own.
    inst.overrides.active = true;
    outer.root.children.push_back(inst);

    GameObject* wall = scene.instantiate(&outer);
    GameObject* door = &wall->transform().find("Door")->gameObject();
    GameObject* hingeObject = &wall->transform().find("Door/Leaf/Hinge")->gameObject();
    // Nothing set the hinge itself inactive. It is off because Door, two levels above it, is.
    EXPECT_FALSE(hingeObject->activeInHierarchy());
    EXPECT_EQ(hingeObject->getComponent<Woken>()->awakes, 0);
    door->setActive(true);
    EXPECT_TRUE(hingeObject->activeInHierarchy());
    // Activating Door must reach components further down, and wake each one once.
    EXPECT_EQ(hingeObject->getComponent<Woken>()->awakes, 1);
}

TEST(Templates, DanglingPathIsReportedAndTheRestBuilds) {
    Scene scene;
    Template tpl;
    tpl.root.name = "Root";
    ComponentDesc cd{&TypeRegistry::of<Marker>(), true, {}};
    // The broken reference comes first and a good field after it, so the test can see that the
    // failure does not stop the fields that follow.
    cd.fields.push_back({TypeRegistry::of<Marker>().field("other"), Value(PathRefValue{"Missing", ""})});
    cd.fields.push_back({TypeRegistry::of<Marker>().field("value"), Value(5)});
    tpl.root.components.push_back(cd);
    // The builder is used directly because finish() hands back the problems as a list that can be
    // checked.
    ObjectBuilder builder(scene);
    GameObject* root = builder.buildTemplate(tpl, nullptr);
    auto problems = builder.finish();
    ASSERT_EQ(problems.size(), 1u);
    // The message names the object, the component and the field, as well as the path that was not
    // found.
    EXPECT_NE(problems[0].find("Root: Marker.other"), std::string::npos);
    EXPECT_NE(problems[0].find("Missing"), std::string::npos);
    EXPECT_EQ(root->getComponent<Marker>()->value, 5);
}

}  // namespace
}  // namespace wg
