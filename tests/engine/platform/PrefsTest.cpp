#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Prefs.h"

namespace wg {
namespace {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        dir_ = std::filesystem::temp_directory_path() / ("wg-prefs-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        path_ = (dir_ / "nested" / "prefs.json").string();
        Prefs::open(path_);
    }
    void TearDown() override {
        Prefs::reset();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(PrefsTest, TypesDefaultsAndMismatchedReads) {
    EXPECT_EQ(Prefs::getInt("missing"), 0);
    EXPECT_EQ(Prefs::getFloat("missing"), 0.0f);
    EXPECT_EQ(Prefs::getString("missing"), "");
    EXPECT_EQ(Prefs::getInt("missing", 5), 5);
    EXPECT_FALSE(Prefs::hasKey("missing"));

    Prefs::setInt("Coins", 120);
    Prefs::setFloat("Volume", 0.35f);
    Prefs::setString("Name", "Кот");
    EXPECT_EQ(Prefs::getInt("Coins"), 120);
    EXPECT_FLOAT_EQ(Prefs::getFloat("Volume"), 0.35f);
    EXPECT_EQ(Prefs::getString("Name"), "Кот");

    EXPECT_EQ(Prefs::getFloat("Coins", -1), -1);  // written as int, read as float: the default, logged
    EXPECT_TRUE(Log::contains("\"Coins\" holds int, read as float"));
    EXPECT_EQ(Prefs::getInt("Coins"), 120);

    Prefs::setString("Coins", "many");  // a write of another type replaces the value
    EXPECT_EQ(Prefs::getString("Coins"), "many");
    Prefs::deleteKey("Coins");
    EXPECT_FALSE(Prefs::hasKey("Coins"));
    Prefs::deleteAll();
    EXPECT_TRUE(Prefs::keys().empty());
}

TEST_F(PrefsTest, ValuesPersistAcrossRunsAndOnlyChangesMarkTheStoreDirty) {
    EXPECT_FALSE(Prefs::dirty());
    Prefs::setInt("Level", 3);
    Prefs::setFloat("Sens", 1.0f / 3.0f);
    Prefs::setString("Lang", "ru");
    EXPECT_TRUE(Prefs::dirty());
    ASSERT_TRUE(Prefs::flushIfDirty());
    EXPECT_FALSE(Prefs::dirty());
    Prefs::setInt("Level", 3);  // same value: nothing to write
    EXPECT_FALSE(Prefs::dirty());

    Prefs::reset();  // a new run
    Prefs::open(path_);
    EXPECT_EQ(Prefs::getInt("Level"), 3);
    EXPECT_EQ(Prefs::getFloat("Sens"), 1.0f / 3.0f);  // bit for bit
    EXPECT_EQ(Prefs::getString("Lang"), "ru");
}

TEST_F(PrefsTest, CrashBeforeTheRenameLeavesTheOldFileIntact) {
    Prefs::setInt("Coins", 1);
    ASSERT_TRUE(Prefs::save());
    const std::string before = slurp(path_);

    Prefs::setInt("Coins", 2);
    const std::string error = AtomicFile::write(path_, Prefs::serialize(), [] { return false; });
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(slurp(path_), before);
    EXPECT_TRUE(std::filesystem::exists(AtomicFile::temporaryPathFor(path_)));  // as a crash leaves it

    Prefs::reset();
    Prefs::open(path_);
    EXPECT_EQ(Prefs::getInt("Coins"), 1);
    // The next successful write replaces both the file and the stale temporary.
    Prefs::setInt("Coins", 3);
    ASSERT_TRUE(Prefs::save());
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::temporaryPathFor(path_)));
    Prefs::reset();
    Prefs::open(path_);
    EXPECT_EQ(Prefs::getInt("Coins"), 3);
}

// The web page syncs its saves from this hook: it must follow every write that reached the file,
// and only those.
TEST_F(PrefsTest, SavedHookFollowsEachWriteThatReachedTheFile) {
    int saved = 0;
    Prefs::setSavedHook([&saved] { ++saved; });
    Prefs::setInt("Coins", 1);
    ASSERT_TRUE(Prefs::flushIfDirty());
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(Prefs::flushIfDirty());  // nothing changed: no write, no sync
    EXPECT_EQ(saved, 1);

    // A write that fails (the file's place is taken by a folder) keeps the values and calls nothing.
    std::filesystem::remove(path_);
    std::filesystem::create_directories(path_);
    Prefs::setInt("Coins", 2);
    EXPECT_FALSE(Prefs::flushIfDirty());
    EXPECT_EQ(saved, 1);
    std::filesystem::remove(path_);
    EXPECT_TRUE(Prefs::flushIfDirty());  // the retry writes, and is followed
    EXPECT_EQ(saved, 2);

    Prefs::reset();  // an in-memory store writes nothing
    Prefs::setInt("Coins", 3);
    EXPECT_TRUE(Prefs::flushIfDirty());
    EXPECT_EQ(saved, 2);
    Prefs::setSavedHook({});
}

TEST_F(PrefsTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // A file that parses keeps its good entries (tests/engine/robust); these do not parse or hold nothing.
    for (const char* text : {"{\"ints\": {\"a\": 1", "[1, 2]"}) {
        const auto dir = std::filesystem::path(path_).parent_path();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(path_) << text;
        Log::clear();
        Prefs::open(path_);
        EXPECT_TRUE(Prefs::keys().empty()) << text;
        EXPECT_FALSE(std::filesystem::exists(path_)) << text;
        std::string aside;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) aside = e.path().string();
        EXPECT_EQ(slurp(aside), text);
        EXPECT_TRUE(Log::contains(".corrupt")) << text;
    }
}

TEST(PrefsPath, FollowsXdgDataHomeThenHome) {
    const std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    ::setenv("HOME", "/home/p", 1);
    EXPECT_EQ(Prefs::defaultPath(), "/x/data/wavegate/prefs.json");
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(Prefs::defaultPath(), "/home/p/.local/share/wavegate/prefs.json");
    savedXdg.empty() ? ::unsetenv("XDG_DATA_HOME") : ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace wg
