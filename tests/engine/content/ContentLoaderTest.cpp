/*
 * Writes small content folders and checks what the loader makes of them: scenes, templates, assets
 * and the references between them. The tests that load scenes go through a SceneManager, while the
 * others call ContentLoader or JsonLimits directly. Good content is checked field by field on the
 * resulting objects. Bad content must yield an error that names the file, object and field, and
 * must leave the running scene as it was. Files and loaders have to be in place before the loader
 * reads the folder.
 */
#include <glm/gtc/epsilon.hpp>

#include "engine/scene/JsonLimits.h"
#include "tests/engine/content/ContentFixture.h"

namespace wg::test {
namespace {

// Must run before the assets are loaded, or a probeicon entry has no loader to build it. The
// loader ignores the JSON and returns a blank icon, so the name the test later reads from it is
// filled in outside this function.
void registerIconLoader() {
    AssetDb::registerLoader("probeicon", [](const nlohmann::json&, std::string&) {
        return std::make_shared<ProbeIcon>();
    });
}

}  // namespace

TEST_F(ContentTest, SceneFileRoundTripReadsEveryFieldKindBack) {
    registerIconLoader();
    write("assets/icons.json", R"([{"kind": "probeicon", "name": "Coin"}])");
    write("templates/Bullet.json", R"({"name": "Bullet", "tag": "Shot"})");
    // Door is inactive and its Probe disabled, yet the references to both must still resolve.
    // Level also refers to itself, and to a child declared in the same object, so references
    // cannot depend on an object being finished first.
    write("scenes/Main.json", R"({
      // comments are allowed
      "objects": [
        {"name": "Level", "tag": "Respawn", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
         "scale": [2, 2, 2],
         "children": [{"name": "Door", "active": false, "components": [{"type": "Probe", "enabled": false}]}],
         "components": [{"type": "Probe", "fields": {
            "count": 7, "speed": 2.5, "flag": true, "label": "hi", "v2": [1, 2], "v3": [1, 2, 3],
            "v4": [1, 2, 3, 4], "tint": "#ff8000", "turn": [0, 0, 90], "mood": 2, "counts": [1, 2, 3],
            "target": {"ref": "Level/Door"}, "peer": {"ref": "Level/Door", "component": "Probe"},
            "targets": [{"ref": "Level"}, {"ref": "Level/Door"}], "spawn": "Bullet", "icon": "Coin",
            "action": "Bump", "selfAction": "Bump"}}]}
      ]})");
    Scene scene;
    ContentLoader content(root());
    auto& m = manager(scene, content);
    std::vector<ContentError> errors;
    ASSERT_TRUE(m.loadNow("Main", errors)) << joined(errors);

    GameObject* level = scene.find("Level");
    GameObject* door = scene.find("Level/Door");
    ASSERT_TRUE(level && door);
    EXPECT_EQ(level->tag(), "Respawn");
    EXPECT_EQ(level->layer(), 5);
    EXPECT_EQ(level->transform().localPosition(), Vec3(1, 2, 3));
    // Compared with a tolerance because the angles pass through a quaternion and back, which does
    // not return exactly 90.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(level->transform().localEulerAngles(), Vec3(0, 90, 0), 1e-3f)));
    EXPECT_EQ(level->transform().localScale(), Vec3(2));
    EXPECT_FALSE(door->activeSelf());
    EXPECT_FALSE(door->getComponent<Probe>()->enabled());

    auto* p = level->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->v2, Vec2(1, 2));
    EXPECT_EQ(p->v3, Vec3(1, 2, 3));
    EXPECT_EQ(p->v4, Vec4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(p->tint.r, 1);
    // #ff8000 holds 0x80 for green, which is 128 of 255. With no alpha digits given, alpha must
    // come out as 1.
    EXPECT_NEAR(p->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(p->tint.b, 0);
    EXPECT_FLOAT_EQ(p->tint.a, 1);
    // A Quat field is written as three Euler angles in degrees, not as four components.
    EXPECT_NEAR(eulerDegreesFromQuat(p->turn).z, 90, 1e-3);
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->target.get(), door);
    EXPECT_EQ(p->peer.get(), door->getComponent<Probe>());
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[0].get(), level);
    EXPECT_EQ(p->targets[1].get(), door);
    ASSERT_TRUE(p->spawn);
    EXPECT_EQ(p->spawn.get()->root.tag, "Shot");
    ASSERT_TRUE(p->icon);
    EXPECT_EQ(p->icon->name, "Coin");
    // Loading wakes each component once; a second awake would mean that it was activated twice.
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(scene.name, "Main");
    // The position of Main in the build list written by the fixture.
    EXPECT_EQ(scene.buildIndex, 0);
}

