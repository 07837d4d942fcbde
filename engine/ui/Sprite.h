// Sprite: a small RGBA picture defined as data in content (rows of palette characters), packed by
// the renderer into one atlas. Content: {"pixels": ["..##..", ...], "palette": {"#": "#e03030"}};
// "." and " " are transparent unless the palette says otherwise. An optional "border": [left, top,
// right, bottom] in pixels marks the corners and edges a sliced Image keeps at their size.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace wg {

class Sprite : public Asset {
public:
    static constexpr const char* kAssetKind = "sprite";

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first
    int border[4] = {0, 0, 0, 0};    // left, top, right, bottom: the nine-slice margins in pixels
    bool sliced() const { return border[0] + border[1] + border[2] + border[3] > 0; }

    // Builds a sprite from its content definition; null with a reason in `error` on bad data.
    static std::shared_ptr<Sprite> fromJson(const nlohmann::json& def, std::string& error);
    // A sprite of one colour (tests, placeholders).
    static std::shared_ptr<Sprite> solid(std::string name, int width, int height, std::uint32_t rgba);
};

}  // namespace wg
