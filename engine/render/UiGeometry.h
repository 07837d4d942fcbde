// UiGeometry: the vertex list of one UI (or world text) draw call: coloured quads, sprite quads,
// fills and glyphs, in screen pixels (y down) or world units. Mode 0 colour, 1 font, 2 sprite.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace wg {

struct UiVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
    float mode;
};

class UiGeometry {
public:
    std::vector<UiVertex> vertices;

    void clear() { vertices.clear(); }
    // What a drawing call below may skip: anything wholly outside `screen`, or wholly inside one of
    // the first `coverCount` rectangles of `covers` (those drawn opaque over it later). Each call is
    // kept or skipped whole; `skipped` counts the skipped ones. World text is never culled here.
    struct Culling {
        UiRect screen{Vec2(-1e30f), Vec2(1e30f)};
        std::vector<UiRect> covers;
        std::size_t coverCount = 0;
    };
    Culling culling;
    int skipped = 0;
    bool hidden(const UiRect& bounds) const;
    int triangleCount() const { return static_cast<int>(vertices.size() / 3); }

    void quad(const UiRect& r, Vec4 uv, Color c, float mode);
    // A rectangle in nine parts: corners of `margins` screen pixels (left, top, right, bottom) keep
    // their shape, edges stretch one way, the middle both; `uvMargins` are the same cuts in uv units.
    void nineSlice(const UiRect& r, Vec4 uv, Vec4 uvMargins, Vec4 margins, Color c, float mode);
    // Part of a rectangle swept clockwise (or anticlockwise) from twelve o'clock, fill in 0..1.
    void radial(const UiRect& r, Vec4 uv, Color c, float mode, float fill, bool clockwise);
    // Text laid out inside a screen rectangle at a pixel size, aligned as asked.
    void text(const Font& font, std::string_view s, const UiRect& r, float pixelSize, TextAnchor align, bool wrap,
              Color c);
    // Text in the world, centred on `anchor` per the alignment, along the given right/up axes.
    void worldText(const Font& font, std::string_view s, Vec3 anchor, Vec3 right, Vec3 up, float size, float unitScale,
                   TextAnchor align, Color c);

private:
    void vertex(Vec3 p, Vec2 uv, Color c, float mode);
    void emitQuad(const UiRect& r, Vec4 uv, Color c, float mode);
    bool skip(const UiRect& bounds);
    std::vector<GlyphQuad> glyphs_;
    std::vector<float> lineWidths_;
    std::vector<int> lineStarts_;
    void alignedGlyphs(const Font& font, std::string_view s, float size, float maxWidth, Vec2 box, TextAnchor align);
};

}  // namespace wg
