// AutoplayRun: one whole level game in the test's process, as `wavegate --autoplay` or `--replay`
// plays it — the shipped content, prefs in memory with the chosen hero, a headless backend that may
// be recorded or replayed, the level loaded before the first frame. The bot, a script of input, or a
// replay plays it; the end state's hash says where it ended.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputReplay.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdControllerSet.h"
#include "game/autoplay/EndStateHash.h"
#include "game/level/GameController.h"

namespace wg::test {

class AutoplayRun {
public:
    static constexpr const char* kVersion = "test-version";

    // `replay` set: its seed, step and scene; else `seed` and `scene`, and a recording is kept.
    explicit AutoplayRun(const std::string& scene = "Level1", std::uint64_t seed = 1, int hero = 0,
                         const InputRecording* replay = nullptr)
        : content_(ContentLoader::findRoot("")), backend_(replay ? replay->frameStep : 1.0f / 60.0f) {
        Log::setEcho(false);
        Input::reset();
        EventSystem::reset();
        Prefs::reset();
        Prefs::setInt(GameController::kChoiceHeroKey, hero);
        std::vector<ContentError> errors;
        content_.loadBuildList(errors);
        content_.loadAssets(errors);
        for (const auto& e : errors) ADD_FAILURE() << e.text();
        PlatformBackend* backend = &backend_;
        if (replay) {
            replay_ = std::make_unique<InputReplay>(backend_, *replay);
            backend = replay_.get();
            seed = replay->seed;
        } else {
            InputRecording header;
            header.gameVersion = kVersion;
            header.seed = seed;
            header.settings["scene"] = scene;
            recorder_ = std::make_unique<InputRecorder>(backend_, header);
            backend = recorder_.get();
        }
        scene_.random().reseed(seed);
        app_ = std::make_unique<App>(scene_, *backend);
        auto& scenes = scene_.system<SceneManager>();
        scenes.setContent(&content_);
        EXPECT_TRUE(scenes.loadNow(replay ? replay->setting("scene") : scene, errors));
        AdControllerSet::ensure(scene_);
    }

    ~AutoplayRun() {
        recorder_.reset();
        Input::reset();
        EventSystem::reset();
    }

    Scene& scene() { return scene_; }
    App& app() { return *app_; }
    std::string hash() const { return EndStateHash::of(scene_); }
    // The recording so far, as a file would hold it.
    std::string recordingText() const { return recorder_ ? recorder_->text() : std::string(); }

    // Runs frames until the App quits or `maxFrames` have run.
    void run(int maxFrames) {
        app_->setRunLength(maxFrames, -1);
        app_->run();
    }
    // Runs one frame, then `between` (input for the next frame), `frames` times.
    void frames(int frames, const std::function<void()>& between = {}) {
        for (int i = 0; i < frames; ++i) {
            app_->frame();
            if (between) between();
        }
    }

private:
    ContentLoader content_;
    Scene scene_;
    HeadlessBackend backend_;
    std::unique_ptr<InputRecorder> recorder_;
    std::unique_ptr<InputReplay> replay_;
    std::unique_ptr<App> app_;
};

// The recording `text` played back in a fresh run; the hash it ends on.
inline std::string replayHash(const std::string& text) {
    std::istringstream in(text);
    InputRecording recording;
    std::string error;
    EXPECT_TRUE(InputReplay::parse(in, "run", AutoplayRun::kVersion, recording, error)) << error;
    AutoplayRun again("", 1, 0, &recording);
    again.run(recording.frames);
    EXPECT_EQ(again.app().framesRun(), recording.frames);
    return again.hash();
}

}  // namespace wg::test
