/*
 * Maps a mesh name in any letter case to its kind, accepting "cube" and "quad" as aliases; an
 * unknown name leaves out untouched.
 */
#include "engine/render/MeshKind.h"

#include <cctype>
#include <string>

namespace wg {

bool meshKindFromName(std::string_view name, MeshKind& out) {
    std::string lower(name);
    // tolower is undefined for negative values, hence the cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "box" || lower == "cube") return out = MeshKind::Box, true;
    if (lower == "sphere") return out = MeshKind::Sphere, true;
    if (lower == "cylinder") return out = MeshKind::Cylinder, true;
    if (lower == "plane" || lower == "quad") return out = MeshKind::Plane, true;
    return false;
}

}  // namespace wg
