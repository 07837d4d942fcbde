/*
 * Brings the navigation system into being when a settings component is enabled, and registers the
 * component's fields by name.
 */
#include "engine/nav/NavMeshSettings.h"

#include "engine/core/TypeBuilder.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/Scene.h"

namespace wg {

// The system must exist before the scene reports it loaded, so that it builds the mesh.
void NavMeshSettings::onEnable() { scene().system<NavMeshSystem>(); }

// No range is checked here: NavMeshSystem clamps the values when it reads them, which happens only
// during a build, so a later change waits for the next build.
WG_REGISTER(NavMeshSettings) {
    type.field("agentRadius", &NavMeshSettings::agentRadius)
        .field("agentHeight", &NavMeshSettings::agentHeight)
        .field("maxClimb", &NavMeshSettings::maxClimb)
        .field("maxSlope", &NavMeshSettings::maxSlope)
        .field("cellSize", &NavMeshSettings::cellSize)
        .field("cellHeight", &NavMeshSettings::cellHeight)
        .field("maxAgents", &NavMeshSettings::maxAgents)
        .field("avoidanceQuality", &NavMeshSettings::avoidanceQuality)
        .field("neighbourRange", &NavMeshSettings::neighbourRange)
        .field("avoidanceRange", &NavMeshSettings::avoidanceRange)
        .field("steeringRange", &NavMeshSettings::steeringRange);
}

}  // namespace wg
