// HeadlessBackend: the machine of tests, tools and the automation console — no window, no audio
// device, a fixed frame step so that a run with the same seed and inputs is the same run.
#pragma once

#include "engine/platform/PlatformBackend.h"

namespace wg {

class HeadlessBackend : public PlatformBackend {
public:
    explicit HeadlessBackend(float frameStep = 1.0f / 60.0f) : frameStep_(frameStep) {}

    bool pollEvents(Scene& scene) override;
    float frameDelta() override { return frameStep_; }
    void render(Scene& scene) override;
    bool headless() const override { return true; }

    void setFrameStep(float seconds) { frameStep_ = seconds; }

private:
    float frameStep_;
};

}  // namespace wg
