/*
 * Checks the reflection layer that reads and writes component fields and calls methods by text
 * name. Reflected carries the members under test, and WG_REGISTER ties each to its name. The tests
 * find its TypeInfo in TypeRegistry, pass Values through set, get and callMethod, and then look at
 * the real members. Setting and calling both report failure as a non-empty message and success as
 * an empty one.
 */
#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace wg {

// The gap at 1 makes the stored number differ from the position in the list: Angry is the second
// entry but has to be set and read as 2.
enum class Mood { Calm = 0, Angry = 2 };

// The smallest asset type that can fill an AssetRef field.
struct TestSprite : Asset {
    static constexpr const char* kAssetKind = "sprite";
};

// Test component with scalar, vector, enum, list and reference fields, plus methods that cover the
// different parameter kinds. Each method leaves a visible mark on a field or on log, so a test can
// tell whether it ran and with what.
class Reflected : public Component {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec2 v2{0};
    Vec3 v3{0};
    Vec4 v4{0};
    Color tint;
    Quat rot{1, 0, 0, 0};
    Mood mood = Mood::Calm;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> names;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so
    // list handling that works for the other vectors does not carry over to it unchanged.
    std::vector<bool> flags;
    Ref<GameObject> target;
    Ref<Reflected> peer;
    std::vector<Ref<GameObject>> targets;
    TemplateRef pref;
    AssetRef<TestSprite> icon;

    // Method calls record what they were given.
    std::string log;
    void Reset() { log += "Reset;"; }
    void Add(int n) { count += n; }
    void Scale(float f) { speed *= f; }
    void Toggle(bool b) { flag = b; }
    void Say(const std::string& s) { log += s; }
    void Move(Vec3 v) { v3 += v; }
    void Paint(Color c) { tint = c; }
    // Takes a raw pointer but stores it in a Ref, so the field reads as null once the object is
    // gone.
    void Aim(GameObject* o) { target = o; }
    void Pair(Reflected* r) { peer = r; }
    // Appends the number and then the text, so 3 and "x" add "3x".
    void Both(int n, const std::string& s) { log += std::to_string(n) + s; }
};

// These strings are the keys the tests look up, so renaming one here breaks the lookups that use
// it. Parameter kinds come from the member function pointers and are not spelled out.
WG_REGISTER(Reflected) {
    type.field("count", &Reflected::count)
        .field("speed", &Reflected::speed)
        .field("flag", &Reflected::flag)
        .field("label", &Reflected::label)
        .field("v2", &Reflected::v2)
        .field("v3", &Reflected::v3)
        .field("v4", &Reflected::v4)
        .field("tint", &Reflected::tint)
        .field("rot", &Reflected::rot)
        .field("mood", &Reflected::mood)
        .field("ints", &Reflected::ints)
        .field("floats", &Reflected::floats)
        .field("names", &Reflected::names)
        .field("flags", &Reflected::flags)
        .field("target", &Reflected::target)
        .field("peer", &Reflected::peer)
        .field("targets", &Reflected::targets)
        .field("pref", &Reflected::pref)
        .field("icon", &Reflected::icon)
        .method("Reset", &Reflected::Reset)
        .method("Add", &Reflected::Add)
        .method("Scale", &Reflected::Scale)
        .method("Toggle", &Reflected::Toggle)
        .method("Say", &Reflected::Say)
        .method("Move", &Reflected::Move)
        .method("Paint", &Reflected::Paint)
        .method("Aim", &Reflected::Aim)
        .method("Pair", &Reflected::Pair)
        .method("Both", &Reflected::Both);
}

namespace {

// Holds one live Reflected on an object in a scene. The members are initialized in the order they
// are declared, and each of go and r uses the one before it, so that order must stay.
class ReflectionTest : public ::testing::Test {
protected:
    Scene scene;
    GameObject* go = scene.createObject("holder");
    Reflected* r = go->addComponent<Reflected>();
    const TypeInfo* info = TypeRegistry::find("Reflected");

