// The shipped trap content of levels 1 and 2: what each chooser card places, what its "Attack" clip
// fires, which spots refuse a trap, and what the lever arms drive.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "game/level/GameController.h"
#include "game/player/BulletMotor.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/BuildTrap.h"
#include "game/traps/BuildTrapSiystem.h"
#include "game/traps/LeverArm.h"
#include "game/traps/SwipeMenu.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

const char* const kLevels[] = {"Level1", "Level2"};

// Loads a shipped level through the console's own commands and keeps its chooser at hand. The
// pointer is null when the scene has no chooser.
struct Level : ConsoleHarness {
    explicit Level(const std::string& name) {
        ok({{"cmd", "load"}, {"scene", name}});
        menu = scene().findObjectsOfType<SwipeMenu>().empty() ? nullptr : scene().findObjectsOfType<SwipeMenu>()[0];
    }
    void frames(int n) { ok({{"cmd", "step"}, {"frames", n}}); }

    // A preview as the controller makes it on flat ground: turned to look along the surface normal.
    GameObject* preview(int card, const Vec3& at) {
        return scene().instantiate(menu->trapsPref[static_cast<std::size_t>(card)].get(), at,
                                   lookRotation(Vec3(0, 1, 0)));
    }
    // Builds the preview by calling BuildITTrap directly, without going through the level's
    // BuildTrapSiystem. A test that needs the builder to know about the trap has to fill in its
    // fields itself.
    GameObject* placed(int card, const Vec3& at) {
        GameObject* trap = preview(card, at);
        trap->getComponentInChildren<BuildTrap>(true)->BuildITTrap();
        return trap;
    }
    // Counts the projectiles present at this moment. Requiring trapPref as well as the name leaves
    // out a projectile of the same name that does not have it set.
    int countNamed(const std::string& name) {
        int n = 0;
        for (const BulletMotor* b : scene().findObjectsOfType<BulletMotor>())
            if (b->gameObject()->name() == name && b->trapPref) ++n;
        return n;
    }

    SwipeMenu* menu = nullptr;
};

// A missing animator or controller gives false, so broken content fails an expectation instead of
// crashing the test.
bool hasState(const Animator* anim, const char* state) {
    return anim && anim->controller && anim->controller->findState(state) >= 0;
}

// Card order on the chooser: the type number each card must place, and the template-side helper
// its behaviour reads (none for the rest).
struct Card {
    int type;
    const char* helper;
};
// The position in this table is the card index, and it does not follow the type numbers: card 3
// places type 8 and card 6 places type 4. Reordering the cards in a level means reordering this
// table.
const Card kCards[] = {{1, nullptr},       {2, nullptr},         {3, nullptr},       {8, nullptr},
                       {5, nullptr},       {9, "Trap9Helper"},   {4, "Trap4Helper"}, {6, "Trap6Helper"},
                       {7, "Trap7Helper"}, {10, "TrapPoliceMan"}};

