// Frame time of a scene. `deltaTime` is scaled by `timeScale`; inside fixedUpdate it is the fixed step.
#pragma once

namespace wg {

struct Time {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float time = 0;                  // game time since the scene world started (scaled)
    float unscaledTime = 0;
    float realtimeSinceStartup = 0;  // measured in a window, simulated from the fixed step headless
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall is not replayed as dozens of physics steps
    float timeScale = 1;
    int frameCount = 0;
    int targetFrameRate = -1;

    // Double-precision clocks the schedulers compare against, so long runs do not drift.
    double timeD = 0;
    double unscaledTimeD = 0;
};

}  // namespace wg
