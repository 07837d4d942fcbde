/*
 * Drives the UI classes by hand: the fixture builds a scene with one canvas, a helper places
 * widgets on it, and the tests feed pointer positions to the EventSystem and read back rectangles,
 * values and listener counts. Layout is set in canvas units with y up, while pointer positions and
 * screenRect are pixels with y down, so the two differ by a flip even at 1920 × 1080, where the
 * scale is 1. Screen size and pointer state are static and outlive a scene, so the fixture sets
 * them again for each test. Sprite parsing is tested last, without the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/JoystickMover.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Sprite.h"

namespace wg {

// A target for content-style click bindings.
class ClickCounter : public Component {
public:
    int clicks = 0;
    int lastAmount = 0;
    void Count() { ++clicks; }
    // The comma joins both assignments into one statement, so lastAmount keeps the latest argument
    // while clicks adds them up.
    void Add(int amount) { lastAmount = amount, clicks += amount; }
};
// String bindings find a method by the name given here; a name left out of this list can't be
// called from a button.
WG_REGISTER(ClickCounter) { type.method("Count", &ClickCounter::Count).method("Add", &ClickCounter::Add); }

namespace {

// Each test gets a new fixture and so a new scene; only the static state needs resetting by hand.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests change the size, so it is set here rather than relied on. At 1920 × 1080 one
        // canvas unit is one pixel.
        Screen::setSize(1920, 1080);
        EventSystem::reset();
        canvasObject = scene.createObject("Canvas");
        canvas = canvasObject->addComponent<Canvas>();
        canvasObject->addComponent<RectTransform>();
    }
    // Tests may end with a pointer still down, as the scrollbar one does, and the held widget dies
    // with the scene.
    void TearDown() override { EventSystem::reset(); }

    // A widget at a canvas point (anchored bottom left), with an image so it catches presses.
    GameObject* widget(const char* name, Vec2 position, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = scene.createObject(name, parent ? parent : canvasObject);
        auto* rt = o->addComponent<RectTransform>();
        // With both anchors and the pivot at the lower left, anchoredPosition is the distance
        // between the lower left corners of parent and widget. For a widget with another parent it
        // is therefore relative to that parent, not to the canvas.
        rt->anchorMin = rt->anchorMax = Vec2(0, 0);
        rt->pivot = Vec2(0, 0);
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        o->addComponent<Image>();
        return o;
    }
    // In screen pixels, so the result can go straight to pointerDown.
    static Vec2 centre(GameObject* o) { return o->getComponent<RectTransform>()->screenRect().center(); }

    Scene scene;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiTest, CanvasMapsReferenceUnitsToPixelsAtTwoWindowSizes) {
    // In canvas units the box spans (960, 540) to (1152, 648). Flipping y at height 1080 gives
    // 1080 - 648 = 432 for the top and 540 for the bottom; at 1280 × 720 all of it shrinks by 2/3.
    GameObject* w = widget("Box", {960, 540}, {192, 108});  // lower left corner at the centre
    struct Case {
        int width, height;
        UiRect expected;  // screen pixels, y down
    } cases[] = {
        {1920, 1080, {{960, 432}, {1152, 540}}},
        {1280, 720, {{640, 288}, {768, 360}}},
    };
    for (const Case& c : cases) {
        Screen::setSize(c.width, c.height);
        // The rectangle follows the new screen size at once; no frame has to run in between.
        const UiRect r = w->getComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(r.min.x, c.expected.min.x, 0.01f) << c.width;
        EXPECT_NEAR(r.min.y, c.expected.min.y, 0.01f) << c.width;
        EXPECT_NEAR(r.max.x, c.expected.max.x, 0.01f) << c.width;
        EXPECT_NEAR(r.max.y, c.expected.max.y, 0.01f) << c.width;
    }
    // A 20:9 phone: the scale sits between fitting the width and fitting the height.
    EXPECT_NEAR(canvas->scaleFactor(2400, 1080), std::sqrt(2400.0f / 1920.0f), 1e-4f);
    // Here 1280 / 1920 and 720 / 1080 are both 2/3, so fitting either side gives the same scale.
    // On the phone the ratios are 1.25 and 1, and the expected scale is their geometric mean,
    // about 1.118.
    EXPECT_NEAR(canvas->scaleFactor(1280, 720), 2.0f / 3.0f, 1e-5f);
}

// A screen narrower than the reference fits the width: two 800-unit panels anchored to either side of
// a 1920-unit layout keep their gap on a 4:3 tablet instead of overlapping by the blend's shortfall.
TEST_F(UiTest, NarrowScreensKeepTheReferenceWidth) {
    // The pivot keeps its default, the centre, so the left panel spans 50 to 850 units and the
    // right one 1070 to 1870 on a 1920-unit canvas.
    auto sidePanel = [&](const char* name, float anchorX, float x) {
        GameObject* o = scene.createObject(name, canvasObject);
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {anchorX, 0.5f};
        rt->sizeDelta = {800, 300};
        rt->anchoredPosition = {x, 0};
        return rt;
    };
    RectTransform* left = sidePanel("Left", 0, 450);
    RectTransform* right = sidePanel("Right", 1, -450);
    // All three are narrower than 16:9. At 1024 × 768 a geometric mean of the ratios 0.533 and
    // 0.711 would be about 0.616, leaving a canvas some 1663 units wide: the right panel would
    // start at 813, inside the left one that ends at 850.
    for (const auto& [w, h] : {std::pair{1024, 768}, {1440, 1080}, {1280, 1024}}) {
        Screen::setSize(w, h);
        EXPECT_NEAR(canvas->scaleFactor(), w / 1920.0f, 1e-5f) << w << "x" << h;
        EXPECT_LT(left->screenRect().max.x, right->screenRect().min.x) << w << "x" << h;
    }
}

TEST_F(UiTest, AnchorsStretchPivotAndOffsetPlaceRectangles) {
    Screen::setSize(1920, 1080);
    GameObject* bar = scene.createObject("TopBar", canvasObject);
    auto* rt = bar->addComponent<RectTransform>();
    rt->anchorMin = Vec2(0, 1);
    rt->anchorMax = Vec2(1, 1);
    rt->pivot = Vec2(0.5f, 1);
    rt->sizeDelta = Vec2(-40, 100);  // 20 in from each side, 100 tall
    rt->anchoredPosition = Vec2(0, -10);
    // Between spread anchors sizeDelta is added to the anchor span: 1920 - 40 = 1880 wide, centred
    // by the pivot. The anchors meet vertically, so the height is just 100, hanging from 1080 - 10
    // = 1070.
    const UiRect r = rt->canvasRect();
    EXPECT_FLOAT_EQ(r.min.x, 20);
    EXPECT_FLOAT_EQ(r.max.x, 1900);
    EXPECT_FLOAT_EQ(r.max.y, 1070);
    EXPECT_FLOAT_EQ(r.min.y, 970);

    // A child centred in the bar, scaled by its transform about its pivot.
    GameObject* icon = scene.createObject("Icon", bar);
    auto* irt = icon->addComponent<RectTransform>();
    // Anchors and pivot stay at their centred defaults, so doubling the scale makes the icon 100
    // wide without moving its centre from the bar's, (960, 1020).
    irt->sizeDelta = Vec2(50, 50);
    icon->transform().setLocalScale(Vec3(2, 2, 1));
    const UiRect ir = irt->canvasRect();
    EXPECT_FLOAT_EQ(ir.center().x, 960);
    EXPECT_FLOAT_EQ(ir.center().y, 1020);
    EXPECT_FLOAT_EQ(ir.size().x, 100);
}

TEST_F(UiTest, ButtonClicksOnceOnReleaseOverItAndNeverWhenDisabled) {
    GameObject* o = widget("Play", {100, 100}, {200, 80});
    auto* button = o->addComponent<Button>();
    int clicks = 0;
    // The id is kept because removeListener needs it at the end of the test.
    const auto id = button->addListener([&] { ++clicks; });
    const Vec2 at = centre(o);

    EventSystem::pointerDown(scene, 0, at);
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    EventSystem::pointerUp(scene, 0, at);
    EXPECT_EQ(clicks, 1);

    // A press that slides off the button and ends there must not count, so the counter stays at 1
    // from the first click.
    EventSystem::pointerDown(scene, 0, at);
    EventSystem::pointerMove(scene, 0, {1500, 900});
    EventSystem::pointerUp(scene, 0, {1500, 900});
    EXPECT_EQ(clicks, 1) << "released elsewhere";

    // Being disabled blocks both ways in: pointer events and a direct click(), which reports the
    // refusal by returning false.
    button->interactable = false;
    EventSystem::pointerDown(scene, 0, at);
    EventSystem::pointerUp(scene, 0, at);
    EXPECT_FALSE(button->click());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentTint(), button->disabledTint);

    button->interactable = true;
    button->removeListener(id);
    // The result says that the button accepted the click, not that a listener ran: it is true with
    // none left.
    EXPECT_TRUE(button->click());
    EXPECT_EQ(clicks, 1) << "removed listener stays silent";
}

TEST_F(UiTest, ButtonBindingsCallMethodsByNameWithTextArguments) {
    GameObject* o = widget("Buy", {0, 0}, {100, 100});
    auto* button = o->addComponent<Button>();
    auto* counter = scene.createObject("Shop")->addComponent<ClickCounter>();
    // The three lists are read side by side, entry by entry. Count adds 1, then Add turns the text
    // "5" into a number and adds 5, which makes 6; the third entry has no method to call.
    button->onClickTarget = {Ref<Component>(counter), Ref<Component>(counter), Ref<Component>(counter)};
    button->onClickMethod = {"Count", "Add", "Missing"};
    button->onClickArgument = {"", "5", ""};
    // Echo is off just for the expected complaint; the log still records the line, as the last
    // check shows.
    Log::setEcho(false);
    EXPECT_TRUE(button->click());
    Log::setEcho(true);
    EXPECT_EQ(counter->clicks, 6);
    EXPECT_EQ(counter->lastAmount, 5);
    EXPECT_TRUE(Log::contains("has no method Missing")) << "a bad binding is named, the others still run";
}

TEST_F(UiTest, PressAndReleaseReachTheTopmostWidgetAndBubbleToItsHandler) {
    // Under and Panel overlap on the canvas and Panel is created later, so it lies on top. Label
    // covers 110 to 160 on both axes, inside both of them.
    GameObject* under = widget("Under", {0, 0}, {400, 400});
    auto* underEvents = under->addComponent<PointerEvents>();
    GameObject* panel = widget("Panel", {100, 100}, {200, 200});
    auto* events = panel->addComponent<PointerEvents>();
    GameObject* label = widget("Label", {10, 10}, {50, 50}, panel);  // no handler: bubbles to Panel
    int downs = 0, ups = 0, underDowns = 0;
    events->addDownListener([&](const PointerEvent&) { ++downs; });
    events->addUpListener([&](const PointerEvent&) { ++ups; });
    underEvents->addDownListener([&](const PointerEvent&) { ++underDowns; });

    // Bubbling climbs from Label to its parent, not down to whatever lies beneath, so Under hears
    // nothing.
    EventSystem::pointerDown(scene, 1, centre(label));
    EXPECT_TRUE(events->held());
    EventSystem::pointerUp(scene, 1, {1900, 10});  // the release goes to the pressed widget wherever it is
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(underDowns, 0);
    EXPECT_FALSE(events->held());

    panel->setActive(false);
    // Label goes inactive with its parent, though its rectangle can still be asked for, and the
    // same point now falls through to Under.
    EventSystem::pointerDown(scene, 1, centre(label));
    EXPECT_EQ(underDowns, 1) << "inactive widgets are not hit";

    EventSystem::press(*panel, true);  // the console aims at a widget directly
    EXPECT_EQ(downs, 1) << "its handlers are inactive with it";
    panel->setActive(true);
    // The second argument tells press from release. The totals of 2 are one pair from the pointer
    // and one from these calls.
    EventSystem::press(*panel, true);
    EventSystem::press(*panel, false);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
}

TEST_F(UiTest, FloatingJoystickAppearsUnderTheFingerAndReportsTheDrag) {
    GameObject* area = widget("JoystickArea", {0, 0}, {900, 1080});
    auto* stick = area->addComponent<FloatingJoystick>();
    stick->radius = 100;
    GameObject* bg = widget("Background", {0, 0}, {200, 200}, area);
    // The helper puts the pivot in a corner; the background needs it in the middle to be centred
    // on the finger.
    bg->getComponent<RectTransform>()->pivot = Vec2(0.5f, 0.5f);
    stick->background = Ref<GameObject>(bg);
    scene.frame(1.0f / 60);  // start hides the background
    EXPECT_FALSE(bg->activeSelf());

    const Vec2 down(300, 700);  // screen pixels = canvas units at 1920 × 1080, y flipped
    EventSystem::pointerDown(scene, 0, down);
    EXPECT_TRUE(bg->activeSelf());
    EXPECT_NEAR(centre(bg).x, 300, 0.01f);
    EXPECT_NEAR(centre(bg).y, 700, 0.01f);

    struct Case {
        Vec2 to;
        float h, v;
    } cases[] = {
        {{350, 700}, 0.5f, 0},          // half right
        {{300, 600}, 0, 1},             // up the screen is up
        {{300, 1000}, 0, -1},           // beyond the radius clamps
        {{400, 800}, 0.7071f, -0.7071f},  // diagonal, unit length
        {{302, 701}, 0, 0},             // inside the dead zone
    };
    // Positions are absolute and measured from the press at (300, 700), so the order of the cases
    // doesn't matter. (350, 700) is 50 of 100 units, 0.5; (400, 800) is longer than the radius and
    // is cut to length 1; (302, 701) is about 2 units off and counts as no drag.
    for (const Case& c : cases) {
        EventSystem::pointerMove(scene, 0, c.to);
        EXPECT_NEAR(stick->horizontal(), c.h, 1e-3f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(stick->vertical(), c.v, 1e-3f) << c.to.x << "," << c.to.y;
    }
    EventSystem::pointerUp(scene, 0, {400, 800});
    EXPECT_EQ(stick->direction(), Vec2(0));
    EXPECT_FALSE(bg->activeSelf());
}

TEST_F(UiTest, JoystickMoverWalksTheWayTheStickPoints) {
    GameObject* area = widget("JoystickArea", {0, 0}, {900, 1080});
    auto* stick = area->addComponent<FloatingJoystick>();
    GameObject* cube = scene.createObject("Cube");
    auto* mover = cube->addComponent<JoystickMover>();
    mover->joystick = Ref<FloatingJoystick>(stick);
    mover->speed = 2;
    EventSystem::pointerDown(scene, 0, {300, 700});
    // Twice the radius is clamped to full deflection, so the speed isn't doubled. This stick has
    // no background set and steers all the same.
    EventSystem::pointerMove(scene, 0, {300 + stick->radius * 2, 700});  // full right
    // Ten frames of 0.05 s at speed 2 cover 10 × 0.05 × 2 = 1 unit along x.
    for (int i = 0; i < 10; ++i) scene.frame(0.05f);
    EXPECT_NEAR(cube->transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(cube->transform().position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(cube->transform().forward(), Vec3(1, 0, 0)), 1, 1e-4f) << "faces where it goes";
    EventSystem::pointerUp(scene, 0, {500, 700});
    // Were the stick still held, this frame would add another 0.1.
    scene.frame(0.05f);
    EXPECT_NEAR(cube->transform().position().x, 1.0f, 1e-4f) << "stops when released";
}

TEST_F(UiTest, ScrollbarDragMovesValueWithinRange) {
    GameObject* o = widget("Bar", {0, 0}, {1000, 40});
    auto* bar = o->addComponent<Scrollbar>();
    bar->size = 0.2f;
    // A start value outside 0 to 1 shows whether the listener was called at all.
    float seen = -1;
    bar->addListener([&](float v) { seen = v; });
    // The bar is 40 high at the bottom of the screen, so y = 1060 runs along its middle, and x =
    // 500 is halfway across.
    EventSystem::pointerDown(scene, 0, {500, 1060});
    EXPECT_NEAR(bar->value, 0.5f, 1e-4f);
    // The drag goes on far outside the bar, and the value stops at 1.
    EventSystem::pointerMove(scene, 0, {5000, 1060});
    EXPECT_FLOAT_EQ(bar->value, 1);
    EXPECT_FLOAT_EQ(seen, 1);
    bar->setValue(-3);
    EXPECT_FLOAT_EQ(bar->value, 0);
    // At value 0 the handle touches the left end, and size 0.2 of the 1000-unit bar makes it 200
    // wide.
    const UiRect h = bar->handleScreenRect();
    EXPECT_NEAR(h.min.x, 0, 1e-3f);
    EXPECT_NEAR(h.size().x, 200, 1e-3f);
}

TEST(SpriteTest, ContentPixelsAndTheirErrors) {
    std::string error;
    auto s = Sprite::fromJson(nlohmann::json::parse(R"({"pixels": ["#.", ".#"], "palette": {"#": "#ff0000"}})"), error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->width, 2);
    // Each pixel takes four bytes, red first and alpha last: index 3 is the alpha of the first
    // pixel and index 7 that of the second. The '.' needs no palette entry.
    EXPECT_EQ(s->rgba[0], 255);
    EXPECT_EQ(s->rgba[3], 255);
    EXPECT_EQ(s->rgba[7], 0) << "'.' is transparent";

    // Each text is a part of the message that tells a content author where the mistake is; rows
    // are counted from 0.
    struct Bad {
        const char* json;
        const char* says;
    } bad[] = {
        {R"({"pixels": []})", "non-empty"},
        {R"({"pixels": ["..", "."]})", "pixels[1] has 1 characters"},
        {R"({"pixels": ["#x"], "palette": {"#": "#fff000"}})", "'x' is not in the palette"},
        {R"({"pixels": ["#"], "palette": {"#": "red"}})", "palette entry \"#\""},
    };
    for (const Bad& b : bad) {
        // Emptied so that a message left by the case before can't satisfy the check.
        error.clear();
        EXPECT_FALSE(Sprite::fromJson(nlohmann::json::parse(b.json), error)) << b.json;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace wg
