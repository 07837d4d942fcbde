// Level 1 from the shipped content: what the level must hold for the hero, the hub and the waves,
// the hero's run driven through the console, each avatar's parts, and paths an agent can walk.
#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/InputCommands.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "game/level/GameController.h"
#include "game/player/FixedTouchField.h"
#include "game/player/PlayerAvatarhelper.h"
#include "game/player/PlayerMotor.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

// Length of one frame as the run test reckons it. It has to match what the console steps per
// frame, or the predicted path drifts away from the walked one.
constexpr float kDt = 1.0f / 60.0f;

// Throws instead of returning null, so a missing object fails the test with its path in the
// message. The same throw lets EXPECT_NO_THROW serve as an existence check.
GameObject& found(ConsoleHarness& run, const std::string& path) {
    GameObject* o = run.scene().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

// Covers both a missing object and an object without the motor, so callers can use the reference
// without checking it.
PlayerMotor& hero(ConsoleHarness& run) {
    GameObject* o = run.scene().findWithTag("Player");
    if (!o || !o->getComponent<PlayerMotor>()) throw std::runtime_error("no hero");
    return *o->getComponent<PlayerMotor>();
}

// Loads level 1 with the console's input commands (axis, key, pointer) installed as the app does.
void loadLevel1(ConsoleHarness& run) {
    InputCommands::install(run.console(), run.scene(), {});
    auto loaded = run.ok({{"cmd", "load"}, {"index", 1}});
    // ASSERT leaves only this helper, not the test that called it. After a wrong load the test
    // carries on and fails again at its own checks.
    ASSERT_EQ(loaded["scene"], "Level1");
}

TEST(Level1, LoadsAtIndexOneWithEverythingTheHeroAndTheHubLookFor) {
    ConsoleHarness run;
    loadLevel1(run);
    for (const char* tag : {"Player", "MainCamera", "Shadow", "TouchField", "FloatingJoystick", "GameController"})
        EXPECT_NE(run.scene().findWithTag(tag), nullptr) << tag;
    PlayerMotor& pm = hero(run);
    EXPECT_TRUE(pm.controller && pm.cameraMain && pm.tField && pm.joystikMove && pm.shadow && pm.gc && pm.tPAnim);
    EXPECT_EQ(pm.gameObject()->layer(), 8);
    EXPECT_EQ(found(run, "HUD/TouchField").transform().siblingIndex(), 0) << "the touch field lies behind the widgets";

    // Every HUD widget the hub writes is bound.
    GameController& gc = *pm.gc;
    EXPECT_TRUE(gc.playerHpSlider && gc.playerArmorSlider && gc.playerArmorSmallShield && gc.playerExpSlider);
    EXPECT_TRUE(gc.playerHpText && gc.playerArmorText && gc.playerExpText && gc.coinsForTrapsScore);
    EXPECT_TRUE(gc.enemyHpSlider && gc.avatarEnemy && gc.enemyHpText && gc.enemyNameText);
    EXPECT_TRUE(gc.attackBtn && gc.jumpBtn && gc.pixAxeBtn && gc.portalLifeTmp && gc.pointOfCoinsInst && gc.pfCoins);
    // The size is asserted first because a loop over an empty list would pass without checking
    // anything; the statistics list below is guarded in the same way.
    ASSERT_EQ(gc.resText.size(), 3u);
    for (const auto& t : gc.resText) EXPECT_TRUE(t);
    ASSERT_FALSE(gc.enemyStatisticArray.empty());
    for (const auto& o : gc.enemyStatisticArray) {
        ASSERT_TRUE(o);
        EXPECT_FALSE(o->activeInHierarchy()) << o->name() << " waits for a target";
    }

    // First activation has written the texts.
    EXPECT_EQ(gc.portalLifeTmp->text, "14\n\u2665");
    EXPECT_EQ(gc.coinsForTrapsScore->text, "150");
    EXPECT_EQ(gc.maxPortalLife, 14);

    // The spots the doors and the waves are placed at.
    for (const char* spot : {"Level/DoorSpot1", "Level/DoorSpot2", "Level/Portal"}) EXPECT_NO_THROW(found(run, spot));
    for (const char* path : {"Path1", "Path2"})
        for (char c = 'a'; c <= 'd'; ++c) {
            // Joins path and letter into eight names in all, from Level/Paths/Path1a to
            // Level/Paths/Path2d.
            std::string waypoint = "Level/Paths/";
            waypoint.append(path).push_back(c);
            EXPECT_NO_THROW(found(run, waypoint));
        }
}

TEST(Level1, HeroRunsTwoSecondsAlongTheCameraRelativeHeading) {
    ConsoleHarness run;
    loadLevel1(run);
    run.ok({{"cmd", "step"}, {"seconds", 0.5}});  // settle on the ground, camera behind
    PlayerMotor& pm = hero(run);
    // Held by reference, so each pass of the loop reads the camera's current yaw and not the one
    // at the start.
    const Transform& camera = pm.cameraMain->transform();
    const Vec3 start = pm.transform().position();

    run.ok({{"cmd", "axis"}, {"name", "Horizontal"}, {"value", 1}});
    // Each frame the hero walks speed × dt at 90° + the camera's yaw as the frame begins.
    Vec3 expected = start;
    int movingFrames = 0;
    for (int i = 0; i < 120; ++i) {
        // Read before the step, because the camera may move during it. With a yaw of 0 the heading
        // is 90°, whose sine is 1 and cosine 0: straight along +x.
        const float yaw = glm::radians(90.0f + camera.eulerAngles().y);
        run.ok({{"cmd", "step"}, {"frames", 1}});
        // A frame without input adds neither to the count nor to the expected path, so the late
        // start does not show up as an error in position.
        if (pm.horizontal == 0) continue;  // the input arrives at the next frame
        ++movingFrames;
        // At speed 6 each moving frame adds 6 / 60 = 0.1 units, so 120 frames make 12.
        expected += Vec3(std::sin(yaw), 0, std::cos(yaw)) * pm.speed * kDt;
    }
    run.ok({{"cmd", "axis"}, {"name", "Horizontal"}, {"value", 0}});

    const Vec3 end = pm.transform().position();
    // Allows for one frame lost while the input arrives.
    EXPECT_GE(movingFrames, 119);
    EXPECT_NEAR(end.x, expected.x, 0.05f);
    EXPECT_NEAR(end.z, expected.z, 0.05f);
    EXPECT_NEAR(end.y, start.y, 0.05f) << "stays on the ground";
    const Vec3 travel = end - start;
    // One lost frame shortens the run from 12 to 11.9 units, which the 0.15 tolerance still
    // admits.
    EXPECT_NEAR(std::hypot(travel.x, travel.z), 6.0f * 2.0f, 0.15f);
    EXPECT_GT(travel.x, 11.5f) << "to the right of the camera, which starts facing +z";
    EXPECT_TRUE(pm.isGrounded);

    // A jump where the run ended goes up from there, still facing the same way.
    const float facing = pm.transform().eulerAngles().y;
    run.ok({{"cmd", "key"}, {"key", "space"}, {"state", "down"}});
    run.ok({{"cmd", "step"}, {"seconds", 0.25}});
    run.ok({{"cmd", "key"}, {"key", "space"}, {"state", "up"}});
    const Vec3 up = pm.transform().position();
    // The stick was released before the jump's first frame. A single further frame of running
    // would shift the hero by 0.1, ten times what is allowed here.
    EXPECT_NEAR(up.x, end.x, 0.01f);
    EXPECT_NEAR(up.z, end.z, 0.01f);
    EXPECT_GT(up.y, 1.0f);
    EXPECT_NEAR(pm.transform().eulerAngles().y, facing, 0.5f);
}

TEST(Level1, ConsoleDrivesTheHeroAndReadsTheHeroAndTheHub) {
    ConsoleHarness run;
    loadLevel1(run);
    run.ok({{"cmd", "step"}, {"frames", 10}});
    const auto before = run.ok({{"cmd", "get"}, {"object", "tag:Player"}, {"component", "Transform"},
                                {"field", "position"}})["value"];
    run.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 1}});
    run.ok({{"cmd", "step"}, {"seconds", 1.0}});
    run.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 0}});
    const auto after = run.ok({{"cmd", "get"}, {"object", "tag:Player"}, {"component", "Transform"},
                               {"field", "position"}})["value"];
    // Index 2 is z. At speed 6 a second covers up to 6 units, so 3 leaves room for getting under
    // way and for a heading slightly off the axis.
    EXPECT_GT(after[2].get<float>() - before[2].get<float>(), 3.0f) << "forward is away from the camera";

    // Without a field name the command returns the whole component, so one query serves all the
    // checks below.
    const auto motor = run.ok({{"cmd", "get"}, {"object", "tag:Player"}, {"component", "PlayerMotor"}})["value"];
    EXPECT_EQ(motor["speed"], 6);
    EXPECT_EQ(motor["hpPlayer"], 100);
    EXPECT_EQ(motor["maxHpPlayer"], 100);
    EXPECT_EQ(motor["isGrounded"], true);
    EXPECT_EQ(motor["weaponsOnBody"].size(), 8u);
    EXPECT_EQ(motor["bulletInstPoint"].size(), 7u);
    const auto hub = run.ok({{"cmd", "get"}, {"object", "tag:GameController"}, {"component", "GameController"}});
    EXPECT_EQ(hub["value"]["portalLifeCount"], 14);
    EXPECT_EQ(hub["value"]["coinScoreForTraps"], 150);

    // A coin reward: the counter, and a pop-up over the hero that rises.
    run.ok({{"cmd", "call"}, {"object", "tag:GameController"}, {"component", "GameController"},
            {"method", "PlusMinusCoins"}, {"args", {25}}});
    // 150 + 25 = 175. No frame runs between the call and this read, so the method has to refresh
    // the text itself.
    EXPECT_EQ(run.ok({{"cmd", "get"}, {"object", "HUD/TrapCoins/Value"}, {"component", "Text"}, {"field", "text"}})["value"],
              "175");
    auto popups = run.ok({{"cmd", "find"}, {"name", "CoinPopup"}})["objects"];
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]["path"], "Player/CoinPoint/CoinPopup");
    // The id is kept so that the later lookup finds this very pop-up and not another of the same
    // name.
    const std::string id = popups[0]["id"];
    EXPECT_EQ(found(run, "Player/CoinPoint/CoinPopup/Text").getComponent<TextLabel>()->text, "+25");
    const float y0 = popups[0]["position"][1];
    // Long enough for the pop-up to climb more than half a unit, yet short enough that it must
    // still exist afterwards.
    run.ok({{"cmd", "step"}, {"seconds", 0.6}});
    const auto later = run.ok({{"cmd", "find"}, {"object", id}})["objects"];
    ASSERT_EQ(later.size(), 1u);
    EXPECT_GT(later[0]["position"][1].get<float>(), y0 + 0.5f);
}

