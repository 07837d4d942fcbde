/*
 * Bakes fixed ranges of a TrueType font into one coverage atlas with stb_truetype, then turns
 * UTF-8 text into textured quads. load must succeed first: it fills the pixels, the glyph table
 * and the ascent, and layout returns an empty result while there are no pixels. Metrics are kept
 * at kBakeSize, so layout merely scales them to the size asked for.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"

namespace wg {

namespace {

// A run of code points starting at first: {0x20, 0x5F} covers 0x20 to 0x7E.
struct Range {
    int first, count;
};
// What the game's two languages and its HUD need.
constexpr Range kRanges[] = {
    {0x20, 0x5F},    // ASCII
    {0xA0, 0x60},    // Latin-1: ×, «, », °, №-like signs
    {0x400, 0x60},   // Cyrillic
    {0x2010, 0x18},  // dashes, quotes, ellipsis
    {0x2116, 1},     // №
    {0x2190, 4},     // arrows
    {0x2605, 2},     // stars
    {0x2665, 1},     // ♥
};

}  // namespace

// The static is initialised on the first call and then shared. A failed load is not retried here;
// callers get a font whose loaded() is false.
Font& Font::defaultFont() {
    static Font font = [] {
        Font f;
        f.load();
        return f;
    }();
    return font;
}

// Both failure returns come before any member is written, so a failed call leaves the font as it
// was.
bool Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("Font: cannot open " + path);
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        Log::error("Font: " + path + " is not a TrueType font");
        return false;
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // stb's scale makes ascent minus descent equal to kBakeSize, so the stored ascent is in baked
    // pixels.
    ascent_ = static_cast<float>(asc) * stbtt_ScaleForPixelHeight(&info, kBakeSize);

    pixels.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pc{};
    // Stride 0 means tightly packed rows. The padding of 2 keeps filtered sampling at a glyph's
    // edge from picking up its neighbour.
    stbtt_PackBegin(&pc, pixels.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr);
    stbtt_PackSetOversampling(&pc, 1, 1);
    for (const Range& r : kRanges) {
        std::vector<stbtt_packedchar> packed(r.count);
        stbtt_pack_range range{};
        range.font_size = kBakeSize;
        range.first_unicode_codepoint_in_range = r.first;
        range.num_chars = r.count;
        range.chardata_for_range = packed.data();
        stbtt_PackFontRanges(&pc, ttf.data(), 0, &range, 1);
        for (int i = 0; i < r.count; ++i) {
            const stbtt_packedchar& p = packed[i];
            // Both tests are needed: a space has an empty box too, but its advance must still move
            // the pen.
            if (p.x1 == p.x0 && p.xadvance == 0) continue;  // not in the font
            Glyph g;
            g.offMin = Vec2(p.xoff, p.yoff);
            g.offMax = Vec2(p.xoff2, p.yoff2);
            g.uvMin = Vec2(p.x0, p.y0) / static_cast<float>(kAtlasSize);
            g.uvMax = Vec2(p.x1, p.y1) / static_cast<float>(kAtlasSize);
            g.advance = p.xadvance;
            glyphs_[static_cast<char32_t>(r.first + i)] = g;
        }
    }
    stbtt_PackEnd(&pc);
    return true;
}

// Decodes the character at i, which must be inside s, and moves i past it. Bytes D0 96 give (0x10
// << 6) | 0x16 = 0x416. Since i moves by at least one even on bad input, loops over a string
// always end; a three-byte character cut after two bytes yields two question marks.
char32_t Font::decodeUtf8(std::string_view s, std::size_t& i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // The bounds test comes first, so a sequence cut off by the end of the string is never read
    // past it.
    auto cont = [&](std::size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) return i += 1, c;
    if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
        const char32_t r = ((c & 0x1F) << 6) | (b(i + 1) & 0x3F);
        return i += 2, r;
    }
    if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
        const char32_t r = ((c & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
        return i += 3, r;
    }
    if ((c & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        const char32_t r =
            ((c & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) | (b(i + 3) & 0x3F);
        return i += 4, r;
    }
    return i += 1, U'?';  // malformed byte: show something and move on
}

// Characters outside the atlas fall back to '?'; null is returned when that is absent as well.
const Font::Glyph* Font::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find(U'?');
    return it != glyphs_.end() ? &it->second : nullptr;
}

// Sums the same scaled advances that layout adds to its pen, so the predicted width matches what
// the word will take.
float Font::wordWidth(std::string_view s, std::size_t from, float scale) const {
    float w = 0;
    for (std::size_t i = from; i < s.size();) {
        const char32_t c = decodeUtf8(s, i);
        if (c == U' ' || c == U'\n') break;
        if (const Glyph* g = glyph(c)) w += g->advance * scale;
    }
    return w;
}

TextLayoutResult Font::layout(std::string_view s, float size, float maxWidth, std::vector<GlyphQuad>& out,
                              std::vector<float>* lineWidths, std::vector<int>* lineStarts) const {
    TextLayoutResult result;
    if (!loaded() || size <= 0) return result;
    const float scale = size / kBakeSize;
    const float lineHeight = size * kLineSpacing;
    // Half of the extra line spacing goes above the text. At size 44 the scale is 1 and the line
    // height 52.8, so the baseline lies 4.4 plus the ascent below the line's top.
    const float baselineOffset = (lineHeight - size) * 0.5f + ascent_ * scale;
    float penX = 0;
    int line = 0;
    // Runs once per line, as endLine does, so the two optional lists end up with matching entries.
    // Starts index into out as a whole, including quads the caller already had there.
    auto startLine = [&] {
        if (lineStarts) lineStarts->push_back(static_cast<int>(out.size()));
    };
    auto endLine = [&] {
        if (lineWidths) lineWidths->push_back(penX);
        result.size.x = std::max(result.size.x, penX);
    };
    startLine();
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        const char32_t c = decodeUtf8(s, i);
        bool breakHere = c == U'\n';
        // Wrapping is considered only at the first letter after a space. With maxWidth 100, a pen
        // at 70 and a word 40 wide, 110 is too much and the word moves down. The penX test leaves
        // an overlong word on a line of its own instead of breaking before it again, and the 0.01
        // absorbs rounding when maxWidth came from measuring the same text.
        if (!breakHere && maxWidth > 0 && penX > 0 && at > 0 && s[at - 1] == ' ' && c != U' ')
            breakHere = penX + wordWidth(s, at, scale) > maxWidth + 0.01f;
        if (breakHere) {
            endLine();
            ++line;
            penX = 0;
            startLine();
            // A newline draws nothing, while after a wrap the current letter still has to be
            // placed on the new line.
            if (c == U'\n') continue;
        }
        const Glyph* g = glyph(c);
        if (!g) continue;
        const float baseline = baselineOffset + static_cast<float>(line) * lineHeight;
        // Blank glyphs add no quad, so quads cannot be matched to characters by index.
        if (g->offMax.x > g->offMin.x) {
            GlyphQuad q;
            q.min = Vec2(penX + g->offMin.x * scale, baseline + g->offMin.y * scale);
            q.max = Vec2(penX + g->offMax.x * scale, baseline + g->offMax.y * scale);
            q.uvMin = g->uvMin;
            q.uvMax = g->uvMax;
            out.push_back(q);
        }
        penX += g->advance * scale;
    }
    // The last line has no break to close it. Empty text therefore still counts as one line high.
    endLine();
    result.size.y = static_cast<float>(line + 1) * lineHeight;
    return result;
}

}  // namespace wg