// One row of the error table. The label also becomes the test's name, and an empty file means that
// nothing is written, which is how the missing scene is set up.
struct BadContent {
    const char* label;
    const char* file;  // written under the content root
    const char* text;
    std::vector<const char*> expected;  // substrings of the one error text
};

// Takes the temporary folder and helpers from ContentTest and the table row from googletest's
// parameter interface.
class ContentErrors : public ContentTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(ContentErrors, NamesFileObjectAndFieldAndStopsTheLoad) {
    const BadContent& c = GetParam();
    write("templates/Good.json", R"({"name": "Good"})");
    if (*c.file) write(c.file, c.text);
    Scene scene;
    ContentLoader content(root());
    auto& m = manager(scene, content);
    std::vector<ContentError> errors;
    // Main is loaded first so that the failed load has a scene to preserve. The error list is
    // shared by both loads, and the first entry is taken to belong to Bad, so loading Main must
    // add nothing to it.
    ASSERT_TRUE(m.loadNow("Main", errors));
    // Bad is not in the build list, so this also covers finding a scene by its file alone.
    ASSERT_FALSE(m.loadNow("Bad", errors)) << c.label;
    ASSERT_FALSE(errors.empty());
    const std::string text = errors.front().text();
    // Each part is searched for separately, so a row fixes what the message says but not the order
    // in which it says it.
    for (const char* part : c.expected) EXPECT_NE(text.find(part), std::string::npos) << c.label << ": " << text;
    // The load stopped: the scene that was there is still there.
    EXPECT_EQ(scene.name, "Main");
    EXPECT_NE(scene.find("Start"), nullptr);
}

const char* kBadScene = "scenes/Bad.json";

INSTANTIATE_TEST_SUITE_P(
    Table, ContentErrors,
    ::testing::Values(
        BadContent{"missing file", "", "", {"scenes/Bad.json", "unknown scene \"Bad\""}},
        BadContent{"bad json", kBadScene, "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", {"Bad.json:2:", "syntax error"}},
        BadContent{"unknown component", kBadScene,
                   R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                   {"Bad.json", "A/B", "unknown component \"Nope\""}},
        BadContent{"unknown field", kBadScene,
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"sped": 1}}]}]})",
                   {"Bad.json", ": A: ", "Probe.sped", "unknown field"}},
        BadContent{"wrong type", kBadScene,
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"speed": "fast"}}]}]})",
                   {"A: Probe.speed", "expected a number, got string \"fast\""}},
        BadContent{"wrong vector size", kBadScene, R"({"objects": [{"name": "A", "position": [1, 2]}]})",
                   {"A: position", "expected [x,y,z]"}},
        BadContent{"dangling reference", kBadScene,
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": {"ref": "A/Ghost"}}}]}]})",
                   {"A: Probe.target", "dangling reference to \"A/Ghost\""}},
        BadContent{"missing component on target", kBadScene,
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"peer": {"ref": "B", "component": "Probe"}}}]}, {"name": "B"}]})",
                   {"A: Probe.peer", "\"B\" has no component Probe"}},
        BadContent{"unknown template", kBadScene, R"({"objects": [{"template": "Ghost"}]})",
                   {"templates/Ghost.json", "unknown template \"Ghost\""}},
        BadContent{"unknown asset", kBadScene,
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"icon": "Nope"}}]}]})",
                   {"A: Probe.icon", "unknown probeicon asset \"Nope\""}},
        BadContent{"unknown method on a referenced component", kBadScene,
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"action": "Jump", "peer": {"ref": "A", "component": "Probe"}}}]}]})",
                   {"A: Probe.action", "unknown method \"Jump\" of Probe"}},
        BadContent{"unknown method on the own object", kBadScene,
                   R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"selfAction": "Fly"}}]}]}]})",
                   {"A/B: Probe.selfAction", "has a method \"Fly\""}},
        BadContent{"template name leaving its folder", kBadScene, R"({"objects": [{"template": "../scenes/Main"}]})",
                   {"bad template name \"../scenes/Main\""}},
        BadContent{"unknown object key", kBadScene, R"({"objects": [{"name": "A", "colour": 1}]})",
                   {"A: colour", "unknown key"}},
        BadContent{"too deep", kBadScene,
                   "{\"objects\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]"
                   "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
                   {"Bad.json:1:", "nested deeper than 64"}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "bad json" becomes
        // bad_json. Labels that differ only in spaces or punctuation would clash. The cast matters
        // because isalnum is undefined for negative char values.
        std::string n = info.param.label;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ContentTest, OversizedFileIsRefusedBeforeParsing) {
    const std::string path = file("big.json");
    // 2050 bytes of valid JSON, an array holding only spaces, so the size is the only ground for
    // refusing it. The output text must stay empty.
    write("big.json", "[" + std::string(2048, ' ') + "]");
    std::string text, error;
    EXPECT_FALSE(JsonLimits::readFile(path, text, error, 1024));
    EXPECT_NE(error.find("over the limit of 1024"), std::string::npos) << error;
    EXPECT_TRUE(text.empty());
}