// Each avatar gives the hero the pivots the hero animator turns, its weapons and points, a shield.
TEST(Level1, EveryAvatarFitsTheHero) {
    // The order matters: the index is the value stored under ChoiceHero, so 2 must bring up
    // Sadako.
    const char* names[] = {"Noob", "Pro", "Sadako", "PoliceGirl", "Herobrine", "EnderGirl"};
    for (int choice = 0; choice < 6; ++choice) {
        SCOPED_TRACE(names[choice]);
        ConsoleHarness run;
        // Set before the load, because the avatar is checked right after it with no further step.
        // Each pass has a harness of its own, so no earlier choice or scene carries over.
        run.ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "ChoiceHero"}, {"value", choice}});
        loadLevel1(run);
        PlayerMotor& pm = hero(run);
        ASSERT_TRUE(pm.pAvHelp);
        EXPECT_EQ(pm.pAvHelp->gameObject()->name(), names[choice]);
        // The pivots are looked up directly under Player, not under the avatar's name, so the same
        // six paths must resolve whichever avatar was chosen.
        for (const char* pivot : {"Body", "Body/Head", "Body/ArmL", "Body/ArmR", "LegL", "LegR"})
            EXPECT_NO_THROW(found(run, std::string("Player/").append(pivot))) << pivot;

        ASSERT_EQ(pm.weaponsOnBody.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) {
            ASSERT_TRUE(pm.weaponsOnBody[i]) << i;
            // Slot 7, the last of the eight, is the pickaxe. The other seven must exist but start
            // inactive.
            EXPECT_EQ(pm.weaponsOnBody[i]->activeSelf(), i == 7) << "only the pickaxe is in hand: " << i;
        }
        ASSERT_EQ(pm.bulletInstPoint.size(), 7u);
        for (const auto& p : pm.bulletInstPoint) EXPECT_TRUE(p);
        EXPECT_EQ(pm.bulletInstPoint.back()->name(), "HeroPoint");
        ASSERT_TRUE(pm.aegis);
        EXPECT_FALSE(pm.aegis->activeSelf());

        run.ok({{"cmd", "axis"}, {"name", "Horizontal"}, {"value", 1}});
        run.ok({{"cmd", "step"}, {"seconds", 0.5}});
        // Checked while the stick is still held, half a second in, so the animator has had time to
        // change to the run.
        EXPECT_EQ(pm.tPAnim->currentState(), "Run");
        run.ok({{"cmd", "axis"}, {"name", "Horizontal"}, {"value", 0}});
    }
}

