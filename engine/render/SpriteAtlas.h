// SpriteAtlas: packs every sprite the UI draws into one RGBA texture (append-only shelves, so a
// sprite keeps its place once packed). Texel (0,0) is white, for untextured quads.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace wg {

class SpriteAtlas {
public:
    static constexpr int kSize = 1024;

    SpriteAtlas();
    // UV rectangle (u0, v0, u1, v1) of a sprite, packing it first if new; a sprite that does not
    // fit any more maps to the white texel.
    Vec4 uv(const std::shared_ptr<Sprite>& sprite);
    // Whether every texel of the sprite as packed is fully opaque. False for one not packed yet (so
    // asking never changes where sprites go) or that did not fit.
    bool opaque(const std::shared_ptr<Sprite>& sprite) const;
    bool dirty() const { return dirty_; }
    void markClean() { dirty_ = false; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

private:
    bool pack(const Sprite& s, int& x, int& y);
    std::vector<std::uint8_t> pixels_;
    struct Packed {
        Vec4 uv;
        bool opaque = false;
    };
    std::unordered_map<const Sprite*, Packed> packed_;
    std::vector<std::shared_ptr<Sprite>> kept_;  // packed sprites stay alive so their keys stay unique
    int shelfX_ = 4, shelfY_ = 0, shelfH_ = 4;
    bool dirty_ = true;
};

}  // namespace wg
