// App: the frame loop. Each frame: backend.pollEvents (input) -> scene.frame(dt) -> backend.render,
// then the prefs store is flushed if a value changed. A run ends on quit(), when the backend reports
// the user closed the game, or when the run length (frames / seconds of frame time) is used up.
#pragma once

#include <functional>
#include <vector>

namespace wg {

class PlatformBackend;
class Scene;

class App {
public:
    App(Scene& scene, PlatformBackend& backend) : scene_(scene), backend_(backend) {}

    // Limits run(): stop after `frames` frames and/or `seconds` of summed frame deltas (-1 = no limit).
    void setRunLength(int frames, float seconds) {
        maxFrames_ = frames;
        maxSeconds_ = seconds;
    }

    // Runs frames until the run ends; returns the exit code.
    int run();
    // One frame. Returns false once the run should end (quit asked, window closed).
    bool frame();

    // Ends the run after the current frame (or at once between frames); also flushes prefs.
    void quit(int exitCode = 0);
    bool quitting() const { return quitting_; }
    int exitCode() const { return exitCode_; }

    // Called after every frame's render (frame-end work of other modules, e.g. screenshots).
    void addFrameEndHook(std::function<void()> hook) { frameEndHooks_.push_back(std::move(hook)); }
    // Called once when the run ends, before prefs are written out.
    void addExitHook(std::function<void()> hook) { exitHooks_.push_back(std::move(hook)); }

    Scene& scene() { return scene_; }
    PlatformBackend& backend() { return backend_; }
    int framesRun() const { return framesRun_; }

    // Runs the exit hooks and writes prefs; run() does it, console-driven runs call it themselves.
    void shutdown();
    // True once setRunLength's frames or seconds are used up (loops other than run() ask it).
    bool runLengthUsed() const;

private:
    Scene& scene_;
    PlatformBackend& backend_;
    int maxFrames_ = -1;
    float maxSeconds_ = -1;
    int framesRun_ = 0;
    double secondsRun_ = 0;
    bool quitting_ = false;
    bool shutDown_ = false;
    int exitCode_ = 0;
    std::vector<std::function<void()>> frameEndHooks_;
    std::vector<std::function<void()>> exitHooks_;
};

}  // namespace wg
