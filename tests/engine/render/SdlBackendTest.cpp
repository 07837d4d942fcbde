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
        Input::reset();
    }
    static void push(const SDL_Event& e) {
        SDL_Event copy = e;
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
    EXPECT_NE(renderer().overlayVisible, before);

    renderer().overlayVisible = false;
    const auto plain = draw(scene);
    renderer().overlayVisible = true;
    const auto withStats = draw(scene);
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
    EXPECT_GT(inkIn(blank, labelled, 0, 140, kWidth, 200), 100);
    EXPECT_EQ(inkIn(blank, labelled, 0, 0, kWidth, 120), 0) << "only where it was asked to be";
}

}  // namespace
}  // namespace wg
