// A damaged or hostile prefs file loses only what is damaged; a file that cannot be written is
// said once; two instances on one file do not break each other's writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/JsonLimits.h"

namespace wg::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Prefs and Log are reached through static calls, so their state outlives a test. The fixture
// resets it around each test and gives each one a directory of its own.
class PrefsRecovery : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        // Tests look for messages with Log::contains(), so lines from an earlier test must not be
        // there to match.
        Log::clear();
        Prefs::reset();
        // The process id and the test's name together keep tests apart, also when several
        // processes run them at the same time.
        dir_ = fs::temp_directory_path() / ("wg-prefs-robust-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "prefs.json").string();
    }
    void TearDown() override {
        // The store is reset before its directory is removed, so the next test does not start with
        // a path that no longer exists.
        Prefs::reset();
        fs::remove_all(dir_);
    }

    void writeFile(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    // Reads the bytes unchanged. A missing or empty file gives an empty string, so a test that
    // needs the file to exist must check that separately.
    std::string slurp(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<fs::path> asideCopies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) out.push_back(e.path());
        // A directory is listed in no particular order. Sorting by name gives the copies in the
        // order they were made, which the test of the kept copies relies on.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
    std::string path_;
};

// Each case keeps a good MoneyNoob of 120 next to the damage, and reading it back shows that the
// damage did not spread. The damage may be a single entry or a whole section.
TEST_F(PrefsRecovery, ABadEntryIsDroppedWithALogLineAndEveryOtherKeyLoads) {
    struct Case {
        const char* what;
        std::string text;
        const char* dropped;  // named in the log
    };
    // The two large integers fail differently if cast without a check: 5000000000 is past
    // 2147483647, and 18446744073709551615 has all 64 bits set. 1e39 is a valid double, so the
    // parser accepts it and the float range check has to refuse it.
    const Case cases[] = {
        {"a wrong-typed int", R"({"ints": {"MoneyNoob": 120, "bad": "x"}})", "\"bad\" in \"ints\" is not an integer"},
        {"null for a float", R"({"ints": {"MoneyNoob": 120}, "floats": {"bad": null}})",
         "\"bad\" in \"floats\" is not a number"},
        {"an int past the int range", R"({"ints": {"MoneyNoob": 120, "bad": 5000000000}})", "out of the int range"},
        {"an int that would wrap to -1", R"({"ints": {"MoneyNoob": 120, "bad": 18446744073709551615}})",
         "out of the int range"},
        {"a float past the float range", R"({"ints": {"MoneyNoob": 120}, "floats": {"bad": 1e39}})",
         "out of the float range"},
        {"a string that is a number", R"({"ints": {"MoneyNoob": 120}, "strings": {"bad": 3}})", "not a string"},
        {"a known section of the wrong type", R"({"ints": {"MoneyNoob": 120}, "strings": [1]})",
         "section \"strings\" is array"},
    };
    for (const auto& c : cases) {
        // Store and log are both emptied for each case, so neither a key nor a message from the
        // case before can satisfy the checks.
        Prefs::reset();
        writeFile(c.text);
        Log::clear();
        Prefs::open(path_);
        EXPECT_EQ(Prefs::getInt("MoneyNoob"), 120) << c.what;
        EXPECT_FALSE(Prefs::hasKey("bad")) << c.what;
        EXPECT_TRUE(Log::contains(c.dropped)) << c.what;
        EXPECT_TRUE(fs::exists(path_)) << c.what;  // a file that parses is never set aside
        EXPECT_TRUE(asideCopies().empty()) << c.what;
    }
}

// Sections the store does not know are carried through a load and a save, whatever their type:
// "cloud" is an object and "flags" a plain number. Losing them would destroy data when two
// versions share a file.
TEST_F(PrefsRecovery, SectionsOfANewerVersionAreKeptAndWrittenBack) {
    writeFile(R"({"version": 2, "ints": {"MoneyPro": 5}, "cloud": {"id": "abc", "sync": [1, 2]}, "flags": 3})");
    Prefs::open(path_);
    Prefs::setInt("MoneyPro", 6);
    ASSERT_TRUE(Prefs::save());
    Json doc;
    std::string error;
    ASSERT_TRUE(JsonLimits::load(path_, doc, error)) << error;
    EXPECT_EQ(doc["ints"]["MoneyPro"], 6);
    // Compared as JSON values, so the spacing and key order of the written file do not matter.
    EXPECT_EQ(doc["cloud"], Json::parse(R"({"id": "abc", "sync": [1, 2]})"));
    EXPECT_EQ(doc["flags"], 3);
}

TEST_F(PrefsRecovery, OnlyAFileThatDoesNotParseIsSetAsideAndNoCopyIsOverwritten) {
    const std::string texts[] = {
        R"({"ints": {"MoneyNoob": 1e400}})",                     // past a double: aborted every start before
        "{\"strings\": {\"a\": \"\xff\"}}",                      // invalid UTF-8
        std::string("{\"ints\": {}}\0tail", 17),                 // a NUL byte
        R"({"ints": {"MoneyNoob": 1)",                           // truncated
        "//\r" + std::string(100, '[') + std::string(100, ']'),  // the old depth check's blind spot
        "[1, 2]",                                                // parses, but holds nothing a store can use
    };
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // The path is free again each time because the previous open moved the bad file away,
        // which the last check in this loop confirms.
        writeFile(texts[i]);
        Prefs::open(path_);
        EXPECT_TRUE(Prefs::keys().empty()) << i;
        EXPECT_FALSE(fs::exists(path_)) << i;
    }
    // Every start set its own copy aside (several within one second), the newest five are kept,
    // and each kept copy is byte for byte what was found.
    const auto copies = asideCopies();
    ASSERT_EQ(copies.size(), Prefs::kKeptCorruptCopies);
    // Six files were set aside and five are kept, so the copy of texts[0] is gone and copies[0]
    // holds texts[1]. That is the reason for k + 1.
    for (std::size_t k = 0; k < copies.size(); ++k) EXPECT_EQ(slurp(copies[k]), texts[k + 1]) << copies[k];
    EXPECT_TRUE(Log::contains("kept as " + copies.back().string()));
}

