// The full-screen ad hides the game completely: whatever is behind it, its pixels are the same.
#include <functional>

#include "engine/ads/AdViewBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/RenderFixture.h"

namespace wg {
namespace {

class AdOverlayPicture : public RenderFixture {};

std::vector<std::uint8_t> overlayOver(Color behind, const std::function<std::vector<std::uint8_t>(Scene&)>& draw) {
    Scene scene;
    GameObject* hud = scene.createObject("HUD");
    hud->addComponent<Canvas>();
    hud->addComponent<RectTransform>();
    GameObject* panel = scene.createObject("Panel", hud);
    auto* rt = panel->addComponent<RectTransform>();
    rt->anchorMin = Vec2(0);
    rt->anchorMax = Vec2(1);
    rt->sizeDelta = Vec2(0);
    panel->addComponent<Image>()->color = behind;
    AdViewBuilder::buildFullScreen(scene, true, 5);
    return draw(scene);
}

TEST_F(AdOverlayPicture, NothingOfTheGameShowsThrough) {
    const auto draw = [this](Scene& s) { return this->draw(s); };
    const auto red = overlayOver(Color{1, 0, 0, 1}, draw);
    const auto green = overlayOver(Color{0, 1, 0, 1}, draw);
    // Points away from the texts and the close button: the panel alone.
    for (auto [x, y] : {std::pair{10, kHeight - 10}, std::pair{kWidth / 2, kHeight - 20}, std::pair{20, 20}}) {
        const Rgb a = at(red, x, y), b = at(green, x, y);
        EXPECT_EQ(a.r, b.r) << x << "," << y;
        EXPECT_EQ(a.g, b.g) << x << "," << y;
        EXPECT_EQ(a.b, b.b) << x << "," << y;
    }
}

}  // namespace
}  // namespace wg
