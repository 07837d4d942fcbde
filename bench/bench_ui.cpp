// Interface drawing costs on this machine's GL (llvmpipe in CI) at 1280 × 720: the shipped HUDs alone
// (the scene's camera switched off, so only the clear and the interface are drawn), and Level 1's
// whole picture during a wave for comparison, each including glFinish. The scene stands still while
// it is timed. Counters: draw calls, triangles, uiCulled (elements left out as hidden).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

#include "bench/ContentRun.h"
#include "bench/OffscreenBackend.h"
#include "engine/input/Screen.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"

namespace {

constexpr int kWidth = wg::bench::kShotWidth, kHeight = wg::bench::kShotHeight;

wg::SdlBackend& backend() { return wg::bench::offscreenBackend("bench_ui"); }

// Loads the scene, optionally presses a button, runs it `seconds`, then times its picture (the
// interface alone unless `withWorld`).
void timedFrame(benchmark::State& state, const char* scene, float seconds, const char* press, bool withWorld) {
    backend();
    wg::Screen::setSize(kWidth, kHeight);
    wg::ContentRun run;
    if (!run.load(state, scene)) return;
    run.frame();
    if (press) {
        wg::GameObject* o = run.scene.find(press);
        wg::Button* b = o ? o->getComponent<wg::Button>() : nullptr;
        if (!b) return state.SkipWithError("no such button");
        b->click();
    }
    for (int i = 0; i < static_cast<int>(seconds / wg::ContentRun::kDt); ++i) run.frame();
    if (wg::Camera* camera = wg::Camera::main(run.scene); camera && !withWorld) camera->setEnabled(false);
    wg::Renderer& r = backend().renderer();
    for (auto _ : state) {
        r.render(run.scene, kWidth, kHeight);
        glFinish();
    }
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(r.stats().triangles);
    state.counters["uiCulled"] = r.stats().uiCulled;
}

// Level 1 a few seconds in: the whole HUD, the first hint, the trap chooser.
void BM_HudLevel1(benchmark::State& state) { timedFrame(state, "Level1", 3, nullptr, false); }
BENCHMARK(BM_HudLevel1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the pause panel open over the HUD.
void BM_HudLevel1Paused(benchmark::State& state) {
    timedFrame(state, "Level1", 3, "HUD/PauseControls/PauseButton", false);
}
BENCHMARK(BM_HudLevel1Paused)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shop from the main menu: panels over panels.
void BM_HudShop(benchmark::State& state) { timedFrame(state, "ShopMainMenu", 1, nullptr, false); }
BENCHMARK(BM_HudShop)->Unit(benchmark::kMillisecond)->UseRealTime();

// Level 1's whole picture 12 s into its first wave: the world, its enemies and the HUD.
void BM_Level1WaveFrame(benchmark::State& state) { timedFrame(state, "Level1", 12, "HUD/StartWave", true); }
BENCHMARK(BM_Level1WaveFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
