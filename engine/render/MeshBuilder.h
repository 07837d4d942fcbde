// MeshBuilder: generates the procedural meshes with flat-shaded faces where a shape has edges.
#pragma once

#include "engine/render/MeshData.h"
#include "engine/render/MeshKind.h"

namespace wg {

class MeshBuilder {
public:
    static MeshData box();
    static MeshData sphere(int rings = 10, int segments = 16);
    static MeshData cylinder(int segments = 16);
    static MeshData plane();
    static MeshData build(MeshKind kind);
};

}  // namespace wg
