// MeshBuilder: generates the procedural meshes with flat-shaded faces where a shape has edges.
#pragma once

#include "engine/render/MeshData.h"
#include "engine/render/MeshKind.h"

namespace wg {

class MeshBuilder {
public:
    static MeshData box();
    // The same box on its 8 corners, for drawing with a flat colour taken from each triangle's last
    // vertex: every face's two triangles end on a corner of its own that carries the face's normal.
    // A third of box()'s vertices for the same faces, turned the same way.
    static MeshData cornerBox();
    static MeshData sphere(int rings = 10, int segments = 16);
    static MeshData cylinder(int segments = 16);
    static MeshData plane();
    static MeshData build(MeshKind kind);
};

}  // namespace wg
