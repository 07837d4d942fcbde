/*
 * Builds the version text line by line from the game's build constants and from what the SDL and
 * Bullet libraries report about themselves, each line ending in a newline so that a caller can
 * print the result unchanged.
 */
#include "app/VersionReport.h"

#include <LinearMath/btScalar.h>
#include <SDL.h>

#include <cstdio>

#include "wavegate/BuildInfo.h"

namespace {

std::string numbers(const SDL_version& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

}  // namespace

std::string VersionReport::sdlVersion() {
    // SDL is a shared library: the one loaded may be newer than the headers the game was built with.
    SDL_version linked;
    SDL_GetVersion(&linked);
    SDL_version compiled;
    SDL_VERSION(&compiled);
    std::string text = numbers(linked);
    // The second version is added only on a mismatch, so equal versions give a plain "2.30.0".
    if (numbers(linked) != numbers(compiled)) text += " (built with " + numbers(compiled) + ")";
    return text;
}

std::string VersionReport::bulletVersion() {
    const int v = btGetVersion();  // 324 is 3.24
    char text[16];
    // The zero padding matters: 305 must read 3.05, while a plain %d would print 3.5.
    std::snprintf(text, sizeof text, "%d.%02d", v / 100, v % 100);
    return text;
}

std::string VersionReport::text(const std::string& glDescription) {
    std::string out = std::string("wavegate ") + wg::build::kVersion + "\n";
    out += "SDL " + sdlVersion() + "\n";
    out += "Bullet " + bulletVersion() + "\n";
    out += std::string("Recast/Detour ") + wg::build::kRecastVersion + "\n";
    out += "GL " +
           (glDescription.empty() ? std::string("(no window open; add --offscreen to probe one)") : glDescription) +
           "\n";
    return out;
}
