// Main of every test executable: headless video and audio, the repository's content folder, a
// quiet log on stderr — so a test binary behaves the same under CTest and when run by hand.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("WAVEGATE_CONTENT", WAVEGATE_SOURCE_DIR "/content", 0);
    if (!std::getenv("WAVEGATE_TEST_LOG")) wg::Log::setEcho(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
