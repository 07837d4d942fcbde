// GlContext: an OpenGL 3.3 core context on a Window (what GLES 3.0 offers, so a phone port keeps
// the same renderer), with vsync when the driver allows it. libepoxy resolves GL entry points.
#pragma once

#include <string>

namespace wg {

class Window;

class GlContext {
public:
    GlContext() = default;
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Sets the context attributes; call after SDL video is up and before the window is created.
    static void prepare();
    bool create(Window& window, bool vsync, std::string& error);
    void swap(Window& window);
    std::string description() const;  // "GL version / renderer"

private:
    void* context_ = nullptr;
};

}  // namespace wg
