// Trap placement on a small code-built level: the press-drag-release gesture on the build button,
// the refusals and their order, the charge and refunds, the half-unit grid, the tick, validity
// against walls and floors, the undo window, and the round stopping mid-gesture.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "tests/game/support/TrapLevelFixture.h"

using wgtest::TrapLevelFixture;

namespace {

// The price is stored as a negative number and charged by its absolute value: 30 coins against a
// price of -30 leave 0, while 29 are refused.
struct RefusalCase {
    const char* what;
    float heroLevel;
    int needLevel;
    int coins;
    int price;
    const char* notice;  // null: placement goes ahead
};

class PlacementRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The values are set after the fixture has run its first frame but before the press, so the start
// of the gesture is what reads them. Three frames follow to show that neither the notice nor the
// charge repeats while the finger stays down.
TEST_P(PlacementRefusal, LevelIsCheckedBeforeCoinsAndOnlyASuccessfulStartCharges) {
    const RefusalCase& c = GetParam();
    TrapLevelFixture t;
    t.level.pm->playerLvl = c.heroLevel;
    t.bts->needLvlForTrap = c.needLevel;
    t.bts->priceAmountOfCurrentTrap = c.price;
    t.level.gc->coinScoreForTraps = c.coins;

    t.press();
    t.level.frames(3);

    if (c.notice) {
        EXPECT_EQ(t.coins(), c.coins);
        EXPECT_EQ(t.preview(), nullptr);
        EXPECT_FALSE(t.button->buttonPressed) << "the press is cleared, so one press gives one notice";
        EXPECT_EQ(t.count(c.notice), 1);
        EXPECT_EQ(t.count("NoLvlNotice") + t.count("NoCoinsNotice"), 1) << "only one notice";
    } else {
        EXPECT_EQ(t.coins(), c.coins - std::abs(c.price));
        EXPECT_NE(t.preview(), nullptr);
        EXPECT_TRUE(t.button->buttonPressed);
    }
}

// The first row settles the order of the checks: level and coins are both short, yet only the
// level notice may appear. The rows with a null notice sit exactly on a limit or below zero, where
// a strict comparison or an unsigned level would refuse them.
INSTANTIATE_TEST_SUITE_P(Placement, PlacementRefusal,
                         ::testing::Values(RefusalCase{"short of level and coins", 1, 2, 0, -10, "NoLvlNotice"},
                                           RefusalCase{"short of level only", 1, 2, 100, -10, "NoLvlNotice"},
                                           RefusalCase{"one coin short", 1, 1, 29, -30, "NoCoinsNotice"},
                                           RefusalCase{"coins exactly the price", 1, 1, 30, -30, nullptr},
                                           RefusalCase{"lowest card needs level -2", 1, -2, 45, -45, nullptr},
                                           RefusalCase{"level exactly enough", 2, 2, 10, -10, nullptr}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             // Turns each character not allowed in a test name into an underscore,
                             // so "one coin short" becomes one_coin_short. The descriptions must
                             // stay different after this, since names within a suite have to be
                             // unique. The cast is needed because isalnum is undefined for
                             // negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(Placement, OnlyAPressOnTheBuildButtonHoldsItAndLiftingAnywhereLetsGo) {
    TrapLevelFixture t;
    wg::EventSystem::pointerDown(t.level.scene, 0, {300, 200});
    t.level.frames(2);
    EXPECT_FALSE(t.button->buttonPressed);
    EXPECT_EQ(t.preview(), nullptr);
    // Ends the first gesture before the next one begins, as both use pointer 0.
    wg::EventSystem::pointerUp(t.level.scene, 0, {300, 200});

    t.press();
    EXPECT_TRUE(t.button->buttonPressed);
    t.pointAt({1, 0, 1});  // the finger leaves the button
    EXPECT_TRUE(t.button->buttonPressed);
    // release() lifts at the current mouse position, which pointAt() has just moved off the
    // button, so this is a lift somewhere else.
    t.release();
    EXPECT_FALSE(t.button->buttonPressed);
}

// The mouse is left in a corner and the gesture uses pointer 2, so a preview that read the mouse
// position would end up somewhere other than (1, 0, 2). The aim of 1.2 and 1.8 snaps to 1.0 and
// 2.0.
TEST(Placement, PreviewFollowsTheFingerThatHoldsTheButtonNotTheMouse) {
    TrapLevelFixture t;
    wg::Input::setMousePosition({5, 5});
    wg::EventSystem::pointerDown(t.level.scene, 2, t.buttonCentre());
    t.level.frames(1);
    const wg::Vec2 finger = t.fingerFor({1.2f, 0, 1.8f});
    wg::EventSystem::pointerMove(t.level.scene, 2, finger);
    t.level.frames(3);
    ASSERT_NE(t.preview(), nullptr);
    EXPECT_EQ(t.preview()->transform().position(), wg::Vec3(1.0f, 0.0f, 2.0f));
    // The fixture's release() would lift pointer 0 at the mouse position, so pointer 2 has to be
    // lifted by hand.
    wg::EventSystem::pointerUp(t.level.scene, 2, finger);
    t.level.frames(1);
    ASSERT_NE(t.bts->lastBuildedTrap.get(), nullptr);
    EXPECT_EQ(t.bts->lastBuildedTrap->transform().position(), wg::Vec3(1.0f, 0.0f, 2.0f));
}

// A ray that hits nothing is not a refusal: no coins are taken and, unlike a missing level or
// missing coins, the press is kept. The same press therefore succeeds on the first frame after the
// camera looks down again.
TEST(Placement, CameraLookingAtNothingChargesNothingAndRetriesWhileHeld) {
    TrapLevelFixture t;
    t.lookUp();
    t.press();
    t.level.frames(5);
    EXPECT_EQ(t.coins(), 100);
    EXPECT_EQ(t.preview(), nullptr);
    EXPECT_TRUE(t.button->buttonPressed);

    t.lookDown();
    t.level.frames(1);
    ASSERT_NE(t.preview(), nullptr);
    // The preview starts at the hit object's own position, not at the hit point.
    EXPECT_EQ(t.preview()->transform().position(), t.level.scene.find("Ground")->transform().position());
    t.level.frames(3);
    EXPECT_EQ(t.coins(), 90) << "charged once, on the frame the preview appears";
}

TEST(Placement, SnapRoundsHalvesToTheEvenNeighbour) {
    const std::pair<float, float> table[] = {{1.25f, 1.0f}, {1.75f, 2.0f}, {-1.25f, -1.0f}, {0.3f, 0.5f},
                                             {0.2f, 0.0f},  {0.25f, 0.0f}, {0.75f, 1.0f},   {-0.75f, -1.0f},
                                             {2.75f, 3.0f}, {-0.2f, 0.0f}, {0.0f, 0.0f},    {7.6f, 7.5f}};
    for (const auto& [in, out] : table) EXPECT_EQ(BuildTrapSiystem::snapToGrid(in), out) << in;
    EXPECT_EQ(BuildTrapSiystem::snapToGrid(wg::Vec3(1.25f, 0.0f, 1.75f)), wg::Vec3(1.0f, 0.0f, 2.0f));
    // The lift is a whole number of pixels with the fraction dropped, so 1000 gives 333. The
    // fixture's kLift uses the same integer division and has to agree with it, or fingerFor()
    // would aim at the wrong spot.
    EXPECT_EQ(BuildTrapSiystem::previewLift(1080), 360);
    EXPECT_EQ(BuildTrapSiystem::previewLift(1000), 333);
}

TEST(Placement, HeldPreviewSitsOnTheGridPointAThirdOfTheScreenAboveTheFinger) {
    TrapLevelFixture t;
    t.holdOver({1.2f, 0, 1.8f});
    ASSERT_NE(t.preview(), nullptr);
    EXPECT_EQ(t.preview()->transform().position(), wg::Vec3(1.0f, 0.0f, 2.0f));
    // The controller's own grid point and the preview's position have to agree.
    EXPECT_EQ(t.bts->gridPoint, wg::Vec3(1.0f, 0.0f, 2.0f));
    // It faces along the ground's normal.
    const wg::Vec3 forward = t.preview()->transform().forward();
    EXPECT_NEAR(forward.y, 1.0f, 1e-4f);

    // A finger whose aim point leaves the level keeps the preview where it was.
    t.lookUp();
    t.level.frames(2);
    EXPECT_EQ(t.preview()->transform().position(), wg::Vec3(1.0f, 0.0f, 2.0f));
}

TEST(Placement, TickSoundsOnANewGridPointAtMostOncePerTenthOfASecond) {
    TrapLevelFixture t;
    t.holdOver({1.0f, 0, 1.0f});
    // Dragging into place may already have sounded a tick, and the clip lasts 5 s, so it is
    // stopped by hand. The 0.2 s wait then lets the 0.1 s limit run out before the first check.
    t.tick->stop();
    t.seconds(0.2f);

    t.pointAt({1.2f, 0, 1.1f});  // same cell
    t.level.frames(3);
    EXPECT_FALSE(t.tick->isPlaying()) << "no tick inside one grid cell";

    t.pointAt({2.0f, 0, 1.0f});
    t.level.frames(1);
    EXPECT_TRUE(t.tick->isPlaying());
    // Stopped again so that the next check can only see a new tick, not the rest of this one.
    t.tick->stop();

    t.pointAt({3.0f, 0, 1.0f});  // another cell, 1/60 s later
    t.level.frames(1);
    EXPECT_FALSE(t.tick->isPlaying()) << "a second tick within 0.1 s";

    t.seconds(0.15f);
    t.pointAt({4.0f, 0, 1.0f});
    t.level.frames(1);
    EXPECT_TRUE(t.tick->isPlaying());
}

TEST(Placement, ReleaseOnAFreeSpotActivatesTheTrapAndOpensTheUndoWindowInGameTime) {
    TrapLevelFixture t;
    t.placeAt({1, 0, 1});
    wg::GameObject* placed = t.bts->lastBuildedTrap.get();
    ASSERT_NE(placed, nullptr);
    // On release the object passes from the preview slot to lastBuildedTrap, so one is empty once
    // the other is filled.
    EXPECT_EQ(t.preview(), nullptr);
    EXPECT_EQ(placed->getComponent<BuildTrap>(), nullptr) << "BuildTrap removes itself";
    EXPECT_TRUE(placed->getComponent<wg::Animator>()->enabled());
    EXPECT_TRUE(t.built->isPlaying());
    EXPECT_FALSE(t.broke->isPlaying());
    EXPECT_EQ(t.coins(), 90);
    EXPECT_EQ(t.bts->buildedTrapPrice, 10);
    EXPECT_TRUE(t.undo->activeSelf());

    // The window's wait is game time: it stands still while the game is paused.
    t.level.scene.time().timeScale = 0;
    // This runs 300 frames in which no game time passes; a window measured in frames or in real
    // time would have closed.
    t.seconds(5);
    EXPECT_TRUE(t.undo->activeSelf());
    t.level.scene.time().timeScale = 1;
    // Once game time runs again, 3.1 s are enough for the window to close, and closing it moves no
    // coins.
    t.seconds(3.1f);
    EXPECT_FALSE(t.undo->activeSelf());
    EXPECT_EQ(t.coins(), 90);
}

// Release still goes through the normal placement first, which is why both the built and the broke
// sound are playing. The trap is then taken back: 100 coins drop to 90 at the start and return to
// 100, and no undo is offered.
TEST(Placement, ReleaseTouchingAWallOrANonBuildableFloorTakesTheTrapBackAtOnce) {
    for (const bool onWall : {true, false}) {
        SCOPED_TRACE(onWall ? "wall" : "floor");
        TrapLevelFixture t;
        const wg::Vec3 spot = onWall ? t.wallAt : t.floorPatchAt;
        // Height 1 is the top of the wall. Over the floor patch the ray from the camera at height
        // 20 runs on to about 4.2 from the centre in x and z, which still snaps to 4.
        t.holdOver({spot.x, 1, spot.z});
        ASSERT_NE(t.preview(), nullptr);
        BuildTrap* bt = t.preview()->getComponent<BuildTrap>();
        EXPECT_TRUE(bt->cantBuind);
        EXPECT_EQ(t.preview()->getComponent<wg::MeshRenderer>()->material.get(), t.error.get());

        t.release();
        t.level.frames(1);
        EXPECT_TRUE(t.built->isPlaying());
        EXPECT_TRUE(t.broke->isPlaying());
        EXPECT_EQ(t.coins(), 100) << "full refund";
        EXPECT_FALSE(t.undo->activeSelf());
        EXPECT_EQ(t.count("TestTrap"), 0);
    }
}

TEST(Placement, PreviewLeavingABlockerTurnsValidAgainAndAPlacedTrapBlocksTheNext) {
    TrapLevelFixture t;
    t.holdOver({t.wallAt.x, 1, t.wallAt.z});
    // This pointer is good only while the button is held, because BuildTrap removes itself once
    // the trap is placed.
    BuildTrap* bt = t.preview()->getComponent<BuildTrap>();
    ASSERT_TRUE(bt->cantBuind);
    t.pointAt({0, 0, 4});
    t.level.frames(3);
    EXPECT_FALSE(bt->cantBuind);
    EXPECT_EQ(t.preview()->getComponent<wg::MeshRenderer>()->material.get(), t.normal.get());
    t.release();
    t.level.frames(1);
    ASSERT_NE(t.bts->lastBuildedTrap.get(), nullptr);

    // Placed traps carry "Trap": a second one on the same spot is refused and refunded.
    t.placeAt({0, 0, 4});
    // The second attempt is charged and refunded, 90 to 80 and back to 90, so only the first trap
    // remains.
    EXPECT_EQ(t.count("TestTrap"), 1);
    EXPECT_EQ(t.coins(), 90);
}

// The prices differ so that the refund shows which trap was undone: 100 - 10 - 25 = 65, and giving
// back the second trap's 25 makes 90. Refunding the first one's 10 would give 75.
TEST(Placement, UndoTakesBackOnlyTheLatestTrapOnceAndItsWindowRestarts) {
    TrapLevelFixture t;
    t.placeAt({1, 0, 1});
    wg::GameObject* first = t.bts->lastBuildedTrap.get();
    t.seconds(2);
    t.bts->priceAmountOfCurrentTrap = -25;
    t.placeAt({-2, 0, 1});
    wg::GameObject* second = t.bts->lastBuildedTrap.get();
    ASSERT_NE(first, second);
    EXPECT_EQ(t.coins(), 65);

    t.seconds(1.5f);  // 3 s after the first placement, 1.5 s after the second
    EXPECT_TRUE(t.undo->activeSelf()) << "the second placement restarted the window";

    t.bts->DestroyCreatedTrap();
    t.level.frames(1);
    EXPECT_EQ(t.coins(), 90);
    EXPECT_EQ(t.count("TestTrap"), 1);
    // Clearing this reference is what leaves the second press below with nothing to refund.
    EXPECT_EQ(t.bts->lastBuildedTrap.get(), nullptr);
    EXPECT_FALSE(t.undo->activeSelf());
    EXPECT_TRUE(t.broke->isPlaying());

    t.bts->DestroyCreatedTrap();  // a second press of the undo control
    t.level.frames(1);
    EXPECT_EQ(t.coins(), 90) << "undo refunds once";
    EXPECT_EQ(t.count("TestTrap"), 1) << "the first trap stays";
}

// The price of the vanished trap is still remembered, but coins stay at 90 because the refund
// depends on the trap being there. The undo control closes all the same.
TEST(Placement, UndoOfATrapThatIsAlreadyGoneRefundsNothing) {
    TrapLevelFixture t;
    t.placeAt({1, 0, 1});
    t.level.scene.destroy(t.bts->lastBuildedTrap.get());  // a one-shot trap removes itself
    t.level.frames(1);
    t.bts->DestroyCreatedTrap();
    t.level.frames(1);
    EXPECT_EQ(t.coins(), 90);
    EXPECT_FALSE(t.undo->activeSelf());
}

TEST(Placement, RoundStoppingDiscardsAHeldPreviewForThePriceItWasCharged) {
    TrapLevelFixture t;
    t.holdOver({1, 0, 1});
    ASSERT_EQ(t.coins(), 90);
    // Changes the shown price after the charge was made. Refunding it would give 90 + 40 = 130 in
    // place of 100.
    t.bts->priceAmountOfCurrentTrap = -40;  // the chooser moved on meanwhile
    t.level.pm->finish = true;
    t.level.frames(2);
    EXPECT_EQ(t.preview(), nullptr);
    EXPECT_EQ(t.count("TestTrap"), 0);
    EXPECT_TRUE(t.broke->isPlaying());
    EXPECT_FALSE(t.button->buttonPressed);
    EXPECT_EQ(t.coins(), 100) << "refund of the 10 charged, not the 40 shown";
}

// Stopping the round affects a held preview only: a trap already placed stays, is not refunded and
// makes no broke sound. The press made after the stop starts nothing.
TEST(Placement, RoundStoppedWithoutAPreviewDoesNothing) {
    TrapLevelFixture t;
    t.placeAt({1, 0, 1});
    t.level.pm->finish = true;
    t.press();
    t.level.frames(3);
    EXPECT_EQ(t.coins(), 90);
    EXPECT_EQ(t.count("TestTrap"), 1);
    EXPECT_FALSE(t.broke->isPlaying());
    EXPECT_EQ(t.preview(), nullptr);
}

TEST(Placement, UnusableChosenTemplateIsRefusedBeforeAnythingIsCharged) {
    auto noBuildTrap = std::make_shared<wg::Template>();
    noBuildTrap->name = "traps/Bare";
    noBuildTrap->root.name = "Bare";
    // Covers an empty reference and a template without a BuildTrap. Each gets a fresh fixture, so
    // coins and button state from the first cannot hide a failure in the second.
    for (const wg::TemplateRef& chosen : {wg::TemplateRef{}, wg::TemplateRef{noBuildTrap}}) {
        TrapLevelFixture t;
        // Cleared after the fixture is built, so the message found below comes from this press.
        wg::Log::clear();
        t.bts->toBuildPrefub = chosen;
        t.press();
        t.level.frames(3);
        EXPECT_EQ(t.coins(), 100);
        EXPECT_EQ(t.preview(), nullptr);
        EXPECT_EQ(t.count("Bare"), 0);
        EXPECT_FALSE(t.button->buttonPressed);
        EXPECT_TRUE(wg::Log::contains("nothing is built"));
    }
}

TEST(Placement, ActivationAddsTheBehaviourOfTheTypeTableToTheMainObject) {
    // The range goes past both ends of the table, which holds 1 to 9: type 3 gives Trap3Active,
    // while -1, 0, 10 and 11 give an empty name.
    for (int type = -1; type <= 11; ++type) {
        SCOPED_TRACE(type);
        const bool inTable = type >= 1 && type <= 9;
        const std::string name = BuildTrap::behaviourTypeName(type);
        EXPECT_EQ(name, inTable ? "Trap" + std::to_string(type) + "Active" : "");

        TrapLevelFixture t;
        t.bts->toBuildPrefub = wgtest::trapTemplate("TypedTrap", type, t.normal, t.error);
        wg::Log::clear();
        t.placeAt({1, 0, 1});
        wg::GameObject* placed = t.bts->lastBuildedTrap.get();
        ASSERT_NE(placed, nullptr);
        if (inTable) {
            const wg::TypeInfo* behaviour = wg::TypeRegistry::find(name);
            ASSERT_NE(behaviour, nullptr);
            EXPECT_NE(placed->getComponent(*behaviour), nullptr);
        } else {
            // BuildTrap has removed itself by now, so three of the template's four components are
            // left. The log check below shows that an empty name is skipped quietly and not
            // reported as an unknown type.
            EXPECT_EQ(placed->components().size(), 3u) << "collider, renderer and animator only";
            EXPECT_FALSE(wg::Log::contains("no component type"));
        }
    }
}

// Calls the helper directly on a bare object, without a level: an unknown name returns null,
// leaves the object unchanged and names the type in the log.
TEST(Placement, ABehaviourNameNobodyRegisteredIsLoggedAndAddsNothing) {
    wg::Scene scene;
    wg::GameObject* trap = scene.createObject("Trap");
    wg::Log::clear();
    EXPECT_EQ(BuildTrap::addRegisteredComponent(*trap, "Trap42Active"), nullptr);
    EXPECT_TRUE(trap->components().empty());
    EXPECT_TRUE(wg::Log::contains("no component type Trap42Active"));
}

// BTC is static and so outlives any one level. It must read as empty after the scene is cleared,
// or the next level would find a controller that no longer exists.
TEST(Placement, ControllerIsTheLevelsUntilItsSceneUnloads) {
    TrapLevelFixture t;
    EXPECT_EQ(BuildTrapSiystem::BTC.get(), t.bts);
    t.level.scene.clear(false);
    EXPECT_FALSE(BuildTrapSiystem::BTC);
}

}  // namespace
