// A held trap preview on level 1 as shipped, headless (goal: under 20 µs per frame for the ray, the
// snap and the trigger validity). BM_HeldPreviewStep is the placement step alone while the finger
// drags across grid cells; the two frame benchmarks run whole frames without and with a preview
// dragged about, so their difference is what holding a preview costs, trigger tests included.
// Run with --benchmark_repetitions=5 for medians.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/ContentRun.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Template.h"
#include "game/level/GameController.h"
#include "game/traps/BuildTrap.h"
#include "game/traps/BuildTrapSiystem.h"
#include "game/traps/ButtonIsPressed.h"

namespace wg {
namespace {

// Stands in for a shipped trap when the level has no chooser yet: a box trigger and a BuildTrap.
TemplateRef benchTrap() {
    auto tpl = std::make_shared<Template>();
    tpl->name = "BenchTrap";
    tpl->root.name = "BenchTrap";
    tpl->root.tag = "Trap";
    tpl->root.layer = 2;
    const TypeInfo& box = TypeRegistry::of<BoxCollider>();
    const TypeInfo& bt = TypeRegistry::of<BuildTrap>();
    tpl->root.components.push_back({&box, true, {{box.field("isTrigger"), Value(true)}}});
    tpl->root.components.push_back({&bt, true, {{bt.field("mainTrap"), Value(PathRefValue{"", ""})}}});
    return TemplateRef{tpl};
}

struct HeldPreview : ContentRun {
    BuildTrapSiystem* bts = nullptr;
    int step = 0;

    bool setUp(benchmark::State& state) {
        Screen::setSize(1280, 720);
        if (!load(state, "Level1")) return false;
        for (int i = 0; i < 60; ++i) frame();  // past the first frame's starts and the hero's landing
        bts = scene.findObjectOfType<BuildTrapSiystem>();
        if (!bts) addController();
        if (!bts->toBuildPrefub) bts->toBuildPrefub = benchTrap();
        if (GameController* gc = bts->gc.get()) gc->coinScoreForTraps = 1000000;
        bts->needLvlForTrap = -100;
        return true;
    }

    void addController() {
        GameObject* o = scene.createObject("BenchBuildTrapSystem");
        bts = o->addComponent<BuildTrapSiystem>();
        bts->bPress = o->addComponent<ButtonIsPressed>();
        bts->lm = 1;  // the ground's layer
        frame();      // start: the hub and the hero
    }

    bool startHolding(benchmark::State& state) {
        dragFinger();
        bts->bPress->buttonPressed = true;
        for (int i = 0; i < 10 && !bts->preBuildedTrapGO; ++i) frame();
        if (!bts->preBuildedTrapGO) state.SkipWithError("no preview: the camera ray found nothing");
        return static_cast<bool>(bts->preBuildedTrapGO);
    }

    // Across a few grid cells in front of the hero and back, so the snap and the trigger change.
    void dragFinger() {
        static constexpr float kXs[] = {560, 600, 640, 680, 720, 680, 640, 600};
        Input::setMousePosition({kXs[step++ % 8], 620});
    }
};

void BM_HeldPreviewStep(benchmark::State& state) {
    HeldPreview run;
    if (!run.setUp(state) || !run.startHolding(state)) return;
    int moves = 0;
    for (auto _ : state) {
        const Vec3 before = run.bts->gridPoint;
        run.dragFinger();
        Input::beginFrame(0);
        run.bts->update();
        moves += run.bts->gridPoint != before;
    }
    // Share of steps whose ray found the ground at a new grid point (a miss would be cheaper).
    state.counters["newCell"] = benchmark::Counter(moves, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeldPreviewStep)->Unit(benchmark::kMicrosecond);

void BM_Level1FrameNoPreview(benchmark::State& state) {
    HeldPreview run;
    if (!run.setUp(state)) return;
    for (auto _ : state) {
        run.dragFinger();
        run.frame();
    }
}
BENCHMARK(BM_Level1FrameNoPreview)->Unit(benchmark::kMicrosecond);

void BM_Level1FrameHeldPreview(benchmark::State& state) {
    HeldPreview run;
    if (!run.setUp(state) || !run.startHolding(state)) return;
    int invalid = 0;
    for (auto _ : state) {
        run.dragFinger();
        run.frame();
        invalid += run.bts->bTrap && run.bts->bTrap->cantBuind;
    }
    state.counters["invalid"] = benchmark::Counter(invalid, benchmark::Counter::kAvgIterations);
    state.counters["x"] = run.bts->gridPoint.x;
    state.counters["z"] = run.bts->gridPoint.z;
}
BENCHMARK(BM_Level1FrameHeldPreview)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wg

BENCHMARK_MAIN();