TEST_F(PrefsRecovery, ADirectoryInPlaceOfTheFileRunsInMemoryAndIsReportedOnce) {
    fs::create_directories(path_);
    Prefs::open(path_);
    EXPECT_TRUE(Log::contains("is a directory"));
    EXPECT_TRUE(fs::is_directory(path_));  // not ours to move
    Prefs::setInt("MoneyNoob", 1);
    // Drops the message from open(), so the count below covers the failed writes alone.
    Log::clear();
    EXPECT_FALSE(Prefs::save());
    Prefs::setInt("MoneyNoob", 2);
    // A failed save leaves the store dirty, so each flush tries again. Together with the save()
    // above this makes three failed attempts.
    EXPECT_FALSE(Prefs::flushIfDirty());
    EXPECT_FALSE(Prefs::flushIfDirty());
    EXPECT_EQ(Log::all().size(), 1u);  // the same failure, said once
    EXPECT_EQ(Prefs::getInt("MoneyNoob"), 2);
    EXPECT_TRUE(Prefs::dirty());

    fs::remove_all(path_);  // the player fixed it: the next flush writes, and says so
    EXPECT_TRUE(Prefs::flushIfDirty());
    EXPECT_TRUE(Log::contains("is written again"));
    // Emptying the store before opening it again makes the 2 below come from the file and not from
    // memory.
    Prefs::reset();
    Prefs::open(path_);
    EXPECT_EQ(Prefs::getInt("MoneyNoob"), 2);
}

TEST_F(PrefsRecovery, AFloatThatIsNotFiniteIsRefusedAndTheFileNeverHoldsNull) {
    Prefs::open(path_);
    Prefs::setFloat("NoobLvl", 3);
    // Each refused value must leave the stored 3 in place. The JSON library would write any of
    // these as null, and the loader drops a null float, so the key would be lost at the next
    // start.
    for (float bad : {NAN, INFINITY, -INFINITY}) Prefs::setFloat("NoobLvl", bad);
    EXPECT_EQ(Prefs::getFloat("NoobLvl"), 3);
    EXPECT_TRUE(Log::contains("not a finite number"));
    ASSERT_TRUE(Prefs::save());
    EXPECT_EQ(slurp(path_).find("null"), std::string::npos) << slurp(path_);
}

TEST_F(PrefsRecovery, TwoInstancesOnOneFileEachWriteThroughTheirOwnTemporary) {
    Prefs::open(path_);
    // The store is opened before the fork, so both processes begin with the same content and path,
    // each in its own memory. From here they save to one file with no lock between them in this
    // test.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const char* who = child == 0 ? "child" : "parent";
    int failures = 0;
    for (int i = 0; i < 200; ++i) {
        Prefs::setInt(who, i);
        if (!Prefs::save()) ++failures;
    }
    // _exit() ends the child here, without running the rest of the test program or flushing
    // buffers copied from the parent. Its exit code carries whether any save failed.
    if (child == 0) ::_exit(failures == 0 ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Json doc;
    std::string error;
    // The test asks for a file that parses, and not whose keys it holds, as that depends on which
    // process saved last.
    EXPECT_TRUE(JsonLimits::load(path_, doc, error)) << error;
    EXPECT_NE(AtomicFile::temporaryPathFor(path_), path_ + ".tmp");
}

TEST_F(PrefsRecovery, TemporariesOfProcessesThatEndedAreRemovedOnOpen) {
    std::ofstream(path_ + ".tmp") << "{";            // the older single name
    // The number after the dash is a process id, here above the largest that Linux gives out.
    std::ofstream(path_ + ".tmp-999999999") << "{";  // no such process
    // The name for the calling process. This test is still running, so open() must see its owner
    // as alive.
    const std::string mine = AtomicFile::temporaryPathFor(path_);
    std::ofstream(mine) << "{";  // a running process's: left alone
    Prefs::open(path_);
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
    EXPECT_FALSE(fs::exists(path_ + ".tmp-999999999"));
    EXPECT_TRUE(fs::exists(mine));
}

TEST_F(PrefsRecovery, TextFromAReplayLoadsWithTheSameChecksAndNoFile) {
    std::string error;
    ASSERT_TRUE(Prefs::loadText(R"({"ints": {"MoneyNoob": 7, "bad": 5e9}, "floats": {"f": null}})", "replay", error));
    EXPECT_EQ(Prefs::getInt("MoneyNoob"), 7);
    // Only MoneyNoob is left: 5e9 is past the int range and the null float is not a number, so
    // both are dropped while the load itself succeeds.
    EXPECT_EQ(Prefs::keys().size(), 1u);
    EXPECT_TRUE(Prefs::path().empty());
    EXPECT_FALSE(Prefs::loadText(std::string(200, '[') + std::string(200, ']'), "replay", error));
    EXPECT_NE(error.find("replay:1:65: nested deeper than 64"), std::string::npos) << error;
    // An array parses but has no sections to read, so it is refused as a whole and not treated as
    // an empty store.
    EXPECT_FALSE(Prefs::loadText("[1]", "replay", error));
}

}  // namespace
}  // namespace wg::test
