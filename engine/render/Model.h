// Model: a blocky figure described in content — named pivots (joints an animator can turn, each
// placed relative to its parent pivot) and coloured parts hanging from them. Content:
//   {"pivots": [{"name": "Body", "position": [0, 0.8, 0]}, {"name": "ArmL", "parent": "Body", ...}],
//    "parts":  [{"pivot": "Body", "offset": [0, 0.3, 0], "size": [0.5, 0.6, 0.3], "color": "#3a6"}]}
// A part without a pivot hangs from the model's own object. Pivots are listed parents first.
// A part with "detail": true is left out where the BlockModel showing it is beyond its lodDistance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/MeshKind.h"

namespace wg {

class Model : public Asset {
public:
    static constexpr const char* kAssetKind = "model";

    struct Pivot {
        std::string name;
        int parent = -1;  // index into pivots, -1 = the model's object
        Vec3 position{0};
        Vec3 rotation{0};  // euler degrees
    };
    struct Part {
        int pivot = -1;
        Vec3 offset{0};
        Vec3 size{1};
        Vec3 rotation{0};
        Color color = Color::white();
        MeshKind mesh = MeshKind::Box;
        bool detail = false;
    };
    std::vector<Pivot> pivots;
    std::vector<Part> parts;

    int pivotIndex(const std::string& name) const;
    static std::shared_ptr<Model> fromJson(const nlohmann::json& def, std::string& error);
};

}  // namespace wg
