/*
 * Appends indexed meshes to one flat triangle soup, in which ground and obstacles share a vertex
 * list and differ only by a flag per triangle.
 */
#include "engine/nav/NavMeshBuilder.h"

namespace wg {

void NavMeshBuilder::add(const std::vector<Vec3>& vertices, const std::vector<int>& indices, bool walkable) {
    // Incoming indices count from their own mesh's first vertex: with 4 vertices (12 floats)
    // already stored, base is 4 and index 2 becomes 6.
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const Vec3& v : vertices) vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        indices_.insert(indices_.end(), {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
        walkable_.push_back(walkable ? 1 : 0);
        if (walkable) ++walkableCount_;
    }
}

void NavMeshBuilder::addWalkable(const std::vector<Vec3>& v, const std::vector<int>& i) { add(v, i, true); }
void NavMeshBuilder::addObstacle(const std::vector<Vec3>& v, const std::vector<int>& i) { add(v, i, false); }

}  // namespace wg
