// 500 animated blocky figures: the cost of one frame's animator pass (goal: well under 0.5 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/scene/Scene.h"

namespace wg {

// Receives the footstep event of the run cycle.
class StepCounter : public Component {
public:
    int steps = 0;
    void Step() { ++steps; }
};
// The clip events in figureController name their method as text, so this registered name has to
// stay the same as the "Step" written there.
WG_REGISTER(StepCounter) { type.method("Step", &StepCounter::Step); }

namespace {

// One controller with two states. "Run" is true by default and nothing here changes it, so the
// figures stay in the Run state and keep paying for its five tracks and two events per 0.6 s loop.
// Track paths such as "Body/ArmL" are relative to the object that holds the Animator.
std::shared_ptr<AnimatorController> figureController() {
    std::string error;
    auto c = AnimatorController::fromJson(nlohmann::json::parse(R"({
        "default": "Run",
        "parameters": {"Run": true},
        "states": {
            "Idle": {"clip": {"duration": 2, "loop": true,
                              "tracks": [{"path": "Body/Head", "rotation": [[0, 0, 0, 0], [1, 0, 10, 0], [2, 0, 0, 0]]}]},
                     "transitions": [{"to": "Run", "when": {"Run": true}}]},
            "Run": {"clip": {"duration": 0.6, "loop": true,
                             "tracks": [
                                 {"path": "Body", "position": [[0, 0, 1, 0], [0.15, 0, 1.08, 0], [0.3, 0, 1, 0], [0.45, 0, 1.08, 0], [0.6, 0, 1, 0]]},
                                 {"path": "Body/ArmL", "rotation": [[0, -40, 0, 0], [0.3, 40, 0, 0], [0.6, -40, 0, 0]]},
                                 {"path": "Body/ArmR", "rotation": [[0, 40, 0, 0], [0.3, -40, 0, 0], [0.6, 40, 0, 0]]},
                                 {"path": "LegL", "rotation": [[0, 35, 0, 0], [0.3, -35, 0, 0], [0.6, 35, 0, 0]]},
                                 {"path": "LegR", "rotation": [[0, -35, 0, 0], [0.3, 35, 0, 0], [0.6, -35, 0, 0]]}],
                             "events": [{"time": 0.15, "method": "Step"}, {"time": 0.45, "method": "Step"}]},
                    "transitions": [{"to": "Idle", "when": {"Run": false}}]}
        }
    })"), error);
    // A controller that was refused comes back null with the reason in error; throwing stops the
    // benchmark from timing figures that have nothing to play.
    if (!c) throw std::runtime_error(error);
    return c;
}

// Each figure is seven objects, so 500 figures make 3,500. The child names and nesting must match
// the track paths in figureController. All animators share the one controller.
void buildFigures(Scene& scene, int count) {
    auto controller = figureController();
    for (int i = 0; i < count; ++i) {
        GameObject* root = scene.createObject("Figure");
        GameObject* body = scene.createObject("Body", root);
        scene.createObject("Head", body);
        scene.createObject("ArmL", body);
        scene.createObject("ArmR", body);
        scene.createObject("LegL", root);
        scene.createObject("LegR", root);
        root->addComponent<StepCounter>();
        auto* anim = root->addComponent<Animator>();
        anim->controller.asset = controller;
        // The offsets run from 0 to 36 * 0.013 = 0.468 s, inside the 0.6 s clip, and repeat from
        // figure 37 on.
        anim->advance(0.013f * static_cast<float>(i % 37));  // out of step, as a crowd is
    }
}

void BM_AnimatorPass(benchmark::State& state) {
    Scene scene;
    buildFigures(scene, static_cast<int>(state.range(0)));
    AnimatorSystem& system = scene.system<AnimatorSystem>();
    // Calls the animator system directly, so the rest of the frame is not timed. At 1/60 s a step,
    // one run cycle takes 36 passes.
    for (auto _ : state) system.animate(scene, 1.0f / 60.0f);
    // Counts one item per figure per pass, which makes the reported rate figures animated per
    // second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorPass)->Arg(500)->Unit(benchmark::kMicrosecond);

// The whole frame around it, to see the pass is what the animators cost.
void BM_SceneFrameWithAnimators(benchmark::State& state) {
    Scene scene;
    buildFigures(scene, static_cast<int>(state.range(0)));
    for (auto _ : state) scene.frame(1.0f / 60.0f);
}
BENCHMARK(BM_SceneFrameWithAnimators)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wg

BENCHMARK_MAIN();
