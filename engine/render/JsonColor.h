// JsonColor: reads a colour written in content as "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace wg {

class JsonColor {
public:
    static bool read(const nlohmann::json& j, Color& out);
    static bool readVec3(const nlohmann::json& j, Vec3& out);
};

}  // namespace wg
