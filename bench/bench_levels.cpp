// Loading each campaign level headless: parse the level file, build every object, awake them and
// build the navigation mesh; templates cached (as from the second level on) and cold. The goal is
// under 40 ms a level.
#include <string>

#include "bench/ContentRun.h"

namespace {

void BM_LoadLevel(benchmark::State& state) {
    wg::ContentRun run;
    const std::string name = "Level" + std::to_string(state.range(0));
    state.SetLabel(name);
    for (auto _ : state)
        if (!run.load(state, name.c_str())) break;
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

// The same with every template read and parsed again: a level opened first thing after start-up.
void BM_LoadLevelCold(benchmark::State& state) {
    wg::ContentRun run;
    const std::string name = "Level" + std::to_string(state.range(0));
    state.SetLabel(name);
    for (auto _ : state) {
        run.content.clearCache();
        if (!run.load(state, name.c_str())) break;
    }
}
BENCHMARK(BM_LoadLevelCold)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
