/*
 * Copies sprites into one square RGBA buffer, filling shelves from left to right, and hands out
 * their UV rectangles. A request looks the sprite up by pointer first; a new one is given a place,
 * copied in and checked for opacity, and the buffer is marked dirty so its user can tell that the
 * pixels changed.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cstring>

namespace wg {

// The white block is 4 by 4 texels, and the first shelf starts at x = 4 so no sprite lands on it.
SpriteAtlas::SpriteAtlas() : pixels_(static_cast<std::size_t>(kSize) * kSize * 4, 0) {
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) std::memset(&pixels_[(static_cast<std::size_t>(y) * kSize + x) * 4], 255, 4);
}

bool SpriteAtlas::pack(const Sprite& s, int& x, int& y) {
    const int w = s.width + 2, h = s.height + 2;  // one texel of padding against bleeding
    if (w > kSize || h > kSize) return false;
    if (shelfX_ + w > kSize) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h > kSize) return false;
    // Steps inside the padding: a first sprite of 32 by 32 takes a 34 by 34 cell at x = 4 and its
    // pixels start at (5, 1).
    x = shelfX_ + 1;
    y = shelfY_ + 1;
    shelfX_ += w;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

Vec4 SpriteAtlas::uv(const std::shared_ptr<Sprite>& sprite) {
    const float texel = 1.0f / kSize;
    // Runs from the centre of texel 0 to the centre of texel 1, so linear filtering reads only
    // white.
    const Vec4 white(0.5f * texel, 0.5f * texel, 1.5f * texel, 1.5f * texel);
    // A pixel buffer shorter than its stated size is turned away here, before the row copies could
    // read past its end.
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
        sprite->rgba.size() < static_cast<std::size_t>(sprite->width) * sprite->height * 4)
        return white;
    auto it = packed_.find(sprite.get());
    if (it != packed_.end()) return it->second.uv;
    int x = 0, y = 0;
    if (!pack(*sprite, x, y)) return (packed_[sprite.get()] = Packed{white, false}).uv;
    for (int row = 0; row < sprite->height; ++row)
        std::memcpy(&pixels_[(static_cast<std::size_t>(y + row) * kSize + x) * 4],
                    &sprite->rgba[static_cast<std::size_t>(row) * sprite->width * 4],
                    static_cast<std::size_t>(sprite->width) * 4);
    kept_.push_back(sprite);
    dirty_ = true;
    const Vec4 r(x * texel, y * texel, (x + sprite->width) * texel, (y + sprite->height) * texel);
    bool opaque = true;
    // Alpha is the fourth byte of each texel: 3, 7, 11 and so on.
    for (std::size_t i = 3; i < static_cast<std::size_t>(sprite->width) * sprite->height * 4; i += 4)
        opaque = opaque && sprite->rgba[i] == 255;
    return (packed_[sprite.get()] = Packed{r, opaque}).uv;
}

bool SpriteAtlas::opaque(const std::shared_ptr<Sprite>& sprite) const {
    auto it = packed_.find(sprite.get());
    return it != packed_.end() && it->second.opaque;
}

}  // namespace wg
