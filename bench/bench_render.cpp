// Rendering costs on this machine's GL (llvmpipe in CI): the busy-level frame (500 enemies, 100
// projectiles, a HUD) and the showcase scene at 1280 × 720, each including glFinish so the
// software rasteriser's work is counted. Counters: draw calls, triangles. With WAVEGATE_BENCH_SHOTS=DIR
// each case writes its last frame to DIR/<case>.png, to compare pictures before and after a change.
// The main thread's instructions per measured frame, which the host's load does not move:
//   valgrind --tool=callgrind --separate-threads=yes --toggle-collect="*drawMeasuredFrame*"
//            build/bench/bench_render --benchmark_filter='BusyLevelFrame/500' --benchmark_min_time=0.01
// and read the first thread's total (callgrind.out.PID-01); the run's one iteration is one frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "bench/OffscreenBackend.h"
#include "engine/input/Screen.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/BlockModel.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Shadow.h"
#include "engine/render/Sky.h"
#include "engine/scene/AssetDb.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kWidth = wg::bench::kShotWidth, kHeight = wg::bench::kShotHeight;

wg::SdlBackend& backend() { return wg::bench::offscreenBackend("bench_render"); }

void drawFrame(wg::Scene& scene, wg::Renderer& r) {
    scene.frame(1.0f / 60);
    r.render(scene, kWidth, kHeight);
    glFinish();
}

// The measured frames, apart so that callgrind can count them alone (see the top of this file).
[[gnu::noinline]] void drawMeasuredFrame(wg::Scene& scene, wg::Renderer& r) { drawFrame(scene, r); }

void runFrames(benchmark::State& state, wg::Scene& scene, const std::string& shotName) {
    wg::Renderer& r = backend().renderer();
    wg::Screen::setSize(kWidth, kHeight);
    // A scene's first frames have the software rasteriser compile its shader variants (under callgrind
    // it still compiled in the third); the frames after them are what a player's frames cost.
    for (int i = 0; i < 6; ++i) drawFrame(scene, r);
    for (auto _ : state) drawMeasuredFrame(scene, r);
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(r.stats().triangles);
    state.counters["rendererCpuMs"] = r.stats().cpuMilliseconds;
    if (const char* dir = std::getenv("WAVEGATE_BENCH_SHOTS")) {
        std::string error;
        scene.frame(1.0f / 60);
        r.render(scene, kWidth, kHeight);
        if (!wg::Screenshot::writePng(std::string(dir) + "/" + shotName + ".png", kWidth, kHeight, error))
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    }
}

constexpr const char* kStandInPivots = R"(
        "pivots": [{"name": "Body", "position": [0, 0.75, 0]}, {"name": "Head", "parent": "Body", "position": [0, 0.55, 0]},
                   {"name": "ArmL", "parent": "Body", "position": [-0.34, 0.48, 0]}, {"name": "ArmR", "parent": "Body", "position": [0.34, 0.48, 0]},
                   {"name": "LegL", "position": [-0.13, 0.75, 0]}, {"name": "LegR", "position": [0.13, 0.75, 0]}],)";

std::shared_ptr<wg::Model> enemyModel(wg::Color c) {
    std::string error;
    auto m = wg::Model::fromJson(nlohmann::json::parse(std::string("{") + kStandInPivots + R"(
        "parts": [{"pivot": "Body", "offset": [0, 0.27, 0], "size": [0.52, 0.56, 0.28]},
                  {"pivot": "Head", "offset": [0, 0.21, 0], "size": [0.42, 0.42, 0.42]},
                  {"pivot": "ArmL", "offset": [0, -0.26, 0], "size": [0.16, 0.56, 0.16]},
                  {"pivot": "ArmR", "offset": [0, -0.26, 0], "size": [0.16, 0.56, 0.16]},
                  {"pivot": "LegL", "offset": [0, -0.37, 0], "size": [0.2, 0.75, 0.2]},
                  {"pivot": "LegR", "offset": [0, -0.37, 0], "size": [0.2, 0.75, 0.2]}]})"),
                                 error);
    for (auto& p : m->parts) p.color = c;
    m->parts[2].detail = m->parts[3].detail = true;  // the arms: only the Lod variant leaves them out
    return m;
}

