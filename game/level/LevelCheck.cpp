/*
 * Loads levels into scenes of their own and reports content faults that would stop a round from
 * being played through: the hero's start, the doors with their wave tables and paths, trap
 * placement and the finish panel. A Run holds one scene and gathers problems while its checks go
 * on, so one pass can report several faults. A check returns early only where its later steps
 * would index or follow something it has just found absent. The whole set is registered with the
 * content loader at program start and runs over the build list when earlier checks found no
 * errors.
 */
#include "game/level/LevelCheck.h"

#include <cmath>

#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/enemies/DIeZonePortal.h"
#include "game/level/FinishPanelChoice.h"
#include "game/level/GameController.h"
#include "game/traps/BuildTrapSiystem.h"
#include "game/traps/SwipeMenu.h"
#include "game/waves/ESpawnSysCurrentDoor.h"
#include "game/waves/EnemySpawnSystem.h"

namespace {

// How far a spot may sit from the mesh and still count as on it: the agent radius and a step.
const wg::Vec3 kOnMesh{0.75f, 1.5f, 0.75f};
// A path's last way point may stop this short of the portal trigger's box.
constexpr float kPortalSlack = 1.0f;
// The per-wave arrays below are measured against this and then indexed up to it.
constexpr int kWaves = EnemySpawnSystem::kWaveCount;

// Works in the box's local space, so a rotated box is handled, but compares lengths multiplied by
// the scale so that slack stays in world units. With half size 2, scale 3 and slack 1 the limit is
// 7: a local offset of 2.3 (6.9) is inside, 2.4 (7.2) is not. The absolute scale covers mirrored
// boxes.
bool insideBox(const wg::BoxCollider& box, const wg::Vec3& world, float slack) {
    const wg::Vec3 local = box.transform().inverseTransformPoint(world) - box.center;
    const wg::Vec3 scale = box.transform().lossyScale();
    const wg::Vec3 half = box.size * 0.5f;
    for (int i = 0; i < 3; ++i)
        if (std::abs(local[i]) * std::abs(scale[i]) > half[i] * std::abs(scale[i]) + slack) return false;
    return true;
}

}  // namespace

// One level being checked: its loaded scene and the problems found so far.
class LevelCheck::Run {
public:
    // Keeps a reference to the loader, which must outlive the Run.
    Run(wg::ContentLoader& content, std::string name) : content_(content), name_(std::move(name)) {}

    std::vector<wg::ContentError> check() {
        auto& scenes = scene_.system<wg::SceneManager>();
        scenes.setContent(&content_);
        std::vector<wg::ContentError> loadErrors;
        // A scene that fails to load yields just its load errors, since the later checks need its
        // objects.
        if (!scenes.loadNow(name_, loadErrors)) return loadErrors;
        gc_ = scene_.findComponentWithTag<GameController>("GameController");
        // A scene without the controller, such as a menu, isn't treated as a level and reports
        // nothing.
        if (!gc_) return {};
        heroSpawn();
        doors();
        placement();
        finishPanel();
        // Moves the list out of the member, so check is meant to be called once per Run.
        return std::move(problems_);
    }

private:
    // Returns void, which lets the checks report and leave in one statement with "return
    // problem(...)".
    void problem(const std::string& path, const std::string& what) {
        problems_.push_back({content_.scenePath(name_), path, "", what});
    }

    // Only whether a mesh point lies within kOnMesh matters; the snapped position is thrown away.
    bool onMesh(const wg::Vec3& p) const {
        wg::Vec3 snapped;
        return nav().nearestPoint(p, kOnMesh, snapped);
    }
    wg::NavMeshSystem& nav() const { return scene_.system<wg::NavMeshSystem>(); }

    void heroSpawn() {
        wg::GameObject* hero = scene_.findWithTag("Player");
        if (!hero) return problem("", "no hero (an object tagged Player)");
        // Tested before the hero's position, which would otherwise be reported as off a mesh that
        // doesn't exist.
        if (!nav().hasNavMesh()) return problem("", "no navigation mesh (no walkable ground)");
        if (!onMesh(hero->transform().position())) problem(hero->name(), "the hero starts off the navigation mesh");
    }

