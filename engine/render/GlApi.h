// GlApi: where GL's declarations come from. Natively libepoxy resolves the entry points of whatever
// context SDL made (desktop GL 3.3 or GLES 3); in the browser the context is WebGL 2, which is
// OpenGL ES 3.0 with emscripten's own headers.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace wg {

// Desktop GL takes "#version 330 core" shaders, GLES and WebGL "#version 300 es".
inline bool glIsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

}  // namespace wg
