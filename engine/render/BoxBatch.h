// BoxBatch: many opaque boxes as one mesh built on the CPU each frame (corners already in the world,
// faces already lit), drawn with a single non-instanced call. A software rasteriser runs its vertex
// pipeline once per instance with a fixed cost each, which for thousands of twelve-triangle boxes
// outweighs the triangles themselves; one plain draw of the same triangles spares all of it.
// Each box keeps the triangles the instanced path would draw for it (the three faces turned to the
// camera, in the same order, each ending on the corner that carries the face's colour), so the
// picture and the depth are the same.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

namespace wg {

class BoxBatch {
public:
    struct Vertex {
        Vec3 position;
        std::uint32_t color;  // RGBA, a byte each, already lit
    };
    struct Lighting {
        Vec3 towardLight{0, 1, 0};  // unit
        Vec3 lightColor{0};         // colour times intensity
        Vec3 ambient{0};
        bool unlit = false;
    };

    // The unit box on 8 corners whose indices continue, after its own `ownIndices`, with the three
    // facing faces of each octant (6 indices a face, the third of each six being the face's corner).
    void setBox(const MeshData& box, std::size_t ownIndices);

    void clear();
    // Appends the faces of the unit box under `model` turned to `octant` (bit 0: +x, 1: +y, 2: +z).
    void add(const Mat4& model, const Vec4& color, int octant, const Lighting& lighting);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t boxCount() const { return vertices_.size() / kCorners; }

    static constexpr int kCorners = 8, kFacingIndices = 18, kFaces = 3;
    // Packs a colour in [0, 1] as the framebuffer would store it (rounded to the nearest byte).
    static std::uint32_t pack(const Vec4& c);

private:
    std::uint32_t facing_[8][kFacingIndices] = {};
    // Per octant, each facing face's colour corner and the axis (0..2) and sign of its normal.
    struct Face {
        std::uint32_t corner;
        int axis;
        float sign;
    };
    Face faces_[8][kFaces] = {};
    Vec3 corners_[kCorners] = {};
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace wg
