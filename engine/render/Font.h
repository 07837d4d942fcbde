// Font: DejaVu Sans baked once into a single-channel glyph atlas (Latin, Latin-1, Cyrillic,
// punctuation, arrows and the heart sign) and laid out into quads. CPU side only; the renderer
// uploads `pixels`. Sizes are in the caller's units (canvas units, pixels or world units).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace wg {

struct GlyphQuad {
    Vec2 min, max;      // relative to the text block's top left, y down
    Vec2 uvMin, uvMax;
};

struct TextLayoutResult {
    Vec2 size{0};  // width of the widest line, total height
};

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakeSize = 44;

    // Loads and bakes; false (with a logged reason) if the file is missing or unreadable.
    bool load(const std::string& path = kDefaultPath);
    bool loaded() const { return !pixels.empty(); }
    // The process-wide default font, loaded on first use.
    static Font& defaultFont();

    // Lays out UTF-8 text at `size` (the line height is size × kLineSpacing). Lines break at '\n' and,
    // when maxWidth > 0, between words that would overflow. Quads are appended to `out`.
    TextLayoutResult layout(std::string_view utf8, float size, float maxWidth, std::vector<GlyphQuad>& out,
                            std::vector<float>* lineWidths = nullptr, std::vector<int>* lineStarts = nullptr) const;
    bool hasGlyph(char32_t c) const { return glyphs_.count(c) != 0; }

    static constexpr float kLineSpacing = 1.2f;
    std::vector<std::uint8_t> pixels;  // kAtlasSize², one byte of coverage per texel

    static char32_t decodeUtf8(std::string_view s, std::size_t& i);

private:
    struct Glyph {
        Vec2 offMin, offMax;  // at kBakeSize, relative to the pen on the baseline
        Vec2 uvMin, uvMax;
        float advance = 0;
    };
    const Glyph* glyph(char32_t c) const;
    float wordWidth(std::string_view s, std::size_t from, float scale) const;
    std::unordered_map<char32_t, Glyph> glyphs_;
    float ascent_ = 0;
};

}  // namespace wg
