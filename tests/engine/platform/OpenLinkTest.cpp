/*
 * Checks which addresses OpenLink accepts and how it hands them to the opener program. The fixture
 * puts a small shell script in the opener's place, which writes its arguments to a file; a test
 * opens an address, waits for the child process if one was started, and then reads that file or
 * checks that it does not exist. The opener and the launching switch are shared by the whole
 * process, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/OpenLink.h"

namespace wg {
namespace {

namespace fs = std::filesystem;

// A stand-in opener that writes how many arguments it got and each one on its own line.
class OpenLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        dir_ = fs::temp_directory_path() / ("wg-openlink-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left, since an old args
        // file would look like a started opener.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path script = dir_ / "opener";
        // The first redirect replaces the file and the later ones append, so it holds one run
        // only. The temporary stream closes at the end of the statement, and the script is
        // complete before it is used.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" > '" << args().string()
                              << "'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << args().string() << "'; done\n";
        // A newly written file is not executable, and the opener could not be started without
        // this.
        fs::permissions(script, fs::perms::owner_all);
        OpenLink::setOpener(script.string());
    }
    void TearDown() override {
        OpenLink::setLaunching(false);
        OpenLink::setOpener("xdg-open");
        fs::remove_all(dir_);
    }

    fs::path args() const { return dir_ / "args"; }

    // Gives an empty list if the opener never ran, because reading a file that is not there yields
    // no lines.
    std::vector<std::string> argsSeen() const {
        std::ifstream in(args());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Waiting for the child makes sure the args file is finished before it is read, and leaves no
    // zombie behind. The outcome is checked first because the pid has a meaning only for a started
    // opener. A failed ASSERT leaves this helper, not the test that called it.
    static void waitFor(const OpenLink::Result& r) {
        ASSERT_EQ(r.outcome, OpenLink::Outcome::Started);
        int status = 0;
        ASSERT_EQ(::waitpid(r.pid, &status, 0), r.pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    fs::path dir_;
};

TEST_F(OpenLinkTest, AnythingButAnHttpsAddressIsRefusedAndNothingStarts) {
    OpenLink::setLaunching(true);
    // Launching is on, so it is the address check alone that holds these back. The last row is too
    // long because the prefix comes on top of kMaxLength letters.
    const std::vector<std::string> refused = {
        "",
        "http://store.example/wavegate",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "xdg-open https://store.example",
        " https://store.example",
        "-https://store.example",
        "https://",
        "https:///etc/passwd",
        "https://store.example/a b",
        "https://store.example/\n--help",
        "https://store.example/\x01",
        "https://store.example/caf\xc3\xa9",
        "https://store.example/" + std::string(OpenLink::kMaxLength, 'a'),
    };
    for (const std::string& url : refused) {
        Log::clear();
        EXPECT_EQ(OpenLink::open(url).outcome, OpenLink::Outcome::Refused) << url;
        EXPECT_TRUE(Log::contains("only https:// addresses are opened")) << url;
    }
    EXPECT_FALSE(fs::exists(args()));
    // The scheme and host may be in capitals, and a query and fragment are allowed.
    EXPECT_TRUE(OpenLink::acceptable("HTTPS://Store.Example/app?id=7&ref=menu#top"));
}

TEST_F(OpenLinkTest, AHeadlessRunOnlyLogsTheAddress) {
    ASSERT_FALSE(OpenLink::launching());
    EXPECT_EQ(OpenLink::open("https://store.example/wavegate").outcome, OpenLink::Outcome::Logged);
    EXPECT_TRUE(Log::contains("https://store.example/wavegate"));
    EXPECT_FALSE(fs::exists(args()));
}

// Everything a shell would act on reaches the opener as one argument, byte for byte, and runs nothing.
TEST_F(OpenLinkTest, ShellSyntaxInTheAddressIsOneUntouchedArgument) {
    OpenLink::setLaunching(true);
    const std::string d = dir_.string();
    // Each piece would create a file in dir_ if a shell ran it. ${IFS} stands where a space would
    // be, because an address with a real space is refused before it gets to the opener.
    const std::string url = "https://store.example/x;touch${IFS}" + d + "/semi;$(touch${IFS}" + d +
                            "/sub)`touch${IFS}" + d + "/tick`&&touch${IFS}" + d + "/and|'\"*";
    waitFor(OpenLink::open(url));
    // "1" is the argument count, followed by the address on a single line.
    EXPECT_EQ(argsSeen(), (std::vector<std::string>{"1", url}));
    for (const char* planted : {"semi", "sub", "tick", "and"}) EXPECT_FALSE(fs::exists(dir_ / planted)) << planted;
}

TEST_F(OpenLinkTest, AMissingOpenerIsLoggedNotFatal) {
    OpenLink::setLaunching(true);
    OpenLink::setOpener((dir_ / "no-such-opener").string());
    // The failure is known by the time open returns, so the caller gets Failed and has no child to
    // wait for.
    EXPECT_EQ(OpenLink::open("https://store.example/wavegate").outcome, OpenLink::Outcome::Failed);
    EXPECT_TRUE(Log::contains("cannot start"));
}

}  // namespace
}  // namespace wg
