// Material: how a renderer's surface looks — a flat colour, lit by the scene's light unless unlit.
// Content: {"color": "#4a8f3a", "unlit": false}.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace wg {

class Material : public Asset {
public:
    static constexpr const char* kAssetKind = "material";
    Color color = Color::white();
    bool unlit = false;

    static std::shared_ptr<Material> fromJson(const nlohmann::json& def, std::string& error);
};

}  // namespace wg
