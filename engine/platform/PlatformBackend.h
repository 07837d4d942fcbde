// PlatformBackend: what the frame loop needs from the machine it runs on. The headless backend
// steps a fixed frame time and draws nothing; the SDL backend owns a window and a GL context.
#pragma once

namespace wg {

class Scene;

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    // Frame phase 1: turn platform events into input state. Returns false when the user asked to quit.
    virtual bool pollEvents(Scene& scene) = 0;
    // Seconds of real time the coming frame covers (measured in a window, fixed headless).
    virtual float frameDelta() = 0;
    // While on, frames cover a fixed step each, as headless: the console's `step` runs frames back
    // to back, and a measured delta would give them only the microseconds between them.
    virtual void setStepping(bool /*on*/) {}
    // Frame phase 9: draw and present (onGui runs here too). Does nothing headless.
    virtual void render(Scene& scene) = 0;
    virtual bool headless() const = 0;
};

}  // namespace wg