TEST(TrapContent, EveryCardPlacesATrapOfItsKindWithATellingPreviewAndBothStates) {
    for (const char* name : kLevels) {
        SCOPED_TRACE(name);
        Level run(name);
        ASSERT_NE(run.menu, nullptr);
        // The templates and the carousel's children must both match the table in number, or the
        // loop below would pair cards with the wrong rows.
        ASSERT_EQ(run.menu->trapsPref.size(), std::size(kCards));
        ASSERT_EQ(run.menu->gameObject()->transform().childCount(), static_cast<int>(std::size(kCards)));
        for (int i = 0; i < static_cast<int>(std::size(kCards)); ++i) {
            SCOPED_TRACE("card " + std::to_string(i));
            GameObject* trap = run.preview(i, {0, 40, 0});
            ASSERT_NE(trap, nullptr);
            EXPECT_TRUE(trap->compareTag("Trap"));
            const auto* bt = trap->getComponentInChildren<BuildTrap>(true);
            ASSERT_NE(bt, nullptr);
            EXPECT_EQ(bt->typeOfTrap, kCards[i].type);
            ASSERT_TRUE(bt->mr && bt->normal && bt->error && bt->mainTrap);
            EXPECT_EQ(bt->mr->material.get(), bt->normal.get()) << "a fresh preview shows its own look";
            // If both looks were the same material, a refused spot would look no different from a
            // free one.
            EXPECT_NE(bt->normal.get(), bt->error.get());
            EXPECT_TRUE(hasState(bt->anim.get(), "Start") && hasState(bt->anim.get(), "Attack"));
            GameObject* main = bt->mainTrap.get();
            // Type 5 triggers through a sphere and all the others through a box. The lookup asks
            // for the exact shape, so a volume of the other kind counts as missing.
            const Collider* volume = kCards[i].type == 5
                                         ? static_cast<const Collider*>(main->getComponent<SphereCollider>())
                                         : main->getComponent<BoxCollider>();
            ASSERT_NE(volume, nullptr);
            EXPECT_TRUE(volume->isTrigger);
            // The helper is looked up by its type name, and the result is dereferenced at once, so
            // every name in the table must be a registered type.
            if (kCards[i].helper) EXPECT_NE(main->getComponent(*TypeRegistry::find(kCards[i].helper)), nullptr);
            run.scene().destroy(trap);
        }
        // Signed like every price, dearer as the needed level rises, the first one affordable at once.
        const std::vector<int>& prices = run.menu->priceTrapAmount;
        // Prices are negative, so a dearer card has the smaller number: -30 after -15 passes,
        // while -15 after -15 fails.
        for (std::size_t i = 0; i < prices.size(); ++i) {
            EXPECT_LT(prices[i], 0);
            if (i > 0) EXPECT_LT(prices[i], prices[i - 1]);
        }
        // Turns the first price positive and compares it with the coins the level starts with.
        EXPECT_LE(-prices[0], run.scene().findObjectsOfType<GameController>()[0]->coinScoreForTraps);
    }
}

// The shots, arrows and the blast come from clip events of the content, so they are checked on the
// shipped templates, each against an enemy in reach.
struct Shooter {
    int card;
    const char* projectile;  // null: the blast
    // Both limits apply to the largest number of projectiles present in any one frame, not to the
    // total fired.
    int atLeast;
    int atMost;
};

void PrintTo(const Shooter& s, std::ostream* os) {
    *os << "card " << s.card << " " << (s.projectile ? s.projectile : "blast");
}

class AttackClip : public ::testing::TestWithParam<Shooter> {};

TEST_P(AttackClip, FiresTrapProjectilesOrTheBlastAtAnEnemyInReach) {
    const Shooter s = GetParam();
    Level run("Level1");
    const Vec3 at{20, 0, 20};
    std::vector<ContentError> errors;
    // The enemy stands 4 units from the trap. It is held by a reference that turns empty on
    // destruction, so it can still be tested after the blast.
    const Ref<GameObject> enemy = run.scene().instantiate(run.content().loadTemplate("enemies/Zombie", errors).get(),
                                                          at + Vec3(0, 0, -4), Quat(1, 0, 0, 0));
    ASSERT_TRUE(enemy);
    GameObject* trap = run.placed(s.card, at);
    // The placed trap gets one frame before its clip is started by hand.
    run.frames(1);
    // This applies to the arrow wall (card 5) and the bomb (card 8). Cards 6 and 9 get no help:
    // they have to notice the enemy and shoot by themselves.
    if (s.projectile == nullptr || std::string(s.projectile) == "VolleyArrow") {
        // The contact traps fire on touch; here the clip is played directly.
        trap->getComponentInChildren<Animator>(true)->play("Attack");
    }
    // The peak is tracked over every frame because projectiles may be gone again by the end of the
    // run.
    int most = 0;
    for (int f = 0; f < 90; ++f) {
        run.frames(1);
        if (s.projectile) most = std::max(most, run.countNamed(s.projectile));
    }
    if (s.projectile) {
        EXPECT_GE(most, s.atLeast);
        EXPECT_LE(most, s.atMost);
    } else {
        // Either outcome counts as caught: the enemy has been destroyed, or it is still there but
        // no longer tagged as an enemy.
        EXPECT_TRUE(!enemy || !enemy->compareTag("Enemy")) << "an enemy 4 units away is caught by the blast";
    }
}

