// NavMeshBuilder: Recast's pipeline from a triangle soup to a single-tile Detour navmesh.
// Walkable triangles become ground where their slope allows; obstacle triangles only block.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh;

namespace wg {

struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45;
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

class NavMeshBuilder {
public:
    void addWalkable(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
    void addObstacle(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
    bool empty() const { return walkableCount_ == 0; }
    std::size_t triangleCount() const { return indices_.size() / 3; }

    // Null with a reason in `error` when nothing walkable remains or Recast gives up.
    NavMeshPtr build(const NavBuildSettings& settings, std::string& error) const;

private:
    void add(const std::vector<Vec3>& vertices, const std::vector<int>& indices, bool walkable);

    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<unsigned char> walkable_;
    std::size_t walkableCount_ = 0;
};

}  // namespace wg
