// AdControllerSet: makes sure a run has exactly one of each ad controller. The main menu holds
// them; a run that starts in another scene gets them from here once, at start-up.
#pragma once

namespace wg {
class Scene;
}

class AdControllerSet {
public:
    // Creates, each on its own persistent object named after it, the controllers the scene lacks.
    static void ensure(wg::Scene& scene);
};
