#include "engine/platform/App.h"

#include "engine/platform/PlatformBackend.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/QuitRequest.h"
#include "engine/scene/Scene.h"

namespace wg {

bool App::frame() {
    if (quitting_) return false;
    if (!backend_.pollEvents(scene_)) {
        quit(0);
        return false;
    }
    const float dt = backend_.frameDelta();
    scene_.frame(dt);
    if (const QuitRequest* asked = scene_.findSystem<QuitRequest>(); asked && asked->requested())
        quit(asked->exitCode());
    backend_.render(scene_);
    for (auto& hook : frameEndHooks_) hook();
    ++framesRun_;
    secondsRun_ += dt;
    // Writing at the frame's end batches every change a frame makes into one atomic write.
    Prefs::flushIfDirty();
    return !quitting_;
}

bool App::runLengthUsed() const {
    if (maxFrames_ >= 0 && framesRun_ >= maxFrames_) return true;
    // A small slack so that 5 s at 1/60 s per frame is 300 frames, not 301 from rounding.
    if (maxSeconds_ >= 0 && secondsRun_ + 1e-6 >= maxSeconds_) return true;
    return false;
}

int App::run() {
    while (!quitting_ && !runLengthUsed())
        if (!frame()) break;
    shutdown();
    return exitCode_;
}

void App::quit(int exitCode) {
    if (!quitting_) exitCode_ = exitCode;
    quitting_ = true;
}

void App::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (auto& hook : exitHooks_) hook();
    Prefs::flushIfDirty();
}

}  // namespace wg