    void doors() {
        const auto director = scene_.findObjectsOfType<EnemySpawnSystem>(true);
        if (director.empty()) return problem("", "no wave director (EnemySpawnSystem)");
        // Only the first director found is examined.
        EnemySpawnSystem& ess = *director.front();
        const std::string at = ess.gameObject()->name();
        // This and the next test must return: the code below takes the front door and reads
        // doorNamerOnCurrentWave for each wave.
        if (ess.eSdoor.empty()) return problem(at, "no doors (EnemySpawnSystem.eSdoor is empty)");
        if (static_cast<int>(ess.doorNamerOnCurrentWave.size()) < kWaves)
            return problem(at, "doorNamerOnCurrentWave needs an entry per wave");
        int mainDoors = 0;
        for (std::size_t i = 0; i < ess.eSdoor.size(); ++i) {
            ESpawnSysCurrentDoor* door = ess.eSdoor[i].get();
            if (!door) {
                problem(at, "door " + std::to_string(i) + " of eSdoor is missing");
                // A missing door is reported and skipped, but still uses up its index, which
                // doorSchedule compares with the number of doors opened.
                continue;
            }
            mainDoors += door->mainDoor ? 1 : 0;
            doorSchedule(ess, *door, static_cast<int>(i));
            path(*door, door->pointsOf1SP, "pointsOf1SP");
            path(*door, door->pointsOf2SP, "pointsOf2SP");
        }
        if (mainDoors != 1) problem(at, "needs exactly one main door, has " + std::to_string(mainDoors));
        // Separate from the count: a single main door at index 2 passes the test above and fails
        // here.
        if (!ess.eSdoor.front() || !ess.eSdoor.front()->mainDoor) problem(at, "the main door must be eSdoor[0]");
    }

    void doorSchedule(const EnemySpawnSystem& ess, const ESpawnSysCurrentDoor& door, int index) {
        const std::string at = pathOf(*door.gameObject());
        // Longer arrays pass; only entries for the first kWaves waves are needed.
        const auto shortOf = [](const auto& array) { return static_cast<int>(array.size()) < kWaves; };
        if (shortOf(door.waveEnemyCount) || shortOf(door.typeEnemyOnEachWave) || shortOf(door.timerSpawnOnEachWave) ||
            shortOf(door.timeBetweenPackEnemy) || shortOf(door.CountOfEachPack))
            return problem(at, "every per-wave array needs an entry per wave");
        if (door.arrayOfEnemyPrefs.empty() || !door.arrayOfEnemyPrefs.front())
            problem(at, "no enemy template (arrayOfEnemyPrefs)");
        if (door.bossLevel && !door.bossPref) problem(at, "a boss door without bossPref");
        // A wave opens the doors whose index is below its entry: an entry of 2 opens doors 0 and
        // 1, so door 2 may have no enemies in that wave. The message counts waves from 1.
        for (int w = 0; w < kWaves; ++w)
            if (index < ess.doorNamerOnCurrentWave[w] && door.waveEnemyCount[w] < 1)
                problem(at, "opens in wave " + std::to_string(w + 1) + " with no enemies");
    }

    void path(const ESpawnSysCurrentDoor& door, const std::vector<wg::Ref<wg::GameObject>>& points,
              const std::string& field) {
        const std::string at = pathOf(*door.gameObject()) + ": " + field;
        // The first point is the spawn point and the rest are way points.
        if (points.size() < 2) return problem(at, "a path needs a spawn point and at least one way point");
        for (const auto& p : points)
            if (!p) return problem(at, "a way point is missing");
        const wg::Vec3 start = points.front()->transform().position();
        if (!onMesh(start)) return problem(at, "the spawn point " + points.front()->name() + " is off the mesh");
        // Each way point is tested from the spawn point, not from the one before it, so every
        // point that is cut off gets its own report.
        for (std::size_t i = 1; i < points.size(); ++i)
            if (!nav().reachable(start, points[i]->transform().position(), kOnMesh))
                problem(at, "way point " + points[i]->name() + " cannot be reached from the door");
        if (!portalTriggerAt(points.back()->transform().position()))
            problem(at, "no portal trigger (DIeZonePortal) at the path's end " + points.back()->name());
    }

