// Replays each target's corpus of seeds and every input that ever crashed a fuzz target: none may crash or
// abort now (an abort is a broken promise the entry point checks itself, see fuzz/FuzzEntries.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzEntries.h"

namespace {

namespace fs = std::filesystem;

// The name does three jobs: directory under fuzz/, text in the failure message, and suffix of the
// test name. It must match the directory exactly and be unique in kTargets.
struct Target {
    const char* name;
    int (*entry)(const std::uint8_t*, std::size_t);
};

const Target kTargets[] = {
    {"console_line", wg::fuzz::consoleLine},
    {"prefs_file", wg::fuzz::prefsFile},
    {"save_record", wg::fuzz::saveRecord},
    {"scene_file", wg::fuzz::sceneFile},
};

// Lists only regular files, without descending into subdirectories. The error_code overload yields
// no entries for a directory that cannot be opened, so a target without a crashes directory gives
// an empty list instead of an exception. Sorting fixes the replay order, which directory_iterator
// leaves unspecified.
std::vector<fs::path> inputs(const std::string& target, const char* kind) {
    std::vector<fs::path> out;
    const fs::path dir = fs::path(WAVEGATE_SOURCE_DIR) / "fuzz" / target / kind;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryStoredInputRunsThroughItsEntryPoint) {
    const Target& t = GetParam();
    const auto seeds = inputs(t.name, "corpus");
    // Only the corpus must hold something: a misspelt target name would otherwise find no files
    // and pass without running anything.
    EXPECT_FALSE(seeds.empty()) << "fuzz/" << t.name << "/corpus holds no seed";
    auto all = seeds;
    for (const auto& crash : inputs(t.name, "crashes")) all.push_back(crash);
    for (const auto& file : all) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. An empty
        // file gives size 0 with a non-null pointer.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(t.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
