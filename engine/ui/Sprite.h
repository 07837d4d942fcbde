// Sprite: a small RGBA picture defined as data in content (rows of palette characters), packed by
// the renderer into one atlas. Content: {"pixels": ["..##..", ...], "palette": {"#": "#e03030"}};
// "." and " " are transparent unless the palette says otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"

namespace wg {

class Sprite : public Asset {
public:
    static constexpr const char* kAssetKind = "sprite";

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first

    // Builds a sprite from its content definition; null with a reason in `error` on bad data.
    static std::shared_ptr<Sprite> fromJson(const nlohmann::json& def, std::string& error);
    // A sprite of one colour (tests, placeholders).
    static std::shared_ptr<Sprite> solid(std::string name, int width, int height, std::uint32_t rgba);
};

}  // namespace wg