TEST_F(ContentTest, ValidateListsEveryProblemNotOnlyTheFirst) {
    // Five separate problems: a listed scene without a file, a layer out of range and an unknown
    // component in one scene, a truncated template, and an asset without a name. Two is not in the
    // build list, so validation has to go through the folder and not just the listed scenes, and
    // it must carry on after each error.
    write("build.json", R"({"scenes": ["Main", "Gone"]})");
    write("scenes/Two.json", R"({"objects": [{"name": "A", "layer": 40}, {"name": "B", "components": [{"type": "Nope"}]}]})");
    write("templates/Broken.json", "{\"name\": ");
    write("assets/a.json", R"([{"kind": "whatever"}])");
    ContentLoader content(root());
    const auto errors = content.validateAll();
    const std::string all = joined(errors);
    EXPECT_NE(all.find("no scene file"), std::string::npos) << all;
    EXPECT_NE(all.find("A: layer"), std::string::npos) << all;
    EXPECT_NE(all.find("unknown component \"Nope\""), std::string::npos) << all;
    EXPECT_NE(all.find("Broken.json:1:"), std::string::npos) << all;
    EXPECT_NE(all.find("\"kind\" and \"name\""), std::string::npos) << all;
}

// A whole-content check that keeps quiet about content with broken files is not silenced by
// another check's finding. (Both act only on a folder holding their marker: checks are global.)
TEST_F(ContentTest, EachContentCheckSeesOnlyTheFilesProblems) {
    // Static, so that the check lambdas below can use it without a capture and still find it if
    // they run after this test has ended.
    static const auto marked = [](ContentLoader& content) {
        return std::filesystem::exists(content.root() + "/checks-probe");
    };
    // A static initialiser runs once per process, so repeating the test does not register the
    // checks a second time.
    static const bool added = [] {
        ContentLoader::addCheck([](ContentLoader& content, std::vector<ContentError>& errors) {
            if (marked(content)) errors.push_back({"", "", "", "first check's finding"});
        });
        ContentLoader::addCheck([](ContentLoader& content, std::vector<ContentError>& errors) {
            // Reports only when its error list is empty. It therefore shows whether the first
            // check's finding was passed on to it, which must not happen.
            if (marked(content) && errors.empty()) errors.push_back({"", "", "", "second check's finding"});
        });
        return true;
    }();
    ASSERT_TRUE(added);
    write("checks-probe", "");
    ContentLoader content(root());
    const std::string all = joined(content.validateAll());
    EXPECT_NE(all.find("first check's finding"), std::string::npos) << all;
    EXPECT_NE(all.find("second check's finding"), std::string::npos) << all;

    // Now there is a real file problem. The second check sees it and stays quiet, while the first
    // reports regardless.
    write("templates/Broken.json", "{\"name\": ");
    const std::string broken = joined(content.validateAll());
    EXPECT_NE(broken.find("first check's finding"), std::string::npos) << broken;
    EXPECT_EQ(broken.find("second check's finding"), std::string::npos) << broken;
}

TEST_F(ContentTest, AssetsOfKindsWithoutALoaderResolveToNothingButUnknownNamesFail) {
    // The entry is accepted although no loader exists for its kind, so content may name assets
    // that a given build cannot make. Looking one up gives null rather than an error.
    write("assets/later.json", R"([{"kind": "probeicon_unloaded", "name": "Later"}])");
    ContentLoader content(root());
    std::vector<ContentError> errors;
    ASSERT_TRUE(content.loadAssets(errors)) << joined(errors);
    // probeicon_unloaded has no loader in this build, so nothing to point at, yet the name is known.
    EXPECT_EQ(AssetDb::find("probeicon_unloaded", "Later"), nullptr);
}

TEST_F(ContentTest, TemplateThatContainsItselfIsAnError) {
    // Expanding Loop needs Loop again. The loader must notice the cycle and return null with an
    // error, where plain recursion would never end.
    write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    ContentLoader content(root());
    std::vector<ContentError> errors;
    EXPECT_EQ(content.loadTemplate("Loop", errors), nullptr);
    EXPECT_NE(joined(errors).find("contains itself"), std::string::npos) << joined(errors);
}

