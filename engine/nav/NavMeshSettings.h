// NavMeshSettings: the scene's navmesh build and crowd settings; one per scene (the first found
// wins, defaults apply without one). Distances in world units, slope in degrees.
#pragma once

#include "engine/scene/Component.h"

namespace wg {

class NavMeshSettings : public Component {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45;
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    int maxAgents = 1024;
    // 0: agents only keep apart; 1..3: velocity-sampling avoidance of rising quality and cost.
    int avoidanceQuality = 1;
    // How far agents look for neighbours and walls to keep clear of, in world units; 0: four of
    // each agent's radii. A dense crowd spends much of its steering on this search.
    float neighbourRange = 0;
    // Beyond this distance from the main camera agents drop velocity-sampling avoidance and only
    // keep apart: sampling is about a sixth of what a walker costs a frame, and at that distance
    // nobody sees the difference. 0: every agent avoids at avoidanceQuality wherever it is.
    float avoidanceRange = 0;
    // Beyond this distance from the main camera agents head for their path's next corner looked up
    // a few times a second, where the crowd otherwise looks it up every frame for every agent (the
    // largest part of a walker's cost). 0: every agent follows its path closely wherever it is.
    float steeringRange = 0;

    void onEnable() override;
};

}  // namespace wg
