/*
 * Drives the backend by pushing synthetic events into SDL's own queue and letting pollEvents turn
 * them into Input state, widget presses and the stats overlay toggle. What gets drawn is checked
 * by comparing two frames pixel by pixel. The window and its renderer are shared by the whole
 * suite, so renderer settings outlive a test, while the Scene is new for each one.
 */
#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OverlayLabel.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/RenderFixture.h"

namespace wg {
namespace {

class SdlBackendTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Input is static and outlives the test: the key test never releases space or F3, so
        // without this they could still count as held in the next one.
        Input::reset();
    }
    static void push(const SDL_Event& e) {
        SDL_Event copy = e;
        // SDL_PushEvent returns 0 when an event filter drops the event and a negative number on
        // failure, so only 1 means it was queued. A failed ASSERT here leaves just this helper,
        // and the test carries on.
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }
    static void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    static void mouseButton(int x, int y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    // Counts the pixels whose green differs between two frames, with x1 and y1 excluded. A change
    // in red or blue alone is not counted.
    static int inkIn(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x0, int y0, int x1,
                     int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += at(a, x, y).g != at(b, x, y).g;
        return n;
    }
    Scene scene;
};

TEST_F(SdlBackendTest, KeysBecomeInputAndF3TogglesTheStatsOverlay) {
    const bool before = renderer().overlayVisible;
    key(SDLK_SPACE, true);
    key(SDLK_F3, true);
    EXPECT_TRUE(backend_->pollEvents(scene));
    EXPECT_TRUE(Input::getKeyDown("space"));
    EXPECT_TRUE(Input::getKeyDown("f3"));
    // Compared with the earlier value because the shared renderer may start with the overlay on or
    // off.
    EXPECT_NE(renderer().overlayVisible, before);

    renderer().overlayVisible = false;
    const auto plain = draw(scene);
    renderer().overlayVisible = true;
    const auto withStats = draw(scene);
    // Switched off again so that later tests in the suite draw without it.
    renderer().overlayVisible = false;
    EXPECT_GT(inkIn(plain, withStats, 0, 0, kWidth, 48), 200);
}

TEST_F(SdlBackendTest, MouseButtonsPressWidgetsAndOverlayLabelsDraw) {
    GameObject* canvas = scene.createObject("HUD");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>();
    GameObject* pad = scene.createObject("Pad", canvas);
    pad->addComponent<RectTransform>()->place({0.5f, 0.5f}, {400, 400});
    pad->addComponent<Image>();
    auto* events = pad->addComponent<PointerEvents>();
    mouseButton(kWidth / 2, kHeight / 2, true);
    backend_->pollEvents(scene);
    EXPECT_TRUE(events->held());
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 1) << "the mouse is touch 0";
    // Pushed only after the first poll, so that the held state can be seen between press and
    // release.
    mouseButton(kWidth / 2, kHeight / 2, false);
    backend_->pollEvents(scene);
    EXPECT_FALSE(events->held());

    pad->setActive(false);
    const auto blank = draw(scene);
    auto* label = scene.createObject("Fps")->addComponent<OverlayLabel>();
    label->text = "Кадры";
    label->position = Vec2(10, 150);
    label->fontSize = 40;
    scene.frame(1.0f / 60);
    const auto labelled = draw(scene);
    // The label starts at y 150, inside the rows 140 to 199 searched here; the next check wants
    // rows 0 to 119 untouched.
    EXPECT_GT(inkIn(blank, labelled, 0, 140, kWidth, 200), 100);
    EXPECT_EQ(inkIn(blank, labelled, 0, 0, kWidth, 120), 0) << "only where it was asked to be";
}

TEST_F(SdlBackendTest, FingersGetSmallIdsAndPressWidgets) {
    GameObject* canvas = scene.createObject("HUD");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>();
    GameObject* pad = scene.createObject("Pad", canvas);
    pad->addComponent<RectTransform>()->place({0.25f, 0.5f}, {400, 400});
    pad->addComponent<Image>();
    auto* events = pad->addComponent<PointerEvents>();
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    };
    // SDL gives finger positions as fractions of the window, so x 0.25 becomes pixel 80 of 320.
    finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 9002, 0.9f, 0.1f);
    backend_->pollEvents(scene);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    EXPECT_NEAR(Input::getTouch(0).position.x, kWidth * 0.25f, 0.01f);
    EXPECT_TRUE(events->held());
    finger(SDL_FINGERUP, 9001, 0.25f, 0.5f);
    backend_->pollEvents(scene);
    EXPECT_FALSE(events->held());
    // Finger 9002 still holds id 1 when this press is handled, as its release is queued after it,
    // so 0 is the id to hand out.
    finger(SDL_FINGERDOWN, 9003, 0.5f, 0.5f);  // the freed id is reused
    finger(SDL_FINGERUP, 9002, 0.9f, 0.1f);
    backend_->pollEvents(scene);
    bool sawZero = false;
    // Looks for the id and phase together, so the test does not depend on the order of the touches
    // or on whether the ended one is still listed.
    for (const Touch& t : Input::touches()) sawZero = sawZero || (t.fingerId == 0 && t.phase == TouchPhase::Began);
    EXPECT_TRUE(sawZero);
}

}  // namespace
}  // namespace wg
