// LevelCheck: what a level needs to be playable, checked on the level as it loads (its navigation
// mesh built): a hero spawn on the mesh, doors with both paths, every way point walkable from its
// door, a portal trigger at the end of every path, trap placement and its chooser, and a finish
// panel whose way on fits the level's place in the build list. `wavegate --validate` runs it over
// every scene of the build list that holds a GameController.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/ContentError.h"
#include "engine/scene/ContentLoader.h"

namespace wg {
class Scene;
}

class ESpawnSysCurrentDoor;

class LevelCheck {
public:
    // Loads `sceneName` into a scene of its own and lists what it lacks (empty: playable). A scene
    // that is no level (no GameController) has nothing to lack.
    static std::vector<wg::ContentError> problems(wg::ContentLoader& content, const std::string& sceneName);
    // The same over every scene of the build list.
    static std::vector<wg::ContentError> allLevels(wg::ContentLoader& content);

private:
    class Run;
};
