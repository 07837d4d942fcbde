// CarouselMotion: the motion every carousel of the game shares — the trap chooser, the shop's item
// carousel and its recipe carousel. Entries sit at evenly spread scroll-bar values over 0..1, the
// entry whose band holds the scroll position is in focus, the scroll bar glides toward it and the
// entries ease toward their sizes, a little each frame.
#pragma once

#include <vector>

namespace wg {
class GameObject;
class Transform;
}  // namespace wg

class CarouselMotion {
public:
    static constexpr float kScrollbarGlide = 0.3f;
    static constexpr float kEntryGrowth = 0.1f;
    static constexpr float kFocusScale = 1.0f;
    static constexpr float kOtherScale = 0.8f;

    // Spreads one scroll-bar value per entry evenly over 0..1; false (and nothing in focus) with
    // fewer than two entries.
    static bool spread(std::vector<float>& pos, int entries);
    // The entry whose band (half a step either side, both ends open) holds `scrollPos`, or -1.
    static int entryAt(const std::vector<float>& pos, float scrollPos);
    // One frame of motion: the scroll bar of `scrollbar` glides toward `to`; entry `focus` among the
    // children of `entries` grows toward full size while the others shrink (z scale 0: cards are flat).
    static void glide(wg::GameObject* scrollbar, float to);
    static void scaleEntries(wg::Transform& entries, int focus);
};
