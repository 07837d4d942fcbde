// Console round trip inside the process: one `get` line parsed, dispatched, answered (goal: < 50 µs).
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/App.h"
#include "engine/platform/Console.h"
#include "engine/platform/ConsoleCommands.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace wg {

class BenchController : public Component {
public:
    int coinScoreForTraps = 25;
};

WG_REGISTER(BenchController) { type.field("coinScoreForTraps", &BenchController::coinScoreForTraps); }

namespace {

void BM_ConsoleGetField(benchmark::State& state) {
    Log::setEcho(false);
    Scene scene;
    HeadlessBackend backend;
    App app(scene, backend);
    auto& scenes = scene.system<SceneManager>();
    // A scene of some size, so lookups by path are not trivially short.
    for (int i = 0; i < 500; ++i) scene.createObject("Filler" + std::to_string(i));
    scene.createObject("GameController")->addComponent<BenchController>();
    Console console;
    auto commands = ConsoleCommands::install(console, app, scenes);
    const std::string line =
        R"({"cmd":"get","object":"GameController","component":"BenchController","field":"coinScoreForTraps"})";
    for (auto _ : state) benchmark::DoNotOptimize(console.handleLine(line));
}
BENCHMARK(BM_ConsoleGetField)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wg

BENCHMARK_MAIN();
