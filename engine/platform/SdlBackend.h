// SdlBackend: the machine with a screen — an SDL window with a GL 3.3 core context, vsync, input
// from the keyboard, mouse and fingers, and the renderer. With `offscreen` it picks SDL's offscreen
// video driver on purpose (EGL + llvmpipe, no display needed) and steps a fixed frame time, so
// headless renders and screenshots are reproducible.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FramePacer.h"
#include "engine/platform/GlContext.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

union SDL_Event;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace wg {

class SdlBackend : public PlatformBackend {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool offscreen = false;
        bool vsync = true;
        float fixedStep = 0;  // > 0: every frame covers this many seconds (offscreen runs use 1/60)
        float steppedFrame = 1.0f / 60.0f;  // what a console-stepped frame covers
        std::string title = "Wavegate";
    };

    explicit SdlBackend(Options options);
    ~SdlBackend() override;

    // Opens SDL video, the window, the context and the renderer; false with a reason.
    bool open(std::string& error);

    bool pollEvents(Scene& scene) override;
    float frameDelta() override;
    void setStepping(bool on) override;
    void render(Scene& scene) override;
    // Offscreen runs have no display for anyone to look at: they count as headless.
    bool headless() const override { return options_.offscreen; }

    // Writes the next rendered frame to `path` (PNG) before it is presented.
    void requestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    // Draws the scene as it stands and writes it to `path` at once (the console's screenshot).
    bool captureNow(Scene& scene, const std::string& path, std::string& error);
    // The result of the last screenshot: empty on success.
    const std::string& screenshotError() const { return screenshotError_; }
    bool screenshotPending() const { return !screenshotPath_.empty(); }

    Renderer& renderer() { return *renderer_; }
    int framesPresented() const { return framesPresented_; }
    // Seconds from open() to the first frame handed to the display.
    double firstFrameSeconds() const { return firstFrameSeconds_; }
    std::string glDescription() const { return context_.description(); }
    // Median time of render + present over the frames so far (milliseconds; 0 before any).
    double medianFrameMilliseconds() const;

private:
    // Vsync changes and the frame cap, after each present.
    void applyDisplaySettings(Scene& scene);
    void handleEvent(Scene& scene, const SDL_Event& e);
    void handlePadPlug(const SDL_Event& e);
    Vec2 toPixels(float windowX, float windowY) const;
    int fingerSlot(long long sdlFinger, bool allocate);
    void updateScreenSize();

    Options options_;
    Window window_;
    GlContext context_;
    std::unique_ptr<Renderer> renderer_;
    bool sdlUp_ = false;
    std::chrono::steady_clock::time_point openedAt_, lastFrame_;
    bool firstPoll_ = true;
    bool stepping_ = false;
    float lastDelta_ = 1.0f / 60.0f;
    FramePacer pacer_;
    // Open game controllers by joystick instance id; plugged in and out while the game runs.
    using PadHandle = std::unique_ptr<SDL_GameController, void (*)(SDL_GameController*)>;
    std::map<int, PadHandle> pads_;
    bool padsUp_ = false;
    int vsyncRevision_ = 0;
    std::map<long long, int> fingers_;
    std::string screenshotPath_, screenshotError_;
    int framesPresented_ = 0;
    std::vector<float> frameMs_;
    double firstFrameSeconds_ = -1;
};

}  // namespace wg