    // Looks at one box collider per portal, and a box that isn't a trigger doesn't count.
    bool portalTriggerAt(const wg::Vec3& p) const {
        for (DIeZonePortal* portal : scene_.findObjectsOfType<DIeZonePortal>(true))
            if (auto* box = portal->getComponent<wg::BoxCollider>();
                box && box->isTrigger && insideBox(*box, p, kPortalSlack))
                return true;
        return false;
    }

    void placement() {
        if (scene_.findObjectsOfType<BuildTrapSiystem>(true).empty())
            problem("", "no trap placement (BuildTrapSiystem)");
        if (scene_.findObjectsOfType<SwipeMenu>(true).empty()) problem("", "no trap chooser (SwipeMenu)");
    }

    void finishPanel() {
        wg::GameObject* panel = gc_->finishPanel.get();
        if (!panel) return problem("GameController", "no finish panel (GameController.finishPanel)");
        // Build indexes start at 0, so in a list of eight levels the last one has index 7.
        const bool last = content_.buildIndexOf(name_) == static_cast<int>(content_.buildList().size()) - 1;
        const bool hasNext = buttonCalls(*panel, "NextLvl"), hasEnd = buttonCalls(*panel, "FinishCinematic");
        const std::string at = pathOf(*panel);
        // Returns here so that a panel with neither button gives one report instead of a second
        // one below.
        if (!hasNext && !hasEnd) return problem(at, "no next-level or end-cinematic button");
        if (last && !hasEnd) problem(at, "the last level of the build list must end on the end cinematic");
        // Also catches a middle level that keeps both buttons.
        if (!last && hasEnd) problem(at, "only the last level of the build list ends on the end cinematic");
        if (!last && !hasNext) problem(at, "needs a next-level button (another level follows)");
    }

    // Whether a button under `panel` that this level keeps calls `method`.
    bool buttonCalls(wg::GameObject& panel, const std::string& method) const {
        const auto choice = scene_.findObjectsOfType<FinishPanelChoice>(true);
        const wg::GameObject* dropped = nullptr;
        if (!choice.empty()) {
            const FinishPanelChoice& c = *choice.front();
            // The choice component keeps one of the two buttons, so the other is ignored. Without
            // such a component, or with that reference empty, all buttons count.
            dropped = c.endCinematic ? c.nextLevelButton.get() : c.endCinematicButton.get();
        }
        for (wg::Button* b : panel.getComponentsInChildren<wg::Button>(true)) {
            if (dropped && within(*b->gameObject(), *dropped)) continue;
            for (const auto& m : b->onClickMethod)
                if (m == method) return true;
        }
        return false;
    }

    static std::string pathOf(const wg::GameObject& o) { return o.path(); }
    // Climbs the parents starting from the object itself, so an object counts as within itself and
    // the dropped button is skipped along with its children.
    static bool within(const wg::GameObject& o, const wg::GameObject& ancestor) {
        for (const wg::Transform* t = &o.transform(); t; t = t->parent())
            if (&t->gameObject() == &ancestor) return true;
        return false;
    }

    wg::ContentLoader& content_;
    std::string name_;
    // Mutable so that the const helpers can query it. It belongs to this Run alone, and gc_ points
    // into it.
    mutable wg::Scene scene_;
    GameController* gc_ = nullptr;
    std::vector<wg::ContentError> problems_;
};

std::vector<wg::ContentError> LevelCheck::problems(wg::ContentLoader& content, const std::string& sceneName) {
    return Run(content, sceneName).check();
}

// Follows the build list's order and loads every scene in it, so the cost grows with the number of
// levels.
std::vector<wg::ContentError> LevelCheck::allLevels(wg::ContentLoader& content) {
    std::vector<wg::ContentError> out;
    for (const auto& name : content.buildList())
        for (auto& e : problems(content, name)) out.push_back(std::move(e));
    return out;
}

namespace {

// The flag exists for its initialiser, which registers the check during static initialisation
// without a call from elsewhere.
[[maybe_unused]] const bool kLevelCheckAdded = [] {
    wg::ContentLoader::addCheck([](wg::ContentLoader& content, std::vector<wg::ContentError>& errors) {
        // A level with broken files was reported by the file checks already; only clean ones are played.
        if (!errors.empty()) return;
        for (auto& e : LevelCheck::allLevels(content)) errors.push_back(std::move(e));
    });
    return true;
}();

}  // namespace
