// Core costs: update dispatch, Ref resolution, routine resume, template instantiate + destroy.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/Scene.h"

namespace wg {

class Spinner : public Component {
public:
    float angle = 0;
    void update() override { angle += 1.0f; }
};
// Registering the field lets tenObjectTemplate look up "angle" by name and give it a starting
// value.
WG_REGISTER(Spinner) { type.field("angle", &Spinner::angle); }

class Waiter : public Component {
public:
    // Never finishes: it suspends again after every resume, so the benchmark can tick the same
    // routines for as long as it runs.
    Routine loop() {
        for (;;) co_await nextFrame();
    }
};
WG_REGISTER(Waiter) {}

}  // namespace wg

using namespace wg;

// One frame over 10,000 updating components; reported per component.
static void BM_UpdateDispatch(benchmark::State& state) {
    Scene scene;
    const int n = 10000;
    // Interleave allocations of other kinds so the objects are not trivially adjacent.
    std::vector<std::unique_ptr<int[]>> noise;
    for (int i = 0; i < n; ++i) {
        scene.createObject("o")->addComponent<Spinner>();
        noise.emplace_back(new int[16]);
    }
    // Done before timing, so the one-off cost of starting 10,000 components does not count towards
    // the dispatch cost.
    scene.frame(0.0f);  // starts them
    for (auto _ : state) scene.frame(0.0f);
    state.SetItemsProcessed(state.iterations() * n);
    // The rate is components per second over all iterations, and inverting it gives seconds per
    // component: 10,000 components in a 20 µs frame show as 2 ns.
    state.counters["ns/component"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

static void BM_RefResolve(benchmark::State& state) {
    Scene scene;
    std::vector<Ref<Spinner>> refs;
    for (int i = 0; i < 1000; ++i) refs.emplace_back(scene.createObject("o")->addComponent<Spinner>());
    std::size_t i = 0;
    for (auto _ : state) {
        Spinner* s = refs[i].get();
        benchmark::DoNotOptimize(s);
        // Wraps by mask, which needs a power of two: after 511 comes 512 & 511 = 0. Only the first
        // 512 of the 1,000 references are resolved, and no division is added to the time measured.
        i = (i + 1) & 511;
    }
}
BENCHMARK(BM_RefResolve);

// Routines each waiting one frame; reported per resume. 1,000 fit the caches, 10,000 do not.
static void BM_RoutineResume(benchmark::State& state) {
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* w = scene.createObject("w")->addComponent<Waiter>();
        w->startRoutine(w->loop());
    }
    // Ticks the routines alone, without scene.frame, so the frame count has to be moved on by hand
    // here.
    for (auto _ : state) scene.routines().tick(scene.time()), scene.time().frameCount++;
    state.counters["ns/resume"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Builds the template in memory with no content file: a root and nine parts, each with a Spinner,
// which makes ten objects and ten components per instance.
static std::shared_ptr<Template> tenObjectTemplate() {
    auto tpl = std::make_shared<Template>();
    tpl->name = "Figure";
    tpl->root.name = "Root";
    tpl->root.tag = "Enemy";
    // The component descriptions keep the address of this type info, so it must stay a reference
    // to the registry's object; a local copy would leave them dangling after the return.
    const TypeInfo& spinner = TypeRegistry::of<Spinner>();
    for (int i = 0; i < 9; ++i) {
        ObjectDesc part;
        part.name = "Part" + std::to_string(i);
        part.position = {0, static_cast<float>(i) * 0.1f, 0};
        ComponentDesc cd{&spinner, true, {}};
        // Parts override angle with 1.5, so instantiating also pays for setting nine fields; the
        // root's Spinner has no overrides.
        cd.fields.push_back({spinner.field("angle"), Value(1.5f)});
        part.components.push_back(cd);
        tpl->root.children.push_back(part);
    }
    tpl->root.components.push_back(ComponentDesc{&spinner, true, {}});
    return tpl;
}

// The time reported covers the full cycle of instantiate, destroy and one zero-length frame for
// ten objects, not the instantiation alone.
static void BM_InstantiateDestroy10(benchmark::State& state) {
    Scene scene;
    auto tpl = tenObjectTemplate();
    for (auto _ : state) {
        GameObject* o = scene.instantiate(tpl.get(), {1, 2, 3}, Quat(1, 0, 0, 0));
        benchmark::DoNotOptimize(o);
        scene.destroy(o);
        scene.frame(0.0f);
    }
}
BENCHMARK(BM_InstantiateDestroy10)->Unit(benchmark::kMicrosecond);

// A wave of 300 enemies of 20 objects each, the camera among the first half of the level's objects:
// the lookups the camera, the hero's targeting and the bot make every frame or every death.
static void BM_FindByTag(benchmark::State& state) {
    Scene scene;
    std::vector<std::unique_ptr<int[]>> noise;
    for (int enemy = 0; enemy < 300; ++enemy) {
        GameObject* root = scene.createObject("Zombie");
        root->setTag("Enemy");
        for (int part = 0; part < 19; ++part) {
            scene.createObject("Part", root);
            noise.emplace_back(new int[16]);
        }
        // The camera follows 151 enemies of 20 objects, so 3,020 of the 6,001 objects are created
        // before it.
        if (enemy == 150) scene.createObject("Camera")->setTag("MainCamera");
    }
    // Argument 0 collects all 300 tagged roots, argument 1 finds the single camera; the label
    // tells the two apart in the results.
    const bool allEnemies = state.range(0) == 0;
    for (auto _ : state) {
        if (allEnemies)
            benchmark::DoNotOptimize(scene.findAllWithTag("Enemy"));
        else
            benchmark::DoNotOptimize(scene.findWithTag("MainCamera"));
    }
    state.SetLabel(allEnemies ? "findAllWithTag(Enemy)" : "findWithTag(MainCamera)");
}
BENCHMARK(BM_FindByTag)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
