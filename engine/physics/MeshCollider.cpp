/*
 * Generates triangles for a box, a plane or a listed mesh and feeds them to two users: Bullet, as
 * a static triangle shape, and the navmesh build, as world-space geometry. Both go through
 * buildTriangles, which appends to the caller's vectors and reports bad fields instead of failing.
 * For Bullet the scale is baked into the vertices and the centre left out; for the navmesh the
 * centre is baked in and the object's matrix brings the scale.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace wg {
namespace {

// Bullet's mesh shape points at triangle data it does not own; this keeps the two together.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> mesh = std::make_unique<btTriangleMesh>();
};

// The base order matters: TriangleStore comes first, so the mesh exists before Bullet's
// constructor builds its tree from it, and is destroyed after the shape that points at it.
class OwnedMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> data)
        : TriangleStore{std::move(data)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

std::unique_ptr<btTriangleMesh> toBullet(const std::vector<Vec3>& v, const std::vector<int>& idx) {
    auto mesh = std::make_unique<btTriangleMesh>();
    // Indices must already be valid for `v`, as none is checked here; one or two left over at the
    // end are dropped.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec3& a = v[static_cast<std::size_t>(idx[i])];
        const Vec3& b = v[static_cast<std::size_t>(idx[i + 1])];
        const Vec3& c = v[static_cast<std::size_t>(idx[i + 2])];
        mesh->addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), btVector3(c.x, c.y, c.z));
    }
    return mesh;
}

}  // namespace

void MeshCollider::appendBox(const Mat4& toWorld, const Vec3& c, const Vec3& h, std::vector<Vec3>& vertices,
                             std::vector<int>& indices) {
    // The vectors may already hold other geometry, so new indices count from the current end.
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of `i` choose the sign on X, Y and Z: corner 5 (binary 101) is (+x, -y, +z).
        // The face table relies on this numbering.
        const Vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        vertices.push_back(Vec3(toWorld * Vec4(c + corner, 1)));
    }
    // Counter-clockwise seen from outside, so the top faces up for the navmesh rasteriser.
    static constexpr int kFaces[12][3] = {{0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4},
                                          {2, 6, 7}, {2, 7, 3}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& f : kFaces)
        for (int k : f) indices.push_back(base + k);
}

void MeshCollider::reportOnce(const std::string& message) const {
    // Shape building can run again and again, so a message equal to the last one is dropped.
    if (message == lastError_) return;
    lastError_ = message;
    Log::error("MeshCollider on '" + gameObject()->path() + "': " + message);
}

void MeshCollider::localTriangles(const Vec3& scale, std::vector<Vec3>& outV, std::vector<int>& outI) const {
    buildTriangles(scale, center, outV, outI);
}

void MeshCollider::buildTriangles(const Vec3& scale, const Vec3& offset, std::vector<Vec3>& outV,
                                  std::vector<int>& outI) const {
    if (shape == "plane") {
        const Vec3 h = Vec3(size.x * 0.5f, 0, size.z * 0.5f) * scale;
        const int base = static_cast<int>(outV.size());
        const Vec3 c = offset * scale;
        outV.insert(outV.end(),
                    {c + Vec3(-h.x, 0, -h.z), c + Vec3(h.x, 0, -h.z), c + Vec3(h.x, 0, h.z), c + Vec3(-h.x, 0, h.z)});
        // This winding makes both normals point up, like the box's top; size.y plays no part in a
        // plane.
        outI.insert(outI.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        return;
    }
    if (shape == "triangles") {
        const int base = static_cast<int>(outV.size());
        for (const Vec3& v : vertices) outV.push_back((offset + v) * scale);
        if (indices.size() % 3 != 0)
            reportOnce("field 'indices' holds " + std::to_string(indices.size()) +
                       " values, not a multiple of 3; the rest is ignored");
        const int count = static_cast<int>(vertices.size());
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // The triangle is dropped before it reaches the output, since toBullet and other
            // readers index the vertices unchecked.
            if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= count) {
                reportOnce("field 'indices' refers to a vertex outside 0.." + std::to_string(count - 1) +
                           " (triangle " + std::to_string(i / 3) + "); that triangle is skipped");
                continue;
            }
            outI.insert(outI.end(), {base + a, base + b, base + c});
        }
        return;
    }
    if (shape != "box") reportOnce("field 'shape' is '" + shape + "', expected box, plane or triangles; using box");
    appendBox(glm::scale(Mat4(1), scale), offset, size * 0.5f, outV, outI);
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) const {
    std::vector<Vec3> v;
    std::vector<int> idx;
    // The collider's centre is applied by the world transform, so build around the origin here.
    buildTriangles(scale, Vec3(0), v, idx);
    // Reached when `indices` is empty or every triangle was skipped. A compound without children
    // still gives the caller a valid shape to attach.
    if (idx.empty()) {
        reportOnce("has no triangles; it collides with nothing");
        return std::make_unique<btCompoundShape>();
    }
    return std::make_unique<OwnedMeshShape>(toBullet(v, idx));
}

Vec4 MeshCollider::shapeKey() const {
    // Cheap fingerprint of the triangle fields; content sets them once, so a rough one is enough.
    float sum = static_cast<float>(vertices.size() * 31 + indices.size());
    for (const Vec3& p : vertices) sum += p.x * 0.37f + p.y * 0.11f + p.z * 0.73f;
    const float kind = shape == "plane" ? 1.f : shape == "triangles" ? 2.f : 0.f;
    // Different meshes can share a key: sizes (5, 0, 0) and (0, 3, 0) both give 15. It can
    // therefore signal a change but not identify a shape, and shapeIsItsKey keeps its default of
    // false.
    return Vec4(size.x * 3 + size.y * 5 + size.z * 7, kind, sum, static_cast<float>(shape.size()));
}

Vec3 MeshCollider::localHalfExtents() const {
    if (shape != "triangles") return shape == "plane" ? Vec3(size.x * 0.5f, 0, size.z * 0.5f) : size * 0.5f;
    Vec3 m(0);
    // The extents are symmetric about the centre, so the farthest vertex on each axis decides: x
    // values from -1 to 3 give a half size of 3, not 2.
    for (const Vec3& p : vertices) m = glm::max(m, glm::abs(p));
    return m;
}

void MeshCollider::appendWorldTriangles(std::vector<Vec3>& outV, std::vector<int>& outI) const {
    std::vector<Vec3> v;
    std::vector<int> idx;
    // Scale 1, because localToWorld already holds the object's scale and would otherwise apply it
    // twice.
    localTriangles(Vec3(1), v, idx);
    const Mat4& m = transform().localToWorld();
    const int base = static_cast<int>(outV.size());
    for (const Vec3& p : v) outV.push_back(Vec3(m * Vec4(p, 1)));
    // The local indices start at 0, so they are shifted past the vertices that were in the output
    // before.
    for (int i : idx) outI.push_back(base + i);
}

WG_REGISTER(MeshCollider) {
    type.base<Collider>()
        .field("shape", &MeshCollider::shape)
        .field("size", &MeshCollider::size)
        .field("vertices", &MeshCollider::vertices)
        .field("indices", &MeshCollider::indices);
}

}  // namespace wg
