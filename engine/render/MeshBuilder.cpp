/*
 * Generates the unit shapes as indexed triangles centred on the origin. box and plane are made of
 * addQuad faces, cornerBox re-indexes the faces of box onto shared corners, and sphere and
 * cylinder are computed from angles. build picks a shape by kind, using the default ring and
 * segment counts.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <string>
#include <utility>

namespace wg {

namespace {

// Adds the triangles a, b, c and a, c, d. The corners must go round the face so that (b - a) x (c
// - a) points along n. Each quad gets four vertices of its own, which lets neighbouring faces keep
// different normals and a hard edge.
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

}  // namespace

MeshData MeshBuilder::box() {
    MeshData m;
    const float h = 0.5f;
    addQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    addQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    addQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    addQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    addQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    addQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

// Relies on box() emitting four vertices per face in turning order. With its present face order
// the lead corners come out as 1, 4, 2, 0, 5 and 3, all different; reordering the faces or their
// corners there can change this result.
MeshData MeshBuilder::cornerBox() {
    const MeshData faces = box();
    MeshData m;
    // The bits of k choose the sides: k = 5 is +x, -y, +z. The corner lambda below is the inverse.
    for (int k = 0; k < 8; ++k) {
        m.positions.emplace_back(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f);
        // A placeholder that the lead corners overwrite; corners 6 and 7 keep it, as no face ends
        // on them.
        m.normals.emplace_back(0, 1, 0);
    }
    auto corner = [](const Vec3& p) { return (p.x > 0 ? 1u : 0u) | (p.y > 0 ? 2u : 0u) | (p.z > 0 ? 4u : 0u); };
    bool taken[8] = {};
    for (std::size_t f = 0; f + 3 < faces.positions.size(); f += 4) {
        // The face's four corners in the same turning order as the box's quad (a, b, c, d).
        std::uint32_t q[4];
        for (int i = 0; i < 4; ++i) q[i] = corner(faces.positions[f + i]);
        // A corner no other face ends on carries this face's normal; both triangles end on it.
        int lead = 0;
        while (lead < 3 && taken[q[lead]]) ++lead;
        // Claiming the corner stops a later face from overwriting its normal. The last face has
        // corners 0, 2, 3, 1; 0 and 2 are taken, so it leads with 3.
        taken[q[lead]] = true;
        m.normals[q[lead]] = faces.normals[f];
        const std::uint32_t l = q[lead], n1 = q[(lead + 1) % 4], n2 = q[(lead + 2) % 4], n3 = q[(lead + 3) % 4];
        // Starting after the lead and going round keeps the quad's turning direction while putting
        // l last in both triangles.
        for (std::uint32_t i : {n1, n2, l, n2, n3, l}) m.indices.push_back(i);
    }
    return m;
}

// Both arguments must be above zero, as they are divisors. The first and last columns coincide, so
// the index arithmetic needs no wrap-around: the defaults give 11 * 17 = 187 vertices and 320
// triangles, some of them without area at the poles.
MeshData MeshBuilder::sphere(int rings, int segments) {
    MeshData m;
    const float pi = glm::pi<float>();
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = v * pi;
        for (int s = 0; s <= segments; ++s) {
            const float theta = static_cast<float>(s) / static_cast<float>(segments) * 2 * pi;
            // phi runs from the top pole to the bottom one. The direction has length 1, so it is
            // the normal as it stands and half of it is the position.
            const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            m.positions.push_back(n * 0.5f);
            m.normals.push_back(n);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a is on the upper ring and b straight below it: with 17 vertices a row, r = 2 and s
            // = 3 give 37 and 54.
            const std::uint32_t a = r * row + s, b = a + row;
            for (std::uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) m.indices.push_back(i);
        }
    return m;
}

// Each segment adds ten vertices, four for the wall and three for each cap, because wall and cap
// normals differ along the rim.
MeshData MeshBuilder::cylinder(int segments) {
    MeshData m;
    const float pi = glm::pi<float>();
    for (int s = 0; s < segments; ++s) {
        const float t0 = static_cast<float>(s) / static_cast<float>(segments) * 2 * pi;
        const float t1 = static_cast<float>(s + 1) / static_cast<float>(segments) * 2 * pi;
        const Vec3 d0(std::cos(t0), 0, std::sin(t0)), d1(std::cos(t1), 0, std::sin(t1));
        const Vec3 p0 = d0 * 0.5f, p1 = d1 * 0.5f;
        const Vec3 up(0, 0.5f, 0);
        // Side: smooth normals per vertex look right on a round wall.
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (auto [p, n] : {std::pair{p0 - up, d0}, {p0 + up, d0}, {p1 + up, d1}, {p1 - up, d1}}) {
            m.positions.push_back(p);
            m.normals.push_back(n);
        }
        for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + i);
        // Caps as fans from the centre.
        for (float sign : {1.0f, -1.0f}) {
            const auto c = static_cast<std::uint32_t>(m.positions.size());
            const Vec3 n(0, sign, 0);
            for (const Vec3& p : {up * sign, p0 + up * sign, p1 + up * sign}) {
                m.positions.push_back(p);
                m.normals.push_back(n);
            }
            // p0 and p1 run the same way round on both caps, which face opposite ways, so one
            // order has to be reversed for its triangles to face along n.
            if (sign > 0) {
                for (std::uint32_t i : {0u, 2u, 1u}) m.indices.push_back(c + i);
            } else {
                for (std::uint32_t i : {0u, 1u, 2u}) m.indices.push_back(c + i);
            }
        }
    }
    return m;
}

MeshData MeshBuilder::plane() {
    MeshData m;
    addQuad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

MeshData MeshBuilder::build(MeshKind kind) {
    switch (kind) {
        case MeshKind::Sphere:
            return sphere();
        case MeshKind::Cylinder:
            return cylinder();
        case MeshKind::Plane:
            return plane();
        // Box arrives here, as does any value without a case, such as Count.
        default:
            return box();
    }
}

}  // namespace wg
