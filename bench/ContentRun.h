// ContentRun: the shipped content loaded headless for a benchmark — build list, assets, a scene
// manager over one Scene — with a load that reports failures to the benchmark and a fixed-step frame.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace wg {

class ContentRun {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    ContentRun() {
        Log::setEcho(false);
        Prefs::reset();
        std::vector<ContentError> errors;
        content.loadBuildList(errors);
        content.loadAssets(errors);
        scenes = &scene.system<SceneManager>();
        scenes->setContent(&content);
    }

    // Loads the named scene now; on failure the benchmark is skipped with the first error.
    bool load(benchmark::State& state, const char* name) {
        std::vector<ContentError> errors;
        if (scenes->loadNow(name, errors)) return true;
        state.SkipWithError(errors.empty() ? "the scene did not load" : errors.front().text().c_str());
        return false;
    }

    void frame() {
        Input::beginFrame(kDt);
        scene.frame(kDt);
    }

    ContentLoader content{ContentLoader::findRoot("")};
    Scene scene;
    SceneManager* scenes = nullptr;
};

}  // namespace wg