// A volley must show exactly five arrows together, while one to three shots present at once will
// do for the turret and the policeman. The blast row has no projectile, so its limits are not
// read.
INSTANTIATE_TEST_SUITE_P(Traps, AttackClip,
                         ::testing::Values(Shooter{5, "VolleyArrow", 5, 5}, Shooter{6, "TurretBolt", 1, 3},
                                           Shooter{9, "PoliceBullet", 1, 3}, Shooter{8, nullptr, 0, 0}),
                         [](const auto& info) {
                             // GoogleTest needs a distinct name for each case; the projectile
                             // names differ, and the one null becomes "Blast".
                             return std::string(info.param.projectile ? info.param.projectile : "Blast");
                         });

// A spent bomb must not stay behind as a "Trap" that blocks its spot for the rest of the level; once
// it is gone, undo has nothing to take back and refunds nothing.
TEST(TrapContent, ASpentBombFreesItsSpotAndItsUndoRefundsNothing) {
    Level run("Level1");
    // A path spot is used because paths accept traps, so a refusal later on could only come from
    // what the bomb left behind.
    Vec3 at = run.scene().find("Level/Paths/Path1b")->transform().position();
    at.y = 0;
    GameObject* bomb = run.placed(8, at);
    // The raw pointer must not be used once the bomb has removed itself; this reference turns
    // empty instead and can still be asked.
    const Ref<GameObject> spent = bomb;
    auto* builder = run.scene().findObjectsOfType<BuildTrapSiystem>()[0];
    // The bomb was placed without the builder, so the builder is told about it by hand. The price
    // is not zero, so a wrong refund would change the coins.
    builder->lastBuildedTrap = spent;
    builder->buildedTrapPrice = 160;
    auto* gc = run.scene().findObjectsOfType<GameController>()[0];
    run.frames(1);
    bomb->getComponentInChildren<Animator>(true)->play("Attack");
    // The bomb must still exist 30 frames into its clip and be gone after 90, which pins its
    // removal between the two.
    run.frames(30);
    EXPECT_TRUE(spent) << "the blast is still playing";
    run.frames(60);
    EXPECT_FALSE(spent) << "the spent bomb removed itself at the end of its clip";

    BuildTrap* next = run.preview(0, at)->getComponentInChildren<BuildTrap>(true);
    run.frames(3);
    EXPECT_FALSE(next->cantBuind) << "the bomb's spot takes a new trap";

    // The builder's last trap is an empty reference by now, and undo must then leave the coins as
    // they are.
    const int coins = gc->coinScoreForTraps;
    builder->DestroyCreatedTrap();
    EXPECT_EQ(gc->coinScoreForTraps, coins);
}

