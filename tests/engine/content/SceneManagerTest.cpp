/*
 * Exercises scene switching, both immediate through loadNow and deferred through loadScene, which
 * only records a request that the next scene.frame carries out. The fixture writes a build list
 * and three scene files. Each test then makes its own Scene, ContentLoader and manager, asks for
 * loads, steps a frame and checks which objects, name and index are left.
 */
#include "tests/engine/content/ContentFixture.h"

namespace wg::test {

class SceneManagerTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // A scene's position in this list is its build index, so Menu is 0 and Level is 1. Extra
        // is not listed and can be reached by name only.
        write("build.json", R"({"scenes": ["Menu", "Level"]})");
        write("scenes/Menu.json", R"({"objects": [{"name": "Title", "components": [{"type": "Probe"}]}]})");
        write("scenes/Level.json", R"({"objects": [{"name": "Ground", "components": [{"type": "Probe"}]}]})");
        write("scenes/Extra.json", R"({"objects": [{"name": "Bonus"}]})");
    }
};

TEST_F(SceneManagerTest, LoadHappensAtTheEndOfTheFrameKeepingPersistentObjects) {
    Scene scene;
    ContentLoader content(root());
    auto& m = manager(scene, content);
    std::vector<ContentError> errors;
    ASSERT_TRUE(m.loadNow("Menu", errors)) << joined(errors);
    // Made after Menu has loaded, so it belongs to no scene file. Being persistent, it must
    // outlive the switch as the very same object, which the pointer comparison below checks.
    GameObject* keeper = scene.createObject("Music");
    keeper->setPersistent(true);
    int unloads = 0;
    scene.addUnloadHook([&] { ++unloads; });

    ASSERT_TRUE(m.loadScene(1));
    EXPECT_TRUE(m.loadPending());
    EXPECT_NE(scene.find("Title"), nullptr);  // still there during the frame that asked
    scene.frame(1.0f / 60);
    EXPECT_FALSE(m.loadPending());
    EXPECT_EQ(scene.find("Title"), nullptr);
    ASSERT_NE(scene.find("Ground"), nullptr);
    EXPECT_EQ(scene.find("Music"), keeper);
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(m.activeName(), "Level");
    EXPECT_EQ(m.activeBuildIndex(), 1);

    auto* probe = scene.find("Ground")->getComponent<Probe>();
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->starts, 0);  // start comes before the first update, next frame
    scene.frame(1.0f / 60);
    EXPECT_EQ(probe->starts, 1);
}

TEST_F(SceneManagerTest, ScenesLoadByNameOutsideTheBuildListWithIndexMinusOne) {
    Scene scene;
    ContentLoader content(root());
    auto& m = manager(scene, content);
    ASSERT_TRUE(m.loadScene("Extra"));
    scene.frame(0.01f);
    EXPECT_EQ(m.activeName(), "Extra");
    EXPECT_EQ(m.activeBuildIndex(), -1);
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedAndALaterRequestInTheFrameWins) {
    Scene scene;
    ContentLoader content(root());
    auto& m = manager(scene, content);
    std::string error;
    // Refusal happens at the call itself: the message is filled in and nothing is left pending for
    // the next frame.
    EXPECT_FALSE(m.loadScene(7, &error));
    EXPECT_NE(error.find("no scene at build index 7"), std::string::npos) << error;
    EXPECT_FALSE(m.loadScene("Nowhere", &error));
    EXPECT_NE(error.find("unknown scene \"Nowhere\""), std::string::npos) << error;
    EXPECT_FALSE(m.loadPending());

    ASSERT_TRUE(m.loadScene("Menu"));
    // This replaces the request for Menu. A load count of 1 shows that Menu was dropped, not
    // loaded first and then swapped out.
    ASSERT_TRUE(m.loadScene("Level"));
    scene.frame(0.01f);
    EXPECT_EQ(m.activeName(), "Level");
    EXPECT_EQ(m.loadCount(), 1);
}

TEST_F(SceneManagerTest, AFailedDeferredLoadKeepsTheSceneAndReportsItsErrors) {
    // Replaces the fixture's Level before the loader is made. The scene is still known by name, so
    // loadScene accepts it, and the text given for "layer" fails only when the frame performs the
    // load.
    write("scenes/Level.json", R"({"objects": [{"name": "Ground", "layer": "high"}]})");
    Scene scene;
    ContentLoader content(root());
    auto& m = manager(scene, content);
    std::vector<ContentError> reported;
    // A deferred load has no caller waiting for its result, so errors arrive through this
    // callback. They are copied out to be checked after the frame.
    m.onLoadFailed = [&](const std::vector<ContentError>& e) { reported = e; };
    std::vector<ContentError> errors;
    ASSERT_TRUE(m.loadNow("Menu", errors));
    ASSERT_TRUE(m.loadScene("Level"));
    scene.frame(0.01f);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].text().find("Level.json: Ground: layer"), std::string::npos) << reported[0].text();
    EXPECT_EQ(m.activeName(), "Menu");
    EXPECT_NE(scene.find("Title"), nullptr);
}

}  // namespace wg::test
