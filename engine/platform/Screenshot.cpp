/*
 * Copies the current GL framebuffer into memory, turns it upright and encodes it as a PNG.
 * writePng checks the path first, then reads the pixels, then writes, so a refused path costs no
 * read. A GL context has to be current during the call.
 */
#include "engine/platform/Screenshot.h"

#include <algorithm>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/render/GlApi.h"

namespace wg {

std::vector<std::uint8_t> Screenshot::readPixels(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    if (pixels.empty()) return pixels;
    // Rows must come back without padding. An alignment of 8 would stretch a 3 pixel row from 12
    // bytes to 16 and run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; images start at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in. With height 5, rows 0 and 4 then 1 and 3 change places, and
    // row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &pixels[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &pixels[static_cast<std::size_t>(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the picture is opaque
    return pixels;
}

bool Screenshot::validPath(const std::string& path, std::string& error) {
    // The path comes from the command line or the console: take it as a plain file name only.
    if (path.empty() || path.find('\0') != std::string::npos) return error = "screenshot path is empty", false;
    // The match is case-sensitive and needs a character before the extension, so a.png passes
    // while .png alone does not.
    if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0)
        return error = "screenshot path must end in .png: " + path, false;
    return true;
}

bool Screenshot::writePng(const std::string& path, int width, int height, std::string& error) {
    if (!validPath(path, error)) return false;
    const auto pixels = readPixels(width, height);
    if (pixels.empty()) return error = "nothing to capture (size 0)", false;
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4))
        return error = "cannot write " + path, false;
    return true;
}

}  // namespace wg
