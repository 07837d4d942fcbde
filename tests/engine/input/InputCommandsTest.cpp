/*
 * Sends JSON command lines to a Console, as an outside driver would, and checks both the JSON
 * reply and the effect on input and widgets. The fixture installs the commands over a scene that
 * holds one centred button, with a click counter and a PointerEvents to observe. Axis and key
 * commands take effect when Input begins its next frame, while pointer, click and press act on
 * widgets during the call.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Console.h"
#include "engine/platform/InputCommands.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace wg {
namespace {

class InputCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Input and EventSystem are used through static calls, so what an earlier test left in
        // them would carry over without these resets.
        Input::reset();
        EventSystem::reset();
        // The button's place depends on this size: the centre is (960, 540), which is where the
        // pointer test presses.
        Screen::setSize(1920, 1080);
        InputCommands::install(console, scene, {});
        GameObject* canvas = scene.createObject("HUD");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>();
        GameObject* b = scene.createObject("Play", canvas);
        b->addComponent<RectTransform>()->place({0.5f, 0.5f}, {200, 100});  // centred: 860..1060 × 490..590
        b->addComponent<Image>();
        button = b->addComponent<Button>();
        button->addListener([this] { ++clicks; });
        events = b->addComponent<PointerEvents>();
    }
    // Runs one command and parses the reply. A reply that is not valid JSON throws and fails the
    // test.
    nlohmann::json send(const char* line) { return nlohmann::json::parse(console.handleLine(line)); }

    Console console;
    Scene scene;
    Button* button = nullptr;
    PointerEvents* events = nullptr;
    int clicks = 0;
};

TEST_F(InputCommandsTest, AxisAndKeyReachInputAtTheNextFrame) {
    EXPECT_TRUE(send(R"({"cmd":"axis","name":"Horizontal","value":1})")["ok"]);
    // Sent as "Space" and read back as "space", so the case of the key name does not matter here.
    EXPECT_TRUE(send(R"({"cmd":"key","key":"Space","state":"down"})")["ok"]);
    Input::beginFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 1);
    EXPECT_TRUE(Input::getKeyDown("space"));
}

TEST_F(InputCommandsTest, PointerClickAndPressDriveWidgets) {
    auto down = send(R"({"cmd":"pointer","x":960,"y":540,"state":"down"})");
    EXPECT_TRUE(down["ok"]);
    EXPECT_TRUE(down["over"].is_string());
    // No frame has begun since the command, so the press reached the widget within the call.
    EXPECT_TRUE(events->held());
    send(R"({"cmd":"pointer","x":960,"y":540,"state":"up"})");
    EXPECT_EQ(clicks, 1);

    EXPECT_TRUE(send(R"({"cmd":"click","object":"HUD/Play"})")["clicked"]);
    EXPECT_EQ(clicks, 2);
    // From here "ok" and "clicked" part ways: the request itself is valid, but the button declines
    // it and the counter stays at 2.
    button->interactable = false;
    auto refused = send(R"({"cmd":"click","object":"HUD/Play"})");
    EXPECT_TRUE(refused["ok"]);
    EXPECT_FALSE(refused["clicked"]);
    EXPECT_EQ(refused["reason"], "not interactable");
    EXPECT_EQ(clicks, 2);

    // Names the object by path and gives no coordinates. The button is still not interactable at
    // this point, yet PointerEvents reports the hold.
    EXPECT_TRUE(send(R"({"cmd":"press","object":"HUD/Play","state":"down"})")["ok"]);
    EXPECT_TRUE(events->held());
    send(R"({"cmd":"press","object":"HUD/Play","state":"up"})");
    EXPECT_FALSE(events->held());
}

TEST_F(InputCommandsTest, BadRequestsAreRefusedWithAReason) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {R"({"cmd":"axis","name":"Sideways","value":1})", "unknown axis"},
        {R"({"cmd":"axis","name":"Vertical","value":3})", "from -1 to 1"},
        {R"({"cmd":"key","key":"space","state":"held"})", "unknown state"},
        {R"({"cmd":"pointer","x":"left","y":0,"state":"down"})", "\"x\" and \"y\""},
        {R"({"cmd":"click","object":"HUD"})", "has no Button"},
        {R"({"cmd":"click","object":"Nowhere"})", "Nowhere"},
        {R"({"cmd":"screenshot","path":"shot.png"})", "--offscreen"},
    };
    for (const Case& c : cases) {
        auto a = send(c.line);
        EXPECT_FALSE(a["ok"]) << c.line;
        // The empty default turns a reply without an "error" entry into a failed expectation that
        // prints the reply, not an exception.
        EXPECT_NE(a.value("error", std::string()).find(c.says), std::string::npos) << a.dump();
    }
}

}  // namespace
}  // namespace wg