    // Returns the error text, empty on success. An unknown field name gives a null field, so this
    // helper and get may only be used with registered names.
    std::string set(const char* field, Value v) { return info->field(field)->set(r, v); }
    Value get(const char* field) { return info->field(field)->get(r); }
};

TEST_F(ReflectionTest, RegisteredByNameWithFactory) {
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(&r->type(), info);
    EXPECT_EQ(info->name, "Reflected");
    // Adds a second component from the TypeInfo alone, with no C++ type at the call. The cast
    // below proves that the factory built the right class.
    Component* made = go->addComponent(*info);
    EXPECT_NE(dynamic_cast<Reflected*>(made), nullptr);
    EXPECT_EQ(TypeRegistry::find("NoSuchType"), nullptr);
}

TEST_F(ReflectionTest, SetAndGetEveryFieldKind) {
    // The shared pointers stay in scope for the whole test so that the raw pointers compared at
    // the end remain valid.
    auto tpl = std::make_shared<Template>();
    auto sprite = std::make_shared<TestSprite>();
    GameObject* other = scene.createObject("other");
    auto* otherR = other->addComponent<Reflected>();

    // The enum goes in as its number and object references go in as handles. Lists are ValueLists
    // whose elements follow the same rules as single values.
    const std::pair<const char*, Value> cases[] = {
        {"count", 7},
        {"speed", 2.5f},
        {"flag", true},
        {"label", std::string("hi")},
        {"v2", Vec2(1, 2)},
        {"v3", Vec3(1, 2, 3)},
        {"v4", Vec4(1, 2, 3, 4)},
        {"tint", Color{0.5f, 0.25f, 1, 1}},
        {"rot", Quat(0, 0, 1, 0)},
        {"mood", 2},
        {"ints", ValueList{1, 2, 3}},
        {"floats", ValueList{0.5f, 1.5f}},
        {"names", ValueList{std::string("a"), std::string("b")}},
        {"flags", ValueList{true, false, true}},
        {"target", ObjectRefValue{other->handle()}},
        {"peer", ObjectRefValue{otherR->handle()}},
        {"targets", ValueList{ObjectRefValue{other->handle()}, ObjectRefValue{go->handle()}}},
        {"pref", TemplateRefValue{tpl}},
        {"icon", AssetRefValue{sprite}},
    };
    for (const auto& [field, value] : cases) {
        // Comparing descriptions lets one loop serve every kind of value. The checks after the
        // loop look at the C++ members themselves, which the text alone does not prove.
        ASSERT_EQ(set(field, value), "") << field;
        EXPECT_EQ(get(field).describe(), value.describe()) << field;
    }
    EXPECT_EQ(r->mood, Mood::Angry);
    EXPECT_EQ(r->target.get(), other);
    EXPECT_EQ(r->peer.get(), otherR);
    EXPECT_EQ(r->targets.size(), 2u);
    EXPECT_EQ(r->pref.get(), tpl.get());
    EXPECT_EQ(r->icon.get(), sprite.get());
    EXPECT_EQ(r->flags, (std::vector<bool>{true, false, true}));
}

TEST_F(ReflectionTest, NumbersConvertOnlyWithoutLoss) {
    EXPECT_EQ(set("speed", 3), "");
    EXPECT_EQ(r->speed, 3.0f);
    // 4.0f is a whole number and becomes 4, but 4.5f would lose its fraction and is refused.
    EXPECT_EQ(set("count", 4.0f), "");
    EXPECT_EQ(r->count, 4);
    EXPECT_NE(set("count", 4.5f), "");
    EXPECT_EQ(r->count, 4);  // a refused value leaves the field alone
}

TEST_F(ReflectionTest, WrongKindsAreRefused) {
    // Conversion between int and float does not extend to bool: 1 is not taken as true.
    EXPECT_NE(set("flag", 1), "");
    EXPECT_NE(set("label", 3), "");
    EXPECT_NE(set("v3", Vec2(1, 2)), "");
    // The first element fits, yet one bad element is enough to fail the whole list.
    EXPECT_NE(set("ints", ValueList{1, std::string("x")}), "");
    // A reference to an object of the wrong class does not fit a component reference.
    EXPECT_NE(set("peer", ObjectRefValue{go->handle()}), "");
    EXPECT_EQ(info->field("nope"), nullptr);
    EXPECT_EQ(info->method("Nope"), nullptr);
    EXPECT_NE(r->callMethod("Nope"), "");
}

TEST_F(ReflectionTest, DeadReferencesReadAsNull) {
    GameObject* other = scene.createObject("other");
    ASSERT_EQ(set("target", ObjectRefValue{other->handle()}), "");
    scene.destroy(other);
    // The frame lets the destruction finish before the reference is read again.
    scene.frame(0.016f);
    EXPECT_EQ(get("target").describe(), "null");
    EXPECT_EQ(r->target.get(), nullptr);
}

TEST_F(ReflectionTest, MethodsByNameWithEachArgumentKind) {
    GameObject* other = scene.createObject("other");
    auto* otherR = other->addComponent<Reflected>();
    // Starting from 2, the two Scale calls give 2 * 1.5 = 3 and then 3 * 2 = 6, the value checked
    // below.
    r->speed = 2;
    EXPECT_EQ(r->callMethod("Reset"), "");
    EXPECT_EQ(r->callMethod("Add", {5}), "");
    EXPECT_EQ(r->callMethod("Scale", {1.5f}), "");
    EXPECT_EQ(r->callMethod("Scale", {2}), "");  // an int argument for a float parameter
    EXPECT_EQ(r->callMethod("Toggle", {true}), "");
    EXPECT_EQ(r->callMethod("Say", {std::string("hello;")}), "");
    EXPECT_EQ(r->callMethod("Move", {Vec3(1, 0, 0)}), "");
    EXPECT_EQ(r->callMethod("Paint", {Color{0, 1, 0, 1}}), "");
    EXPECT_EQ(r->callMethod("Aim", {ObjectRefValue{other->handle()}}), "");
    EXPECT_EQ(r->callMethod("Pair", {ObjectRefValue{otherR->handle()}}), "");
    EXPECT_EQ(r->callMethod("Both", {3, std::string("x")}), "");
    EXPECT_EQ(r->count, 5);
    EXPECT_FLOAT_EQ(r->speed, 6);
    EXPECT_TRUE(r->flag);
    // Only Reset, Say and Both write to log, so this text also proves that they ran in the order
    // they were called.
    EXPECT_EQ(r->log, "Reset;hello;3x");
    EXPECT_EQ(r->v3, Vec3(1, 0, 0));
    EXPECT_EQ(r->tint, (Color{0, 1, 0, 1}));
    EXPECT_EQ(r->target.get(), other);
    EXPECT_EQ(r->peer.get(), otherR);

    // The second parameter is declared as const std::string&, and its kind is still plain String.
    const MethodInfo* both = info->method("Both");
    ASSERT_EQ(both->params.size(), 2u);
    EXPECT_EQ(both->params[0].kind, FieldKind::Int);
    EXPECT_EQ(both->params[1].kind, FieldKind::String);
}

TEST_F(ReflectionTest, BadMethodArgumentsAreErrorsAndDoNotCall) {
    EXPECT_NE(r->callMethod("Add"), "");                         // too few
    EXPECT_NE(r->callMethod("Reset", {1}), "");                  // too many
    EXPECT_NE(r->callMethod("Add", {std::string("x")}), "");     // wrong kind
    // The first argument is good, so this shows that a later bad one also stops the call. The
    // empty log below confirms that Both never ran with half of its arguments.
    EXPECT_NE(r->callMethod("Both", {1, 2}), "");                // second one wrong
    EXPECT_EQ(r->count, 0);
    EXPECT_EQ(r->log, "");
}

}  // namespace
}  // namespace wg
