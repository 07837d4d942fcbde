// VideoSettings: the player's display choices that the window backend applies — for now whether
// presenting waits for the display's refresh (vsync). Game code sets it; the SDL backend applies a
// change at its next frame.
#pragma once

namespace wg {

class VideoSettings {
public:
    static bool vsync();
    static void setVsync(bool on);
    // Counts changes, so a backend applies each one once.
    static int revision();
};

}  // namespace wg
