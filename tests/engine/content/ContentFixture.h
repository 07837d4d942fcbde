// A throw-away content folder written by each test, and a component with a field of every kind.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetDb.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace wg::test {

// The gap in the values shows whether a number in JSON is taken as the enumerator's value or as
// its position: 2 must give Angry, although it is the second entry.
enum class Mood { Calm = 0, Angry = 2 };

// The kind is the string that asset files and AssetDb loaders must use to reach this type.
struct ProbeIcon : Asset {
    static constexpr const char* kAssetKind = "probeicon";
};

class Probe : public Component {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec2 v2{0};
    Vec3 v3{0};
    Vec4 v4{0};
    Color tint;
    Quat turn{1, 0, 0, 0};
    Mood mood = Mood::Calm;
    std::vector<int> counts;
    Ref<GameObject> target;
    Ref<Probe> peer;
    std::vector<Ref<GameObject>> targets;
    TemplateRef spawn;
    AssetRef<ProbeIcon> icon;
    std::string action;      // a method called on `peer`
    std::string selfAction;  // a method called on this object

    // Counted rather than flagged, so that a test can tell one awake call from several.
    int awakes = 0, starts = 0;
    void awake() override { ++awakes; }
    void start() override { ++starts; }
    // The method that action and selfAction name in the test content; an unknown name there is
    // reported as an error.
    void Bump(int n) { count += n; }
};

class ContentTest : public ::testing::Test {
protected:
    // The process id and test name keep runs side by side out of each other's folders, and
    // whatever an earlier run left is removed first. The two files written are the least a scene
    // load needs, and a test may overwrite them.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        root_ = std::filesystem::temp_directory_path() /
                ("wg-content-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        write("build.json", R"({"scenes": ["Main"]})");
        write("scenes/Main.json", R"({"objects": [{"name": "Start"}]})");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Creates missing folders and replaces an existing file. The stream is a temporary, so the
    // text is flushed and closed before the next statement can read it.
    void write(const std::string& rel, const std::string& text) {
        const auto path = root_ / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::string root() const { return root_.string(); }
    std::string file(const std::string& rel) const { return (root_ / rel).string(); }

    // A scene manager over this folder, build list loaded.
    SceneManager& manager(Scene& scene, ContentLoader& content) {
        std::vector<ContentError> errors;
        content.loadBuildList(errors);
        content.loadAssets(errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].text());
        auto& m = scene.system<SceneManager>();
        // The scene's manager keeps a pointer, so the loader must outlive its use. Test files have
        // to be written before this helper is called, since the build list and assets are read
        // here.
        m.setContent(&content);
        return m;
    }

    // One line per error, for substring searches and failure messages.
    static std::string joined(const std::vector<ContentError>& errors) {
        std::string out;
        for (const auto& e : errors) out += e.text() + "\n";
        return out;
    }

    std::filesystem::path root_;
};

}  // namespace wg::test
