/*
 * Registers the shadow's radius and opacity under their field names.
 */
#include "engine/render/Shadow.h"

#include "engine/core/TypeBuilder.h"

namespace wg {

WG_REGISTER(Shadow) { type.field("radius", &Shadow::radius).field("opacity", &Shadow::opacity).drawn(); }

}  // namespace wg
