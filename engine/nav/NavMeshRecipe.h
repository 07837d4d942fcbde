// NavMeshRecipe: the Recast settings every navmesh is built with beside NavBuildSettings. Both
// backends rasterise a level with these, so that the native and the web build make the same mesh.
#pragma once

namespace wg::nav_recipe {

constexpr int kMaxVertsPerPoly = 6;
constexpr float kMaxEdgeLength = 12.0f;  // world units
constexpr float kMaxSimplificationError = 1.3f;
constexpr int kMinRegionCells = 8 * 8;  // islands smaller than this are dropped
constexpr int kMergeRegionCells = 20 * 20;

}  // namespace wg::nav_recipe
