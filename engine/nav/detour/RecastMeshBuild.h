// Recast's pipeline from the soup to a single-tile Detour navmesh.
#pragma once

#include <memory>
#include <string>

#include "engine/nav/NavMeshBuilder.h"

class dtNavMesh;

namespace wg {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Null with a reason in `error` when nothing walkable remains or Recast gives up.
NavMeshPtr buildRecastMesh(const NavMeshBuilder& geometry, const NavBuildSettings& settings, std::string& error);

}  // namespace wg
