// Scene loading: a 1,000-object scene file read, checked and built (goal: under 30 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace wg {

class BenchCrate : public Component {
public:
    int hp = 0;
    float weight = 0;
    Vec3 drift{0};
    Ref<GameObject> anchor;
};

// These names are what writeContent puts in the scene's "type" and "fields" entries, so a rename
// has to be made in both places.
WG_REGISTER(BenchCrate) {
    type.field("hp", &BenchCrate::hp)
        .field("weight", &BenchCrate::weight)
        .field("drift", &BenchCrate::drift)
        .field("anchor", &BenchCrate::anchor);
}

namespace {

// 100 groups of 10 objects (a parent and 9 children), each with a component and a reference.
std::filesystem::path writeContent() {
    // The process id keeps two benchmark runs at the same time from writing to, or removing, each
    // other's directory.
    const auto root = std::filesystem::temp_directory_path() / ("wg-bench-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "build.json") << R"({"scenes": ["Big"]})";
    std::ofstream out(root / "scenes" / "Big.json");
    out << "{\"objects\": [\n";
    for (int g = 0; g < 100; ++g) {
        // The comma goes before every group but the first, because JSON allows none after the
        // last. A group sets only hp; the references are on its crates.
        out << (g ? ",\n" : "") << "{\"name\": \"Group" << g << "\", \"tag\": \"Group\", \"position\": [" << g
            << ", 0, 0], \"components\": [{\"type\": \"BenchCrate\", \"fields\": {\"hp\": 10}}], \"children\": [";
        // Crate names repeat in every group, while group names are unique, so each anchor refers
        // to its parent by group name: 900 references in all.
        for (int c = 0; c < 9; ++c)
            out << (c ? "," : "") << "{\"name\": \"Crate" << c << "\", \"position\": [0, " << c
                << ", 0], \"rotation\": [0, 45, 0], \"components\": [{\"type\": \"BenchCrate\", \"fields\": "
                   "{\"hp\": 3, \"weight\": 1.5, \"drift\": [0, 1, 0], \"anchor\": {\"ref\": \"Group"
                << g << "\"}}}]}";
        out << "]}";
    }
    out << "\n]}\n";
    // The stream is closed as the function returns, so Big.json is fully written before the caller
    // loads it.
    return root;
}

void BM_LoadThousandObjectScene(benchmark::State& state) {
    Log::setEcho(false);
    const auto root = writeContent();
    ContentLoader content(root.string());
    std::vector<ContentError> errors;
    content.loadBuildList(errors);
    Scene scene;
    auto& scenes = scene.system<SceneManager>();
    scenes.setContent(&content);
    // Writing the files and reading the build list stay outside the timed loop; each iteration
    // loads the scene again into the same Scene.
    for (auto _ : state) {
        if (!scenes.loadNow("Big", errors)) state.SkipWithError(errors.front().text().c_str());
        benchmark::DoNotOptimize(scene.objects().size());
    }
    // Shows the object count after the last load, to compare with the 100 * (1 + 9) = 1,000 that
    // the file describes.
    state.counters["objects"] = static_cast<double>(scene.objects().size());
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wg

BENCHMARK_MAIN();
