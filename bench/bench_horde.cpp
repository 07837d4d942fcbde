// The horde level as shipped, headless: its director hurried on (a portal and a hero that cannot
// fall, the first wave at once and large) until 2,000 enemies are alive, then the frame at that
// size, all of it — crowd, physics, enemies, animators — on one core. Goal: under 4 ms. The hero
// stands clear of the roads, but the archers' stray shots find him across the open field: fallen,
// he would stop every enemy's own logic and the frame would measure a level at rest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ContentRun.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Camera.h"
#include "game/level/GameController.h"
#include "game/player/PlayerMotor.h"
#include "game/waves/HordeDirector.h"

namespace wg {
namespace {

struct HordeRun : ContentRun {
    HordeDirector* director = nullptr;

    int live() const { return static_cast<int>(scene.findAllWithTag("Enemy").size()); }

    bool fill(benchmark::State& state, int target) {
        if (!load(state, "Horde")) return false;
        GameObject* hero = scene.findWithTag("Player");
        hero->transform().setPosition({28, 0, 20});  // away from every road
        hero->getComponent<PlayerMotor>()->hpPlayer = 1e9f;
        scene.findWithTag("GameController")->getComponent<GameController>()->portalLifeCount = 1 << 30;
        director = scene.find("Waves")->getComponent<HordeDirector>();
        director->maxAlive = target;
        director->firstWaveCount = 1 << 20;
        director->spawnPerSecond = 240;
        director->pauseLeft = 0;
        for (int i = 0; i < 60 * 120 && live() < target; ++i) frame();
        if (live() < target) return state.SkipWithError("the horde never reached its size"), false;
        return true;
    }
};

[[gnu::noinline]] void runHordeFrames(HordeRun& run, int frames) {
    for (int i = 0; i < frames; ++i) run.frame();
}

// Arg: live enemies.
void BM_HordeFrame(benchmark::State& state) {
    HordeRun run;
    if (!run.fill(state, static_cast<int>(state.range(0)))) return;
    for (auto _ : state) runHordeFrames(run, 1);
    state.counters["alive"] = run.live();
    state.counters["released"] = run.director->released;
    if (run.scene.findWithTag("Player")->getComponent<PlayerMotor>()->finish)
        state.SkipWithError("the hero fell: the enemies stood idle");
}
BENCHMARK(BM_HordeFrame)->Arg(1000)->Arg(2000)->Iterations(120)->Unit(benchmark::kMillisecond);

// Enemies whose feet are inside the camera's picture.
int onScreen(Scene& scene, const Camera& camera, int width, int height) {
    int n = 0;
    for (GameObject* e : scene.findAllWithTag("Enemy")) {
        const Vec3 p = camera.worldToScreenPoint(e->transform().position(), width, height);
        if (p.z > 0 && p.x >= 0 && p.x < width && p.y >= 0 && p.y < height) ++n;
    }
    return n;
}

// The whole game frame in a window at 1280 x 720 — events, simulation, drawing, presenting — with
// the horde filled to N and seen from high above the portal, the whole field in the picture. Needs a
// display (Xvfb will do); on llvmpipe the drawing is done by the CPU too. Counters: frames per
// second (from the median frame), the median frame's simulation and drawing (with presenting) apart,
// and enemies on screen.
void BM_HordeWindowFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("needs a display (DISPLAY unset)");
    SdlBackend::Options options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    SdlBackend window(options);
    std::string error;
    if (!window.open(error)) return state.SkipWithError(error.c_str());
    HordeRun run;
    if (!run.fill(state, static_cast<int>(state.range(0)))) return;
    GameObject* cam = run.scene.findWithTag("MainCamera");
    run.scene.findWithTag("Player")->getComponent<PlayerMotor>()->cameraMain = nullptr;  // the view stays put
    cam->transform().setPosition({0, 96, -14});
    cam->transform().lookAt({0, 0, 0});
    std::vector<double> frames, simulating, drawing;
    const auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        window.pollEvents(run.scene);
        const auto t1 = std::chrono::steady_clock::now();
        run.frame();
        run.scene.time().targetFrameRate = -1;  // the game holds 60; the bench measures what it could do
        const auto t2 = std::chrono::steady_clock::now();
        window.render(run.scene);
        const auto t3 = std::chrono::steady_clock::now();
        frames.push_back(ms(t0, t3));
        simulating.push_back(ms(t1, t2));
        drawing.push_back(ms(t2, t3));
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    const double frame = median(frames);
    state.counters["fps"] = frame > 0 ? 1000 / frame : 0;
    state.counters["frame_ms"] = frame;
    state.counters["simulate_ms"] = median(simulating);
    state.counters["draw_ms"] = median(drawing);  // drawing and presenting
    state.counters["onScreen"] = onScreen(run.scene, *cam->getComponent<Camera>(), 1280, 720);
    state.counters["alive"] = run.live();
}
BENCHMARK(BM_HordeWindowFrame)->Arg(1000)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace wg

BENCHMARK_MAIN();
