/*
 * Turns UI shapes and text into a plain triangle list, with no index buffer. The screen-space
 * calls test their whole bounds against the culling data once and then append vertices, so that
 * data must be set before they run; world text goes straight to the vertices. Both text calls lay
 * out into the same scratch vectors, which hold only the latest layout.
 */
#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace wg {

void UiGeometry::vertex(Vec3 p, Vec2 uv, Color c, float mode) {
    vertices.push_back({p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a, mode});
}

// Empty rectangles count as hidden, and so do ones that merely touch the screen's edge from
// outside. A single cover must contain the whole rectangle: two covers that hide it only between
// them do not count.
bool UiGeometry::hidden(const UiRect& b) const {
    if (b.max.x <= b.min.x || b.max.y <= b.min.y) return true;
    const UiRect& s = culling.screen;
    if (b.max.x <= s.min.x || b.min.x >= s.max.x || b.max.y <= s.min.y || b.min.y >= s.max.y) return true;
    for (std::size_t i = 0; i < culling.coverCount && i < culling.covers.size(); ++i) {
        const UiRect& c = culling.covers[i];
        if (c.min.x <= b.min.x && c.min.y <= b.min.y && c.max.x >= b.max.x && c.max.y >= b.max.y) return true;
    }
    return false;
}

// Counts as well as tests, so each drawing call should ask once; hidden() gives the same answer
// without counting.
bool UiGeometry::skip(const UiRect& bounds) {
    if (!hidden(bounds)) return false;
    ++skipped;
    return true;
}

void UiGeometry::quad(const UiRect& r, Vec4 uv, Color c, float mode) {
    if (!skip(r)) emitQuad(r, uv, c, mode);
}

// Two triangles, a-b-e and a-e-d, share the diagonal from the top left to the bottom right corner.
void UiGeometry::emitQuad(const UiRect& r, Vec4 uv, Color c, float mode) {
    const Vec3 a(r.min.x, r.min.y, 0), b(r.max.x, r.min.y, 0), d(r.min.x, r.max.y, 0), e(r.max.x, r.max.y, 0);
    vertex(a, {uv.x, uv.y}, c, mode);
    vertex(b, {uv.z, uv.y}, c, mode);
    vertex(e, {uv.z, uv.w}, c, mode);
    vertex(a, {uv.x, uv.y}, c, mode);
    vertex(e, {uv.z, uv.w}, c, mode);
    vertex(d, {uv.x, uv.w}, c, mode);
}

void UiGeometry::nineSlice(const UiRect& r, Vec4 uv, Vec4 uvMargins, Vec4 margins, Color c, float mode) {
    if (skip(r)) return;
    // A rectangle smaller than its corners shrinks them evenly, so they still meet without folding.
    const Vec2 size = r.size();
    // Margins of 20 and 20 in a width of 30 give 30 / 40 = 0.75, so each corner becomes 15 wide
    // and the middle column vanishes. The uv cuts stay as they are, so corner art is squeezed, not
    // cropped.
    const float fitX = margins.x + margins.z > size.x ? size.x / (margins.x + margins.z) : 1.0f;
    const float fitY = margins.y + margins.w > size.y ? size.y / (margins.y + margins.w) : 1.0f;
    const float xs[4] = {r.min.x, r.min.x + margins.x * fitX, r.max.x - margins.z * fitX, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + margins.y * fitY, r.max.y - margins.w * fitY, r.max.y};
    const float us[4] = {uv.x, uv.x + uvMargins.x, uv.z - uvMargins.z, uv.z};
    const float vs[4] = {uv.y, uv.y + uvMargins.y, uv.w - uvMargins.w, uv.w};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Drops parts with no area, such as a zero margin or a middle that the corners have
            // used up.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            emitQuad(UiRect{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}},
                     Vec4(us[col], vs[row], us[col + 1], vs[row + 1]), c, mode);
        }
}

