// NavMeshRecipe: the Recast settings every navmesh is built with beside NavBuildSettings. Both
// backends rasterise a level with these, so that the native and the web build make the same mesh.
#pragma once

namespace wg::nav_recipe {

constexpr int kMaxVertsPerPoly = 6;
constexpr float kMaxEdgeLength = 12.0f;  // world units
constexpr float kMaxSimplificationError = 1.3f;
constexpr int kMinRegionCells = 8 * 8;  // islands smaller than this are dropped
// The walkable area is cut into regions by sweeping it in rows, as layers: on our open, flat levels
// that gives about a quarter fewer polygons than a watershed of the distance field, and every
// agent's corner search each frame walks its corridor polygon by polygon.

}  // namespace wg::nav_recipe
