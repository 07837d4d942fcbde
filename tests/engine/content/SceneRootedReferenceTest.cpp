// A template's reference that starts with "/" names an object by its path from the scene's roots, so
// shared pieces placed side by side (a HUD and the hub it drives) can reach each other. Such a
// reference is checked where the template is placed, not in the template alone.
#include "tests/engine/content/ContentFixture.h"

namespace wg::test {

class SceneRootedReference : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The piece points at the scene's hub, at the hub's probe, and at its own child.
        write("templates/Panel.json", R"({"name": "Panel", "components": [{"type": "Probe", "fields": {
            "target": {"ref": "/Hub/Core"}, "peer": {"ref": "/Hub", "component": "Probe"},
            "targets": [{"ref": "Button"}], "action": "Bump"}}], "children": [{"name": "Button"}]})");
        write("scenes/Level.json", R"({"objects": [{"name": "Hub", "components": [{"type": "Probe"}],
            "children": [{"name": "Core"}]}, {"name": "HUD", "template": "Panel"}]})");
    }
};

TEST_F(SceneRootedReference, ResolvesFromTheSceneRootsBesideTheTemplatesOwnPaths) {
    write("build.json", R"({"scenes": ["Level"]})");
    Scene scene;
    ContentLoader content(root());
    std::vector<ContentError> errors;
    ASSERT_TRUE(manager(scene, content).loadNow("Level", errors)) << joined(errors);
    auto* panel = scene.find("HUD")->getComponent<Probe>();
    EXPECT_EQ(panel->target.get(), scene.find("Hub/Core"));
    EXPECT_EQ(panel->peer.get(), scene.find("Hub")->getComponent<Probe>());
    ASSERT_EQ(panel->targets.size(), 1u);
    EXPECT_EQ(panel->targets[0].get(), scene.find("HUD/Button"));
    EXPECT_TRUE(content.validateAll().empty()) << joined(content.validateAll());
}

TEST_F(SceneRootedReference, ASceneThatLacksTheTargetIsReportedWhereItPlacesTheTemplate) {
    const struct {
        const char* scene;
        const char* expected;
    } cases[] = {
        {R"({"objects": [{"name": "HUD", "template": "Panel"}]})",
         "Level.json: HUD: Probe.target: dangling reference to \"/Hub/Core\" (no such object in this scene)"},
        {R"({"objects": [{"name": "Hub", "children": [{"name": "Core"}]}, {"name": "Box", "children": [
            {"name": "HUD", "template": "Panel"}]}]})",
         "Level.json: Box/HUD: Probe.peer: \"/Hub\" has no component Probe"},
    };
    for (const auto& c : cases) {
        write("scenes/Level.json", c.scene);
        ContentLoader content(root());
        const std::string all = joined(content.validateAll());
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
        EXPECT_EQ(all.find("Panel.json"), std::string::npos) << "the template alone is fine: " << all;
    }
}

TEST_F(SceneRootedReference, AMethodOnANamedComponentIsStillCheckedInTheTemplate) {
    write("templates/Panel.json", R"({"name": "Panel", "components": [{"type": "Probe", "fields": {
        "peer": {"ref": "/Hub", "component": "Probe"}, "action": "Explode"}}]})");
    ContentLoader content(root());
    const std::string all = joined(content.validateAll());
    EXPECT_NE(all.find("Panel.json: Panel: Probe.action: unknown method \"Explode\" of Probe"), std::string::npos)
        << all;
}

}  // namespace wg::test