TEST(TrapContent, WallsObstaclesAndNonBuildableFloorsRefuseATrapWhileThePathsTakeOne) {
    struct Spot {
        const char* level;
        const char* object;
        bool refused;
    };
    // The refused spots cover walls, obstacles, the portal base, door pads and water. The accepted
    // ones matter just as much: without them, a check that refused everything would pass.
    const Spot spots[] = {
        {"Level1", "Level/Walls/InnerMiddle", true}, {"Level1", "Level/Obstacles/Rock1", true},
        {"Level1", "Level/Obstacles/Tree6", true},   {"Level1", "Level/Portal/Base", true},
        {"Level1", "Level/DoorSpot2", true},         {"Level1", "Waves/KillZone/Water", true},
        {"Level1", "Level/Paths/Path1b", false},     {"Level1", "Level/Paths/Path2c", false},
        {"Level2", "Level/Walls/SnakeEast", true},   {"Level2", "Level/Obstacles/Crate1", true},
        {"Level2", "Level/Portal/Base", true},       {"Level2", "Level/DoorPadNorth", true},
        {"Level2", "Waves/KillZone/Water", true},    {"Level2", "Waves/Paths/BossDoorA/BossDoorA_3", false},
    };
    for (const char* name : kLevels) {
        Level run(name);
        std::vector<std::pair<const Spot*, BuildTrap*>> previews;
        // All the previews of a level stand at the same time and share the same frames, so the
        // level is loaded only once.
        for (const Spot& s : spots) {
            if (std::string(s.level) != name) continue;
            const GameObject* o = run.scene().find(s.object);
            ASSERT_NE(o, nullptr) << s.object;
            Vec3 at = o->transform().position();
            // The object's own centre may lie above or below the floor, so only its x and z are
            // used.
            at.y = 0;
            previews.push_back({&s, run.preview(0, at)->getComponentInChildren<BuildTrap>(true)});
        }
        // The previews are given a few frames before cantBuind is read.
        run.frames(3);
        for (const auto& [s, bt] : previews) EXPECT_EQ(bt->cantBuind, s->refused) << s->level << " " << s->object;
    }
}

// Each level's levers drive an object that shows the action and are placed so that at least one
// catches enemies on their way to the portal.
TEST(TrapContent, LeverArmsDriveAnObjectAndOneCoversAnEnemyPath) {
    for (const char* name : kLevels) {
        SCOPED_TRACE(name);
        Level run(name);
        const auto levers = run.scene().findObjectsOfType<LeverArm>();
        ASSERT_EQ(levers.size(), 2u);
        // Points every half unit along every door's paths.
        std::vector<Vec3> walked;
        for (const GameObject* path : run.scene().find("Waves/Paths")->transform().children()) {
            const auto& points = path->transform().children();
            // Starts at the second point because each leg joins a point to the one before it; a
            // path with a single point adds nothing.
            for (std::size_t k = 1; k < points.size(); ++k) {
                const Vec3 a = points[k - 1]->transform().position(), b = points[k]->transform().position();
                // The step is a fraction of the leg: 0.5 / 2 = 0.25 for a leg of 2 units. Taking
                // at least 0.5 as the length keeps two points at the same place from dividing by
                // zero; the step is then 1 and only the ends are added.
                for (float t = 0; t <= 1; t += 0.5f / std::max(0.5f, glm::distance(a, b)))
                    walked.push_back(glm::mix(a, b, t));
            }
        }
        bool coversPath = false;
        for (const LeverArm* lever : levers) {
            SCOPED_TRACE(lever->gameObject()->path());
            EXPECT_EQ(lever->countDownTimer, 5);
            EXPECT_FALSE(lever->notFroze);
            ASSERT_TRUE(lever->actionBeginAs && lever->portalLifeTmp && lever->actionPoint);
            EXPECT_TRUE(hasState(lever->gameObject()->getComponent<Animator>(), "Action"));
            // The driven object needs "Start" as well as "Action", whereas the lever itself is
            // asked only for "Action".
            EXPECT_TRUE(hasState(lever->actorObjectAnim.get(), "Action") &&
                        hasState(lever->actorObjectAnim.get(), "Start"));
            const Transform& box = lever->actionPoint->transform();
            for (const Vec3& p : walked) {
                // Moves the point into the box's own axes, so a turned box is tested correctly:
                // with a quarter turn, a point 1 unit away along z lies 1 unit away along the
                // box's x. Height is ignored, as only x and z are compared.
                const Vec3 local = glm::inverse(box.rotation()) * (p - box.position());
                coversPath |=
                    std::abs(local.x) <= LeverArm::kEffectHalfSize && std::abs(local.z) <= LeverArm::kEffectHalfSize;
            }
        }
        // The flag gathers both levers and every path point of the level, so one point inside one
        // box is enough.
        EXPECT_TRUE(coversPath);
    }
}

}  // namespace
}  // namespace wg::test
