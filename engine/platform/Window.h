// Window: the SDL window the game draws into (resizable, optionally fullscreen on the desktop's
// resolution). Sizes in pixels of the drawable, which differs from window units on high-DPI screens.
#pragma once

#include <string>

struct SDL_Window;

namespace wg {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Needs SDL video initialised and the GL attributes set (GlContext::prepare) beforehand.
    bool create(const std::string& title, int width, int height, bool fullscreen, std::string& error);
    SDL_Window* handle() const { return window_; }
    void drawableSize(int& width, int& height) const;
    // Window units to drawable pixels (mouse and finger positions come in window units).
    float pixelScale() const;

private:
    SDL_Window* window_ = nullptr;
};

}  // namespace wg