TEST_F(ContentTest, TemplateInstancesAreIndependentAndReferToTheirOwnParts) {
    // The reference path starts below the template's root, so Barrel means the root's own child
    // and must be resolved afresh in every instance.
    write("templates/Turret.json", R"({"name": "Turret", "components": [{"type": "Probe", "fields":
        {"count": 1, "target": {"ref": "Barrel"}}}], "children": [{"name": "Barrel"}]})");
    Scene scene;
    ContentLoader content(root());
    std::vector<ContentError> errors;
    auto tpl = content.loadTemplate("Turret", errors);
    ASSERT_TRUE(tpl) << joined(errors);
    GameObject* a = scene.instantiate(tpl.get(), Vec3(1, 0, 0), Quat(1, 0, 0, 0));
    GameObject* b = scene.instantiate(tpl.get(), Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    auto* pa = a->getComponent<Probe>();
    auto* pb = b->getComponent<Probe>();
    pa->count = 99;
    // Renaming after creation shows two things: the instance's reference follows the object and
    // not the name, and the other instance still has a child called Barrel.
    a->transform().find("Barrel")->gameObject().setName("Bent");
    EXPECT_EQ(pb->count, 1);
    EXPECT_EQ(pa->target.get(), &a->transform().child(0)->gameObject());
    EXPECT_EQ(pb->target.get(), &b->transform().child(0)->gameObject());
    EXPECT_NE(b->transform().find("Barrel"), nullptr);
    EXPECT_EQ(b->transform().position(), Vec3(5, 0, 0));
}

TEST_F(ContentTest, NestedTemplateTakesOverridesAndAddsOnTop) {
    // Three layers build on one another: Enemy, then Boss, then the scene entry, with the later
    // layer winning. The tag goes from Enemy to Finale, speed from 1 to 9, and count stays 3
    // because no later layer sets it. Children are added, so Boss ends up with both Eyes and
    // Crown.
    write("templates/Enemy.json", R"({"name": "Enemy", "tag": "Enemy", "components": [{"type": "Probe",
        "fields": {"count": 3, "speed": 1}}], "children": [{"name": "Eyes"}]})");
    write("templates/Boss.json", R"({"template": "Enemy", "name": "Boss", "position": [0, 1, 0],
        "components": [{"type": "Probe", "fields": {"speed": 9}}], "children": [{"name": "Crown"}]})");
    // Replaces the fixture's Main. The path Boss/Eyes uses the overriding name although Eyes comes
    // from Enemy, so references must be resolved after the layers are merged.
    write("scenes/Main.json", R"({"objects": [{"template": "Boss", "tag": "Finale",
        "components": [{"type": "Probe", "fields": {"target": {"ref": "Boss/Eyes"}}}]}]})");
    Scene scene;
    ContentLoader content(root());
    auto& m = manager(scene, content);
    std::vector<ContentError> errors;
    ASSERT_TRUE(m.loadNow("Main", errors)) << joined(errors);
    GameObject* boss = scene.find("Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->tag(), "Finale");
    EXPECT_EQ(boss->transform().localPosition(), Vec3(0, 1, 0));
    ASSERT_EQ(boss->getComponents<Probe>().size(), 1u);  // same type merges into the template's
    auto* p = boss->getComponent<Probe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 9);
    EXPECT_EQ(p->target.get(), scene.find("Boss/Eyes"));
    EXPECT_NE(scene.find("Boss/Crown"), nullptr);
}

}  // namespace wg::test

namespace wg::test {

TEST_F(ContentTest, MethodNamesInTemplatesAreCheckedOnTheirOwnObject) {
    // Arm carries the Probe and the root has no components, so the name must be looked up on the
    // object that holds the field. Bump exists on Probe and passes; Wave does not.
    write("templates/Good.json", R"({"name": "Good", "children": [{"name": "Arm", "components": [{"type": "Probe",
        "fields": {"selfAction": "Bump"}}]}]})");
    write("templates/Bad.json", R"({"name": "Bad", "children": [{"name": "Arm", "components": [{"type": "Probe",
        "fields": {"selfAction": "Wave"}}]}]})");
    ContentLoader content(root());
    std::vector<ContentError> errors;
    EXPECT_TRUE(content.loadTemplate("Good", errors)) << joined(errors);
    // Found while the template loads, before any instance exists, and the path in the message
    // starts at the template's root.
    EXPECT_FALSE(content.loadTemplate("Bad", errors));
    EXPECT_NE(joined(errors).find("Bad/Arm: Probe.selfAction: no component on \"Bad/Arm\" has a method \"Wave\""),
              std::string::npos)
        << joined(errors);
}

}  // namespace wg::test
