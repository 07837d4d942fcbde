// The level checks of --validate on a copy of the shipped content with one fault put into level 3:
// each fault is named with the level and what it lacks, and the untouched level passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/AssetDb.h"
#include "engine/scene/ContentLoader.h"
#include "game/level/LevelCheck.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped content copied to a folder of the test's own, where one file can be changed.
class LevelCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        wg::Log::setEcho(false);
        root_ = fs::temp_directory_path() / ("wg-levelcheck-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::copy(wg::ContentLoader::findRoot(""), root_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Replaces `from` (which must be there) by `to` in a content file.
    void change(const std::string& rel, const std::string& from, const std::string& to) {
        std::string text = readAll(root_ / rel);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << rel;
        text.replace(at, from.size(), to);
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }

    std::string problemsOf(const std::string& level) {
        wg::ContentLoader content(root_.string());
        std::vector<wg::ContentError> errors;
        content.loadBuildList(errors);
        content.loadAssets(errors);
        std::string out;
        for (const auto& e : errors) out += e.text() + "\n";
        for (const auto& e : LevelCheck::problems(content, level)) out += e.text() + "\n";
        return out;
    }

    fs::path root_;
};

TEST_F(LevelCheckTest, TheShippedLevelPassesAndEachFaultIsNamed) {
    EXPECT_EQ(problemsOf("Level3"), "");
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"scenes/Level3.json", R"("name": "Player", "template": "level/HeroRig", "position": [0, 0, -22])",
         R"("name": "Player", "template": "level/HeroRig", "position": [0, 0, -200])",
         "Level3.json: Player: the hero starts off the navigation mesh"},
        // Beyond the north wall, where no enemy can walk.
        {"scenes/Level3.json", R"({"name": "D1A_2", "position": [-1, 0, -1]})",
         R"({"name": "D1A_2", "position": [12, 0, 40]})",
         "Level3.json: Waves/WestDoor: pointsOf1SP: way point D1A_2 cannot be reached from the door"},
        {"scenes/Level3.json", R"(, {"type": "DIeZonePortal"})", "",
         "Level3.json: Waves/WestDoor: pointsOf1SP: no portal trigger (DIeZonePortal) at the path's end D1A_7"},
        {"scenes/Level3.json", R"("waveEnemyCount": [0, 3, 5])", R"("waveEnemyCount": [0, 0, 5])",
         "Level3.json: Waves/EastDoor: opens in wave 2 with no enemies"},
        {"scenes/Level3.json", R"("mainDoor": true)", R"("mainDoor": false)",
         "Level3.json: Waves: needs exactly one main door, has 0"},
        // The build list ends at level 3, whose finish panel still offers a next level.
        {"build.json", R"(, "Level4", "Level5", "Level6", "Level7", "Level8", "Level9", "Level10")", "",
         "Level3.json: HUD/Finish: the last level of the build list must end on the end cinematic"},
    };
    for (const auto& c : cases) {
        SetUp();
        change(c.file, c.from, c.to);
        const std::string found = problemsOf("Level3");
        EXPECT_NE(found.find(c.expected), std::string::npos) << c.expected << "\n  got:\n" << found;
    }
}

TEST_F(LevelCheckTest, AFinishedCampaignEndsOnlyOnItsLastLevel) {
    change(
        "scenes/Level3.json", R"({"name": "HUD", "template": "level/Hud"})",
        R"({"name": "HUD", "template": "level/Hud", "components": [{"type": "FinishPanelChoice", "fields": {"endCinematic": true}}]})");
    const std::string found = problemsOf("Level3");
    EXPECT_NE(found.find("Level3.json: HUD/Finish: only the last level of the build list ends on the end cinematic"),
              std::string::npos)
        << found;
    EXPECT_NE(found.find("needs a next-level button (another level follows)"), std::string::npos) << found;
    EXPECT_EQ(problemsOf("MainMenu"), "") << "a scene without a hub is no level";
}

}  // namespace
