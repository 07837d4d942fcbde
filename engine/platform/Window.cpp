/*
 * Owns one SDL window from create to the destructor and relates its window units to drawable
 * pixels.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

namespace wg {

Window::~Window() {
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::create(const std::string& title, int width, int height, bool fullscreen, std::string& error) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    return true;
}

void Window::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // Falls back to the size in window units when the drawable reports none, which makes
    // pixelScale 1.
    if (width <= 0 || height <= 0) SDL_GetWindowSize(window_, &width, &height);
}

float Window::pixelScale() const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    drawableSize(dw, dh);
    // A 1280-unit-wide window with a 2560-pixel drawable gives 2; a zero width gives 1 instead of
    // dividing by zero.
    return ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
}

}  // namespace wg
