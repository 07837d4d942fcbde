# The WebAssembly build (make web): on when configured through emcmake, off otherwise.
#
# The engine modules keep their own CMakeLists: in this build they skip their find_package /
# pkg_check_modules calls and get the same target names from here instead, pointing at
#   - SDL 2.26 and Bullet 3.24 built with emscripten by scripts/install-web-deps.sh into
#     $WAVEGATE_WEB_CACHE/prefix (outside the clone);
#   - the host's header-only glm, nlohmann-json and stb, through a folder that holds only them (the
#     host's /usr/include itself must never reach emscripten's compiler);
#   - WebGL 2 (OpenGL ES 3.0) in place of libepoxy.
# Tests, benchmarks, tools and fuzzers are native only; cmake/WebPage.cmake builds the page.

if(DEFINED EMSCRIPTEN AND EMSCRIPTEN)
  set(wg_web_default ON)
else()
  set(wg_web_default OFF)
endif()
option(WAVEGATE_WEB "Build the game as a WebAssembly page (needs emcmake)" ${wg_web_default})
if(NOT WAVEGATE_WEB)
  return()
endif()
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "WAVEGATE_WEB needs emscripten's toolchain: configure with `emcmake cmake` (or run `make web`)")
endif()

if(DEFINED ENV{WAVEGATE_WEB_CACHE} AND NOT "$ENV{WAVEGATE_WEB_CACHE}" STREQUAL "")
  set(wg_web_cache_default "$ENV{WAVEGATE_WEB_CACHE}")
else()
  set(wg_web_cache_default "$ENV{HOME}/.cache/wavegate-web")
endif()
set(WAVEGATE_WEB_CACHE "${wg_web_cache_default}" CACHE PATH "Where scripts/install-web-deps.sh keeps the web libraries and npm packages")
set(WG_WEB_PREFIX ${WAVEGATE_WEB_CACHE}/prefix)
foreach(lib SDL2 BulletDynamics BulletCollision LinearMath)
  if(NOT EXISTS ${WG_WEB_PREFIX}/lib/lib${lib}.a)
    message(FATAL_ERROR "${WG_WEB_PREFIX}/lib/lib${lib}.a is missing: run scripts/install-web-deps.sh first")
  endif()
endforeach()

# Exceptions: content and console input are parsed by code that reports bad input by throwing.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its library has coroutines only under std::experimental (engine/core/ToolchainCompat.h), which
# the compiler accepts with a deprecation note on every routine.
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(wg_web_headers ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${wg_web_headers})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  if(NOT EXISTS ${wg_web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${wg_web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm INTERFACE ${wg_web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${wg_web_headers})

add_library(SDL2::SDL2 INTERFACE IMPORTED GLOBAL)
target_include_directories(SDL2::SDL2 INTERFACE ${WG_WEB_PREFIX}/include/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE ${WG_WEB_PREFIX}/lib/libSDL2.a)

add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::BULLET INTERFACE ${WG_WEB_PREFIX}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${WG_WEB_PREFIX}/lib/libBulletSoftBody.a
                      ${WG_WEB_PREFIX}/lib/libBulletDynamics.a ${WG_WEB_PREFIX}/lib/libBulletCollision.a
                      ${WG_WEB_PREFIX}/lib/libLinearMath.a)

# GL comes from the browser: WebGL 2 is OpenGL ES 3.0, which our shaders are written for.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
target_link_options(PkgConfig::EPOXY INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