TEST(Level1, AnAgentWalksFromEachDoorToThePortal) {
    ConsoleHarness run;
    loadLevel1(run);
    auto& nav = run.scene().system<NavMeshSystem>();
    ASSERT_TRUE(nav.hasNavMesh());
    EXPECT_GT(nav.polygonCount(), 0);
    const Vec3 portal = found(run, "Level/Portal").transform().position();
    for (const char* door : {"Level/DoorSpot1", "Level/DoorSpot2"}) {
        SCOPED_TRACE(door);
        GameObject* walker = run.scene().createObject("Walker");
        // Placed at the door before the agent is added, since the agent is asked at once, with no
        // frame between, whether it stands on the mesh.
        walker->transform().setPosition(found(run, door).transform().position());
        auto* agent = walker->addComponent<NavAgent>();
        agent->speed = 4;
        ASSERT_TRUE(agent->isOnNavMesh());
        // The goal lies 3 units short of the portal along z.
        ASSERT_TRUE(agent->setDestination(portal - Vec3(0, 0, 3)));
        // At speed 4 the 25 seconds allow a path of up to 100 units.
        run.ok({{"cmd", "step"}, {"seconds", 25.0}});
        const Vec3 at = walker->transform().position();
        // Measures to the goal, not to the portal: with the portal at z = 30 the goal is 27, and
        // an agent standing there gives 27 - 30 + 3 = 0.
        EXPECT_LT(std::hypot(at.x - portal.x, at.z - portal.z + 3), 1.0f) << at.x << " " << at.z;
        // Removed before the next door's turn, so that the first walker is not left standing on
        // the goal the second one heads for.
        run.scene().destroy(walker);
    }
}

}  // namespace
}  // namespace wg::test
