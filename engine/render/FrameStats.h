// FrameStats: what the renderer did for the last frame (shown by the F3 overlay and benchmarks).
#pragma once

namespace wg {

struct FrameStats {
    int drawCalls = 0;
    long triangles = 0;
    int instances = 0;
    int culled = 0;             // instances outside the view, never sent to the GPU
    int uiCulled = 0;           // interface elements not drawn: transparent, off the screen or under an opaque one
    float cpuMilliseconds = 0;  // building and issuing the frame, not waiting for the GPU
};

}  // namespace wg
