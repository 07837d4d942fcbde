// NavMeshBuilder: the triangle soup a navmesh is built from. Walkable triangles become ground
// where their slope allows; obstacle triangles only block. The backend runs the build itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace wg {

struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45;
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
};

class NavMeshBuilder {
public:
    void addWalkable(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
    void addObstacle(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
    bool empty() const { return walkableCount_ == 0; }
    std::size_t triangleCount() const { return indices_.size() / 3; }

    // x, y, z per vertex; three vertex indices and one walkable flag (1 or 0) per triangle.
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<unsigned char>& walkable() const { return walkable_; }

private:
    void add(const std::vector<Vec3>& vertices, const std::vector<int>& indices, bool walkable);

    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<unsigned char> walkable_;
    std::size_t walkableCount_ = 0;
};

}  // namespace wg
