// MeshKind: the procedural shapes every renderer draws from, each a unit shape centred on the
// origin (box 1×1×1, sphere and cylinder of diameter 1 and height 1, plane 1×1 facing up).
#pragma once

#include <string_view>

namespace wg {

enum class MeshKind { Box = 0, Sphere, Cylinder, Plane, Count };

// "box", "sphere", "cylinder", "plane" (case-insensitive first letter); false for anything else.
bool meshKindFromName(std::string_view name, MeshKind& out);

}  // namespace wg
