// MeshCollider: static level geometry as triangles. Until mesh assets exist the triangles come
// from a procedural `shape`: "box" (size), "plane" (size.x by size.z, facing up) or "triangles"
// (the `vertices` and `indices` fields, three indices per triangle), all around `center`.
// Meant for still objects: it collides with bodies, movers, triggers and queries, not with other meshes.
#pragma once

#include "engine/physics/Collider.h"

namespace wg {

class MeshCollider : public Collider {
public:
    std::string shape = "box";
    Vec3 size{1};
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    Vec4 shapeKey() const override;
    Vec3 localHalfExtents() const override;
    void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

    // Triangles in the object's space with `scale` applied. Bad indices are reported and skipped.
    void localTriangles(const Vec3& scale, std::vector<Vec3>& outVertices, std::vector<int>& outIndices) const;

    // The 12 outward-facing triangles of a box (centre, half size) under `toWorld`.
    static void appendBox(const Mat4& toWorld, const Vec3& center, const Vec3& half, std::vector<Vec3>& vertices,
                          std::vector<int>& indices);

private:
    void buildTriangles(const Vec3& scale, const Vec3& offset, std::vector<Vec3>& outVertices,
                        std::vector<int>& outIndices) const;
    void reportOnce(const std::string& message) const;
    mutable std::string lastError_;
};

}  // namespace wg
