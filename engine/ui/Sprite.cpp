/*
 * Turns a content definition into RGBA bytes: the palette is read first, then each row is checked
 * and appended pixel by pixel, and the border last, against the finished size. The first fault
 * stops the work with a reason in the error text and no sprite. The loader registered here gives
 * the asset database the same path.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "engine/scene/AssetDb.h"

namespace wg {

namespace {

// Takes "#rrggbb" or "#rrggbbaa"; "#e03030" gives 224, 48, 48 and full alpha 255.
bool parseHexColor(const std::string& s, std::uint8_t out[4]) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // Every digit is checked first because stoul would stop quietly at a bad one and throw if none
    // came first. The cast matters: isxdigit is undefined for negative char values.
    for (std::size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    const unsigned long v = std::stoul(s.substr(1), nullptr, 16);
    if (s.size() == 7) {
        out[0] = (v >> 16) & 0xff, out[1] = (v >> 8) & 0xff, out[2] = v & 0xff, out[3] = 255;
    } else {
        out[0] = (v >> 24) & 0xff, out[1] = (v >> 16) & 0xff, out[2] = (v >> 8) & 0xff, out[3] = v & 0xff;
    }
    return true;
}

// An array holds fractions, not bytes: [1, 0.5, 0] becomes 255, 128, 0, with alpha 255 when left
// out. On failure the output may be partly written, so callers must drop it.
bool parseColor(const nlohmann::json& j, std::uint8_t out[4]) {
    if (j.is_string()) return parseHexColor(j.get<std::string>(), out);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        float f = 1;
        if (i < j.size()) {
            if (!j[i].is_number()) return false;
            f = j[i].get<float>();
        }
        out[i] = static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    return true;
}

// The margins must leave a middle (or at least not cross): left + right <= width, top + bottom <= height.
bool readBorder(const nlohmann::json& j, Sprite& s, std::string& error) {
    const std::string expected =
        "\"border\" must be [left, top, right, bottom]: whole pixels 0 or more with left + "
        "right at most the width and top + bottom at most the height";
    if (!j.is_array() || j.size() != 4) return error = expected, false;
    for (std::size_t i = 0; i < 4; ++i) {
        // The upper bound keeps the narrowing to int and the sums below from overflowing. A number
        // written as 2.0 is not an integer here and is refused.
        if (!j[i].is_number_integer() || j[i].get<long long>() < 0 || j[i].get<long long>() > 4096)
            return error = expected, false;
        s.border[i] = j[i].get<int>();
    }
    // Margins may meet but not cross: on a width of 16, 8 + 8 passes and 9 + 8 fails.
    if (s.border[0] + s.border[2] > s.width || s.border[1] + s.border[3] > s.height) return error = expected, false;
    return true;
}

// The constant exists to register the loader during static initialization.
const bool kLoaderRegistered = [] {
    AssetDb::registerLoader("sprite", [](const nlohmann::json& def, std::string& error) -> std::shared_ptr<Asset> {
        return Sprite::fromJson(def, error);
    });
    return true;
}();

}  // namespace

std::shared_ptr<Sprite> Sprite::fromJson(const nlohmann::json& def, std::string& error) {
    if (!def.is_object() || !def.contains("pixels") || !def["pixels"].is_array() || def["pixels"].empty()) {
        error = "sprite needs \"pixels\": a non-empty array of equal-length strings";
        return nullptr;
    }
    // Preset as transparent, yet ordinary entries: a palette that names either character replaces
    // it.
    std::map<char, std::array<std::uint8_t, 4>> palette{{'.', {0, 0, 0, 0}}, {' ', {0, 0, 0, 0}}};
    if (def.contains("palette")) {
        if (!def["palette"].is_object()) return error = "\"palette\" must map characters to colours", nullptr;
        for (auto& [key, value] : def["palette"].items()) {
            std::array<std::uint8_t, 4> c{};
            // The size counts bytes, so a character outside ASCII, which takes two or more in
            // UTF-8, is refused.
            if (key.size() != 1 || !parseColor(value, c.data())) {
                error =
                    "palette entry \"" + key + "\": expected one character mapped to \"#rrggbb[aa]\" or [r,g,b(,a)]";
                return nullptr;
            }
            palette[key[0]] = c;
        }
    }
    auto s = std::make_shared<Sprite>();
    const auto& rows = def["pixels"];
    s->height = static_cast<int>(rows.size());
    for (std::size_t y = 0; y < rows.size(); ++y) {
        if (!rows[y].is_string()) return error = "pixels[" + std::to_string(y) + "] is not a string", nullptr;
        const std::string row = rows[y].get<std::string>();
        if (y == 0) s->width = static_cast<int>(row.size());
        // The first row sets the width and so always matches it; the empty test is what catches a
        // first row of no characters.
        if (static_cast<int>(row.size()) != s->width || row.empty()) {
            error = "pixels[" + std::to_string(y) + "] has " + std::to_string(row.size()) + " characters, expected " +
                    std::to_string(s->width);
            return nullptr;
        }
        for (std::size_t x = 0; x < row.size(); ++x) {
            auto it = palette.find(row[x]);
            if (it == palette.end()) {
                error = "pixels[" + std::to_string(y) + "]: character '" + std::string(1, row[x]) +
                        "' is not in the palette";
                return nullptr;
            }
            s->rgba.insert(s->rgba.end(), it->second.begin(), it->second.end());
        }
    }
    // Must follow the rows, since the margins are checked against the width and height set there.
    if (def.contains("border") && !readBorder(def["border"], *s, error)) return nullptr;
    return s;
}

std::shared_ptr<Sprite> Sprite::solid(std::string name, int width, int height, std::uint32_t rgba) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = width;
    s->height = height;
    for (int i = 0; i < width * height; ++i)
        for (int c = 0; c < 4; ++c) s->rgba.push_back(static_cast<std::uint8_t>(rgba >> (24 - 8 * c)));
    return s;
}

}  // namespace wg
