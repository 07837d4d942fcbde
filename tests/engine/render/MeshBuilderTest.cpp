#include <gtest/gtest.h>

#include <set>

#include "engine/render/MeshBuilder.h"

namespace wg {
namespace {

Vec3 turning(const MeshData& m, std::size_t t) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    return glm::cross(b - a, c - a);
}

// The corner box is drawn with each triangle's colour taken from its last vertex: that vertex must
// carry the triangle's own face normal, and every face must be wound as the 24-vertex box winds it.
TEST(MeshBuilderTest, CornerBoxEndsEveryTriangleOnACornerCarryingItsFaceNormal) {
    const MeshData box = MeshBuilder::box(), corners = MeshBuilder::cornerBox();
    ASSERT_EQ(corners.positions.size(), 8u);
    ASSERT_EQ(corners.indices.size(), box.indices.size());
    std::set<std::uint32_t> leads;
    std::set<std::pair<int, int>> faces;  // (axis, sign) of each triangle's face
    for (std::size_t t = 0; t < corners.indices.size(); t += 3) {
        const Vec3 n = glm::normalize(turning(corners, t));
        const std::uint32_t last = corners.indices[t + 2];
        EXPECT_NEAR(glm::dot(corners.normals[last], n), 1.0f, 1e-5f) << "triangle " << t / 3;
        // The box's triangle facing the same way turns the same way.
        bool matched = false;
        for (std::size_t u = 0; u < box.indices.size(); u += 3)
            matched = matched || glm::dot(glm::normalize(turning(box, u)), n) > 0.999f;
        EXPECT_TRUE(matched) << "triangle " << t / 3 << " is turned inside out";
        leads.insert(last);
        const int axis = std::abs(n.x) > 0.5f ? 0 : std::abs(n.y) > 0.5f ? 1 : 2;
        faces.insert({axis, n[axis] > 0 ? 1 : -1});
    }
    EXPECT_EQ(leads.size(), 6u);  // one corner per face
    EXPECT_EQ(faces.size(), 6u);
}

}  // namespace
}  // namespace wg