// The stand-in's far figure, as the shipped walkers have theirs: torso and hanging arms as one box of
// the same outline, the legs as one (swinging with the left leg), the head.
std::shared_ptr<wg::Model> enemyFarModel(wg::Color c) {
    std::string error;
    auto m = wg::Model::fromJson(nlohmann::json::parse(std::string("{") + kStandInPivots + R"(
        "parts": [{"pivot": "Body", "offset": [0, 0.25, 0], "size": [0.84, 0.62, 0.28]},
                  {"pivot": "Head", "offset": [0, 0.21, 0], "size": [0.42, 0.42, 0.42]},
                  {"pivot": "LegL", "offset": [0.13, -0.37, 0], "size": [0.46, 0.75, 0.2]}]})"),
                                 error);
    for (auto& p : m->parts) p.color = c;
    return m;
}

struct EnemyLook {
    std::shared_ptr<wg::Model> model;
    float lodDistance;
    std::shared_ptr<wg::Model> farModel;
    float farDistance;
};

// The busy level with enemies of the given looks in turn.
void busyLevelFrame(benchmark::State& state, const char* name, const std::vector<EnemyLook>& kinds) {
    wg::Scene scene;
    backend();
    wg::GameObject* cam = scene.createObject("Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 18, -22});
    cam->transform().setEulerAngles({40, 0, 0});
    cam->addComponent<wg::Camera>();
    scene.createObject("Sun")->addComponent<wg::DirectionalLight>()->transform().setEulerAngles({50, -30, 0});
    scene.createObject("Sky")->addComponent<wg::Sky>();
    wg::GameObject* ground = scene.createObject("Ground");
    ground->transform().setLocalScale({60, 1, 60});
    ground->addComponent<wg::MeshRenderer>()->mesh = "plane";
    const int enemies = static_cast<int>(state.range(0));
    for (int i = 0; i < enemies; ++i) {
        wg::GameObject* e = scene.createObject("Enemy");
        e->transform().setPosition({(i % 25) * 1.2f - 15, 0, (i / 25) * 1.2f - 8});
        auto* model = e->addComponent<wg::BlockModel>();
        model->model.asset = kinds[i % kinds.size()].model;
        model->lodDistance = kinds[i % kinds.size()].lodDistance;
        model->farModel.asset = kinds[i % kinds.size()].farModel;
        model->farDistance = kinds[i % kinds.size()].farDistance;
        model->buildPivots();
        scene.createObject("Shadow", e)->addComponent<wg::Shadow>();
    }
    for (int i = 0; i < 100; ++i) {
        wg::GameObject* p = scene.createObject("Arrow");
        p->transform().setPosition({(i % 20) - 10.0f, 1.2f, (i / 20) * 2.0f});
        p->transform().setLocalScale({0.08f, 0.08f, 0.6f});
        p->addComponent<wg::MeshRenderer>()->color = {0.9f, 0.8f, 0.3f, 1};
    }
    wg::GameObject* hud = scene.createObject("HUD");
    hud->addComponent<wg::Canvas>();
    hud->addComponent<wg::RectTransform>();
    for (int i = 0; i < 16; ++i) {
        wg::GameObject* w = scene.createObject("Slot", hud);
        auto* rt = w->addComponent<wg::RectTransform>();
        rt->place({i / 16.0f + 0.03f, 0.06f}, {100, 100});
        w->addComponent<wg::Image>()->color = {0, 0, 0, 0.5f};
        wg::GameObject* t = scene.createObject("Count", w);
        t->addComponent<wg::RectTransform>()->place({0.5f, 0.5f}, {100, 100});
        t->addComponent<wg::Text>()->text = "×" + std::to_string(i);
    }
    runFrames(state, scene, std::string(name) + "_" + std::to_string(enemies));
}

wg::ContentLoader& shippedContent() {
    static wg::ContentLoader* content = [] {
        auto* c = new wg::ContentLoader(wg::ContentLoader::findRoot(""));  // WAVEGATE_CONTENT if set
        std::vector<wg::ContentError> errors;
        c->loadAssets(errors);
        return c;
    }();
    return *content;
}

// An enemy template's look as shipped: its BlockModel's model and lodDistance (read as data: the
// template's game components are not part of this engine-only benchmark).
EnemyLook shippedLook(const char* templateName) {
    std::ifstream in(shippedContent().templatePath(templateName));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto doc = nlohmann::json::parse(text, nullptr, false, true);
    if (doc.is_object() && doc.contains("components"))
        for (const auto& c : doc["components"])
            if (c.value("type", "") == "BlockModel" && c.contains("fields")) {
                const auto& f = c["fields"];
                return {wg::AssetDb::get<wg::Model>(f.value("model", "")), f.value("lodDistance", 0.0f),
                        wg::AssetDb::get<wg::Model>(f.value("farModel", "")), f.value("farDistance", 0.0f)};
            }
    return {nullptr, 0, nullptr, 0};
}

// Three stand-in figures of six parts, with their three-part far figure beyond the shipped walkers'
// farDistance when `far`; `lodDistance` as enemy content could set it (0: every part at every distance).
std::vector<EnemyLook> standIns(float lodDistance, bool far) {
    const float farDistance = far ? shippedLook("enemies/Zombie").farDistance : 0;
    std::vector<EnemyLook> looks;
    for (wg::Color c : {wg::Color{0.3f, 0.7f, 0.3f, 1}, wg::Color{0.8f, 0.8f, 0.7f, 1}, wg::Color{0.5f, 0.2f, 0.6f, 1}})
        looks.push_back({enemyModel(c), lodDistance, enemyFarModel(c), farDistance});
    return looks;
}

void BM_BusyLevelFrame(benchmark::State& state) { busyLevelFrame(state, "BusyLevelFrame", standIns(0, true)); }
BENCHMARK(BM_BusyLevelFrame)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// Without far figures: enemies farther than 30 m (about half of them here) drop their arms.
void BM_BusyLevelFrameLod(benchmark::State& state) { busyLevelFrame(state, "BusyLevelFrameLod", standIns(30, false)); }
BENCHMARK(BM_BusyLevelFrameLod)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// The busy level with Level 1's own walkers (zombie, runner, archer) as their templates show them.
void BM_BusyLevelShippedFrame(benchmark::State& state) {
    std::vector<EnemyLook> looks;
    for (const char* name : {"enemies/Zombie", "enemies/Runner", "enemies/Archer"}) {
        looks.push_back(shippedLook(name));
        if (!looks.back().model) return state.SkipWithError((std::string("no model for ") + name).c_str());
    }
    busyLevelFrame(state, "BusyLevelShippedFrame", looks);
}
BENCHMARK(BM_BusyLevelShippedFrame)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowcaseFrame(benchmark::State& state) {
    backend();
    wg::Scene scene;
    const char* root = std::getenv("WAVEGATE_CONTENT");
    wg::ContentLoader content(root ? root : wg::ContentLoader::findRoot(""));
    std::vector<wg::ContentError> errors;
    std::vector<wg::ObjectDesc> roots;
    if (!content.loadAssets(errors) || !content.loadScene("Showcase", roots, errors)) {
        state.SkipWithError("cannot load the Showcase scene");
        return;
    }
    scene.instantiateRoots(roots);
    scene.notifyLoaded();
    runFrames(state, scene, "ShowcaseFrame");
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