void UiGeometry::radial(const UiRect& r, Vec4 uv, Color c, float mode, float fill, bool clockwise) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0 || skip(r)) return;
    const float twoPi = glm::two_pi<float>();
    const Vec2 centre = r.center();
    const Vec2 half = r.size() * 0.5f;
    if (half.x <= 0 || half.y <= 0) return;
    // Sweep angles (0 = up, growing clockwise on screen) including the corners, so edges stay straight.
    const float corner = std::atan2(half.x, half.y);
    // On a square the corners lie at 45, 135, 225 and 315 degrees. A fill of 0.5 keeps the first
    // two, giving 0, 45, 135 and 180 degrees and so three triangles.
    std::vector<float> angles{0};
    for (float a : {corner, glm::pi<float>() - corner, glm::pi<float>() + corner, twoPi - corner})
        if (a < fill * twoPi) angles.push_back(a);
    angles.push_back(fill * twoPi);
    // Follows the direction from the centre to whichever side it meets first. For a 100 by 50
    // rectangle at 90 degrees the side is 50 away, while the near-zero vertical part gets 1e9 and
    // loses the minimum. The cosine is negated because y grows downwards.
    auto boundary = [&](float a) {
        Vec2 dir(std::sin(a), -std::cos(a));
        // Mirroring x reverses the sweep; the corner angles still fit because the rectangle is
        // symmetric about its centre.
        if (!clockwise) dir.x = -dir.x;
        const float tx = std::fabs(dir.x) > 1e-6f ? half.x / std::fabs(dir.x) : 1e9f;
        const float ty = std::fabs(dir.y) > 1e-6f ? half.y / std::fabs(dir.y) : 1e9f;
        return centre + dir * std::min(tx, ty);
    };
    // Takes uv from the position within the rectangle, so a growing fill uncovers the image
    // without turning or stretching it.
    auto uvAt = [&](Vec2 p) {
        const Vec2 t = (p - r.min) / r.size();
        return Vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
    };
    // A fan of triangles around the centre. An anticlockwise sweep winds them the other way round,
    // so drawing them must not depend on face culling.
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vec2 p0 = boundary(angles[i]), p1 = boundary(angles[i + 1]);
        vertex(Vec3(centre, 0), uvAt(centre), c, mode);
        vertex(Vec3(p0, 0), uvAt(p0), c, mode);
        vertex(Vec3(p1, 0), uvAt(p1), c, mode);
    }
}

void UiGeometry::alignedGlyphs(const Font& font, std::string_view s, float size, float maxWidth, Vec2 box,
                               TextAnchor align) {
    glyphs_.clear();
    lineWidths_.clear();
    lineStarts_.clear();
    const TextLayoutResult res = font.layout(s, size, maxWidth, glyphs_, &lineWidths_, &lineStarts_);
    // Reads the anchor as row * 3 + column, so the enum's order matters: 5 gives column 2 and row
    // 1, meaning right-aligned and vertically in the middle.
    const int a = static_cast<int>(align);
    const float hx = static_cast<float>(a % 3) * 0.5f;
    const float vy = static_cast<float>(a / 3) * 0.5f;
    // With a zero box this becomes minus the text height times the factor, which is how world text
    // is placed around its anchor point.
    const float dy = (box.y - res.size.y) * vy;
    for (std::size_t line = 0; line < lineStarts_.size(); ++line) {
        const std::size_t from = static_cast<std::size_t>(lineStarts_[line]);
        const std::size_t to =
            line + 1 < lineStarts_.size() ? static_cast<std::size_t>(lineStarts_[line + 1]) : glyphs_.size();
        // Each line shifts by its own width, so lines of different lengths are centred or
        // right-aligned separately.
        const float dx = (box.x - lineWidths_[line]) * hx;
        for (std::size_t g = from; g < to; ++g) {
            glyphs_[g].min += Vec2(dx, dy);
            glyphs_[g].max += Vec2(dx, dy);
        }
    }
}

void UiGeometry::text(const Font& font, std::string_view s, const UiRect& r, float pixelSize, TextAnchor align,
                      bool wrap, Color c) {
    if (s.empty() || pixelSize <= 0) return;
    alignedGlyphs(font, s, pixelSize, wrap ? r.size().x : 0, r.size(), align);
    if (glyphs_.empty()) return;
    // Glyphs may stand outside the text's rectangle (no wrapping, too many lines): cull by their own box.
    UiRect ink{r.min + glyphs_.front().min, r.min + glyphs_.front().max};
    for (const GlyphQuad& g : glyphs_) {
        ink.min = glm::min(ink.min, r.min + g.min);
        ink.max = glm::max(ink.max, r.min + g.max);
    }
    // The whole text is one unit: a single glyph in view keeps all of it, and a skipped text adds
    // one to the count.
    if (skip(ink)) return;
    for (const GlyphQuad& g : glyphs_) emitQuad(UiRect{r.min + g.min, r.min + g.max}, Vec4(g.uvMin, g.uvMax), c, 1);
}

void UiGeometry::worldText(const Font& font, std::string_view s, Vec3 anchor, Vec3 right, Vec3 up, float size,
                           float unitScale, TextAnchor align, Color c) {
    if (s.empty() || size <= 0) return;
    alignedGlyphs(font, s, size, 0, Vec2(0), align);
    // Layout y grows downwards while the up axis points upwards, hence the subtraction; unitScale
    // turns layout units into world units.
    auto place = [&](Vec2 p) { return anchor + right * (p.x * unitScale) - up * (p.y * unitScale); };
    for (const GlyphQuad& g : glyphs_) {
        const Vec3 a = place(g.min), b = place({g.max.x, g.min.y}), d = place({g.min.x, g.max.y}), e = place(g.max);
        vertex(a, g.uvMin, c, 1);
        vertex(b, {g.uvMax.x, g.uvMin.y}, c, 1);
        vertex(e, g.uvMax, c, 1);
        vertex(a, g.uvMin, c, 1);
        vertex(e, g.uvMax, c, 1);
        vertex(d, {g.uvMin.x, g.uvMax.y}, c, 1);
    }
}

}  // namespace wg
