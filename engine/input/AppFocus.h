// AppFocus: whether the game has the player's attention — its window focused, the app in the
// foreground. The SDL backend reports changes; game code polls it (a pause on losing it). Starts
// focused, so headless runs and tests never see a loss unless they inject one.
#pragma once

namespace wg {

class AppFocus {
public:
    static bool focused();
    static void setFocused(bool focused);
    // Back to focused (tests, scene restarts).
    static void reset() { setFocused(true); }
};

}  // namespace wg
