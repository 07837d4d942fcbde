/*
 * Exercises small scene components that spin, face a target, toggle panels, play panel animations,
 * spawn objects and move a camera. Each test builds its own scene in code, sets the component's
 * fields, steps frames of a fixed 1/60 s or calls a method directly, and then reads back
 * transforms, active flags, animator states or the log. Where a field has to be in place before
 * the component wakes, the component is added deferred and awakeTree is called once the field is
 * set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "game/presentation/InstGo.h"
#include "game/presentation/LookAtPlayer.h"
#include "game/presentation/Rotator.h"
#include "game/presentation/ShowUnshowAnim.h"
#include "game/presentation/ShowUnshowPane.h"
#include "game/shop/CameraPosition.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Turns seconds into whole frames; adding 0.5 before the cast rounds to the nearest, so 0.9 s
// gives 54.5 cut to 54 frames, and a product that falls just under a whole number does not lose a
// frame.
void run(wg::Scene& scene, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) scene.frame(kDt);
}

void expectNear(const wg::Vec3& a, const wg::Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A tilted spinner keeps its own up axis and turns 90° about it in 0.9 s.
TEST(Rotator, TurnsAHundredDegreesASecondAboutItsOwnUp) {
    wg::Scene scene;
    wg::GameObject* coin = scene.createObject("Coin");
    coin->transform().setEulerAngles({30, 0, 0});
    // Both axes are copied before the first frame, as the checks below compare the turned object
    // with its starting pose.
    const wg::Vec3 up = coin->transform().up(), forward = coin->transform().forward();
    coin->addComponent<Rotator>();
    run(scene, 0.9f);
    expectNear(coin->transform().up(), up);
    // At 100 degrees a second, 0.9 s is a quarter turn, so the old and new forward are
    // perpendicular. This alone would also pass for a turn the other way; the cross product below
    // fixes the direction.
    EXPECT_NEAR(glm::dot(coin->transform().forward(), forward), 0, 1e-3f);
    expectNear(coin->transform().forward(), glm::cross(up, forward));
}

// A hero, a camera and a plate at known places, shared by the facing checks. The plate sits at
// height 1, so a target point one unit above the hero's origin lies level with it and the expected
// directions stay simple.
struct Facing {
    Facing() {
        hero = scene.createObject("Hero");
        hero->setTag("Player");
        hero->transform().setPosition({10, 0, 0});
        camera = scene.createObject("Camera");
        camera->setTag("MainCamera");
        camera->transform().setPosition({0, 7, -10});
        plate = scene.createObject("Plate");
        plate->transform().setPosition({0, 1, 0});
    }
    wg::Vec3 forward() const { return plate->transform().forward(); }
    wg::Scene scene;
    wg::GameObject* hero;
    wg::GameObject* camera;
    wg::GameObject* plate;
};

TEST(LookAtPlayer, FacesAPointOneUnitAboveTheHeroOrTheCamera) {
    Facing f;
    f.plate->addComponent<LookAtPlayer>();
    f.scene.frame(kDt);
    expectNear(f.forward(), {1, 0, 0});  // the hero's origin raised by 1.0 is level with the plate
    f.hero->transform().setPosition({0, 0, 10});
    // The hero has moved since the last frame, so this passes only if the target's position is
    // read again each time.
    f.scene.frame(kDt);
    expectNear(f.forward(), {0, 0, 1});

    Facing g;
    // Added deferred so that camTarget is already true when awakeTree runs; the target expected
    // below is the camera instead of the hero.
    auto* look = static_cast<LookAtPlayer*>(g.plate->addComponentDeferred(wg::TypeRegistry::of<LookAtPlayer>()));
    look->camTarget = true;
    g.scene.awakeTree(g.plate);
    g.scene.frame(kDt);
    EXPECT_EQ(look->target.get(), g.camera);
    // The camera at (0, 7, -10) raised by one is (0, 8, -10); less the plate's (0, 1, 0) that
    // leaves (0, 7, -10).
    expectNear(g.forward(), glm::normalize(wg::Vec3(0, 7, -10)));
}

TEST(LookAtPlayer, WithoutAHeroItStaysAsItIs) {
    wg::Scene scene;
    wg::GameObject* plate = scene.createObject("Plate");
    plate->transform().setEulerAngles({0, 45, 0});
    const wg::Quat before = plate->transform().rotation();
    plate->addComponent<LookAtPlayer>();
    run(scene, 0.1f);
    // Compared exactly, without a tolerance: with no target the rotation must not be written at
    // all, not even with a nearly equal value.
    EXPECT_EQ(plate->transform().rotation(), before);
}

TEST(ShowUnshowPane, TogglesEveryPanelAndSkipsOnesThatAreGone) {
    wg::Scene scene;
    auto* pane = scene.createObject("Toggle")->addComponent<ShowUnshowPane>();
    wg::GameObject* a = scene.createObject("A");
    wg::GameObject* b = scene.createObject("B");
    wg::GameObject* gone = scene.createObject("Gone");
    for (wg::GameObject* o : {a, b, gone}) {
        o->setActive(false);
        pane->panelGO.emplace_back(o);
    }
    // The list still has its third entry after this; the frame completes the removal, so the
    // toggles below meet an entry whose object no longer exists.
    scene.destroy(gone);
    scene.frame(kDt);

    pane->SetActiveOrUnActive();
    EXPECT_TRUE(pane->visible);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
    pane->SetActiveOrUnActive();
    EXPECT_FALSE(pane->visible);
    EXPECT_FALSE(a->activeSelf() || b->activeSelf());
}

// Builds a controller with three states and no transitions, so the state changes only when
// something plays another one by name. Open and Close last 0.3 s and do not loop.
std::shared_ptr<wg::AnimatorController> panelController() {
    std::string error;
    auto c = wg::AnimatorController::fromJson(nlohmann::json::parse(R"({"default": "Idle", "states": {
        "Idle": {"clip": {"duration": 1, "loop": true}},
        "Open": {"clip": {"duration": 0.3}}, "Close": {"clip": {"duration": 0.3}}}})"),
                                              error);
    EXPECT_TRUE(c) << error;
    return c;
}

TEST(ShowUnshowAnim, TogglesPlayOpenAndCloseAndClosingAHiddenPanelPlaysNothing) {
    wg::Scene scene;
    wg::GameObject* panel = scene.createObject("Panel");
    // The animator needs its controller before it wakes, hence the deferred add here and awakeTree
    // after the toggle is wired up.
    auto* anim = static_cast<wg::Animator*>(panel->addComponentDeferred(wg::TypeRegistry::of<wg::Animator>()));
    anim->controller.asset = panelController();
    auto* toggle = panel->addComponent<ShowUnshowAnim>();
    toggle->animGo = anim;
    scene.awakeTree(panel);
    scene.frame(kDt);

    // The panel has not been opened yet, so closing it must leave the animator in Idle.
    toggle->SetUnvisible();
    scene.frame(kDt);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_FALSE(toggle->visible);

    toggle->SetActiveOrUnActive();
    scene.frame(kDt);
    EXPECT_EQ(anim->currentState(), "Open");
    toggle->SetUnvisible();
    scene.frame(kDt);
    EXPECT_EQ(anim->currentState(), "Close");
    EXPECT_FALSE(toggle->visible);
    // Two toggles with no frame between them: the first asks for Open, the second for Close, and
    // the later request must win when the frame runs.
    toggle->SetActiveOrUnActive();
    toggle->SetActiveOrUnActive();
    scene.frame(kDt);
    EXPECT_EQ(anim->currentState(), "Close");
}

// The smallest template that can be spawned: a bare root whose name lets the tests find the copy
// in the scene.
std::shared_ptr<const wg::Template> markerTemplate() {
    auto tpl = std::make_shared<wg::Template>();
    tpl->name = "Spark";
    tpl->root.name = "Spark";
    return tpl;
}

TEST(InstGo, SpawnsAtThePointAndClearsItAwayThreeSecondsLater) {
    wg::Scene scene;
    wg::GameObject* point = scene.createObject("Point");
    point->transform().setPosition({2, 1, -3});
    point->transform().setEulerAngles({0, 90, 0});
    auto* spawner = scene.createObject("Spawner")->addComponent<InstGo>();
    spawner->goPointInst = point;
    spawner->InstantGO();  // nothing to build yet: no template
    EXPECT_EQ(scene.find("Spark"), nullptr);

    spawner->prefGo = wg::TemplateRef{markerTemplate()};
    spawner->destroyItAfter = true;
    spawner->InstantGO();
    // The Ref turns null when the spawned object is destroyed, which is how the checks below see
    // its removal.
    wg::Ref<wg::GameObject> made(scene.find("Spark"));
    ASSERT_TRUE(made);
    expectNear(made->transform().position(), {2, 1, -3});
    expectNear(made->transform().forward(), point->transform().forward());
    // 2.9 s is 174 frames and the next 0.2 s adds 12, so the two checks stand just before and just
    // after the three-second mark.
    run(scene, 2.9f);
    EXPECT_TRUE(made);
    run(scene, 0.2f);
    EXPECT_FALSE(made);

    spawner->destroyItAfter = false;
    spawner->InstantGO();
    // Runs longer than the three seconds above, so an object that was still being cleared away
    // would be gone by the check.
    run(scene, 4);
    EXPECT_NE(scene.find("Spark"), nullptr);
}

// A button names the marker by its scene path, as the leaderboard's content does.
TEST(CameraPosition, AButtonMovesTheCameraOntoAMarker) {
    wg::Log::clear();
    wg::Scene scene;
    wg::GameObject* camera = scene.createObject("Main Camera");
    // The marker is created under a parent, which gives it the path Views/Marker that the button
    // passes on.
    wg::GameObject* marker = scene.createObject("Marker", scene.createObject("Views"));
    marker->transform().setPosition({4, 5, 6});
    marker->transform().setEulerAngles({20, -30, 0});
    wg::GameObject* ui = scene.createObject("Jump");
    auto* jumps = ui->addComponent<CameraPosition>();
    jumps->cameraGO = camera;
    auto* button = ui->addComponent<wg::Button>();
    // Target, method and argument are parallel lists: the entries at the same index together
    // describe one call made on click.
    button->onClickTarget.emplace_back(jumps);
    button->onClickMethod.push_back("SetPosCamera");
    button->onClickArgument.push_back("Views/Marker");
    scene.frame(kDt);

    ASSERT_TRUE(button->click());
    expectNear(camera->transform().position(), {4, 5, 6});
    expectNear(camera->transform().forward(), marker->transform().forward());

    button->onClickArgument[0] = "Views/Nowhere";
    // Moved off the marker first; otherwise a camera that stayed put and one that jumped to the
    // marker again would look the same.
    camera->transform().setPosition({0, 0, 0});
    button->click();
    expectNear(camera->transform().position(), {0, 0, 0});
    EXPECT_TRUE(wg::Log::contains("cannot read \"Views/Nowhere\""));
}

}  // namespace
