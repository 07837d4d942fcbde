// A run is quiet on the terminal unless asked (--verbose), and can be listened to afterwards
// (--audio-out): what the two options accept and what the log echoes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/CommandLine.h"

namespace wg {
namespace {

TEST(QuietRunOptions, AudioOutTakesAWavPathAndVerboseIsAFlag) {
    CommandLine cli;
    auto r = cli.parse({"--headless", "--audio-out", "/tmp/run.wav", "--verbose"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.audioOut, "/tmp/run.wav");
    EXPECT_TRUE(r.options.verbose);
    EXPECT_FALSE(cli.parse({}).options.verbose);
    for (const char* bad : {"run.mp3", ".wav", "run"})
        EXPECT_NE(cli.parse({"--audio-out", bad}).error.find("ending in .wav"), std::string::npos) << bad;
}

TEST(QuietRunOptions, TerminalGetsWarningsAndErrorsUnlessVerbose) {
    Log::setEcho(true);
    Log::clear();
    for (bool verbose : {false, true}) {
        Log::setEchoLevel(verbose ? LogLevel::Info : LogLevel::Warning);
        testing::internal::CaptureStderr();
        Log::info("Type7");
        Log::warning("careful");
        Log::error("broken");
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_EQ(shown.find("Type7") != std::string::npos, verbose) << shown;
        EXPECT_NE(shown.find("warning: careful"), std::string::npos);
        EXPECT_NE(shown.find("error: broken"), std::string::npos);
    }
    // The console's `log` still has every line.
    EXPECT_EQ(Log::takeNew().size(), 6u);
    Log::setEchoLevel(LogLevel::Warning);
    Log::setEcho(false);
}

}  // namespace
}  // namespace wg
