// Screenshot: reads the current framebuffer (before it is presented) and writes it as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wg {

class Screenshot {
public:
    // RGBA, top row first.
    static std::vector<std::uint8_t> readPixels(int width, int height);
    // Only paths ending in ".png" are written; false with a reason otherwise or on an I/O failure.
    static bool writePng(const std::string& path, int width, int height, std::string& error);
    static bool validPath(const std::string& path, std::string& error);
};

}  // namespace wg
