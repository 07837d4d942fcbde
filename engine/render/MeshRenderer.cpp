/*
 * Resolves a renderer's mesh name to a shape and combines its colour with the material's.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace wg {

WG_REGISTER(MeshRenderer) {
    type.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("color", &MeshRenderer::color)
        .field("castShadows", &MeshRenderer::castShadows)
        .drawn();
}

MeshKind MeshRenderer::meshKind() const {
    // Parses again only when the name changes. Storing the name before parsing means a bad one is
    // logged once, not on every call.
    if (mesh != parsedName_) {
        parsedName_ = mesh;
        if (!meshKindFromName(mesh, parsed_)) {
            parsed_ = MeshKind::Box;
            Log::warning(gameObject()->path() + ": MeshRenderer.mesh \"" + mesh +
                         "\" is not box, sphere, cylinder or plane; drawing a box");
        }
    }
    return parsed_;
}

Color MeshRenderer::finalColor() const {
    // Without a material the renderer's own colour passes through unchanged; otherwise channels
    // multiply, so 0.5 and 0.5 give 0.25.
    const Color m = material ? material->color : Color::white();
    return Color{m.r * color.r, m.g * color.g, m.b * color.b, m.a * color.a};
}

}  // namespace wg
