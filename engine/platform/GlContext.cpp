/*
 * Asks SDL for a double-buffered GL context, creates it on a window, makes it current and swaps
 * that window's buffers. prepare only records the wishes in SDL, and create is where they take
 * effect or fail. description queries GL itself, so it belongs after a successful create.
 */
#include "engine/platform/GlContext.h"

#include <SDL.h>

#include "engine/platform/Window.h"
#include "engine/render/GlApi.h"

namespace wg {

GlContext::~GlContext() {
    // The pointer is null if create never ran or failed, and then there is nothing to delete.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

void GlContext::prepare() {
#ifdef __EMSCRIPTEN__
    // WebGL 2: an OpenGL ES 3.0 context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

bool GlContext::create(Window& window, bool vsync, std::string& error) {
    context_ = SDL_GL_CreateContext(window.handle());
    if (!context_) {
        error = std::string("cannot create a GL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window.handle(), static_cast<SDL_GLContext>(context_));
#ifdef __EMSCRIPTEN__
    (void)vsync;  // the page's animation frames are the swap interval
#else
    // Adaptive vsync first, then plain; offscreen surfaces may refuse both, which is fine.
    if (vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // Interval 0 is requested outright, because a new context may start out synchronised.
    if (!vsync) SDL_GL_SetSwapInterval(0);
#endif
    return true;
}

void GlContext::swap(Window& window) { SDL_GL_SwapWindow(window.handle()); }

std::string GlContext::description() const {
    // glGetString gives null when it fails, for example without a current context; "?" then stands
    // in, as a std::string must not be built from null.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

}  // namespace wg
