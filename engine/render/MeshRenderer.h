// MeshRenderer: draws one procedural mesh ("box", "sphere", "cylinder", "plane") at its object's
// transform, coloured by its material times `color`. Renderers of the same mesh are drawn together.
#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshKind.h"
#include "engine/scene/Component.h"

namespace wg {

class MeshRenderer : public Component {
public:
    std::string mesh = "box";
    AssetRef<Material> material;
    Color color = Color::white();
    bool castShadows = true;

    MeshKind meshKind() const;  // an unknown name draws a box (and is reported once)
    Color finalColor() const;
    bool unlit() const { return material && material->unlit; }

private:
    mutable std::string parsedName_;
    mutable MeshKind parsed_ = MeshKind::Box;
};

}  // namespace wg
