// Screen: the size in pixels of what is presented (the window's drawable, or the offscreen target).
// Set by the platform backend; read by cameras and canvases. Pixel coordinates start at the top left.
#pragma once

namespace wg {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void setSize(int width, int height);

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

}  // namespace wg
