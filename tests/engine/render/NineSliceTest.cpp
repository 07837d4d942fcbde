// Sliced images: a sprite's border stays the same size on screen however big the image is drawn,
// so rounded corners keep their shape; only the middle stretches.
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/RenderFixture.h"

namespace wg {
namespace {

class NineSlice : public RenderFixture {};

// 9 x 9: red corners, green edges, a blue middle, a 3-pixel border all round.
std::shared_ptr<Sprite> framed() {
    std::string error;
    auto s = Sprite::fromJson(nlohmann::json::parse(R"({
        "pixels": ["rrrgggrrr", "rrrgggrrr", "rrrgggrrr", "gggbbbggg", "gggbbbggg", "gggbbbggg",
                   "rrrgggrrr", "rrrgggrrr", "rrrgggrrr"],
        "palette": {"r": "#ff0000", "g": "#00ff00", "b": "#0000ff"},
        "border": [3, 3, 3, 3]})"),
                              error);
    EXPECT_TRUE(s) << error;
    return s;
}

const char* colourName(Rgb p) {
    if (p.r > 200 && p.g < 60 && p.b < 60) return "red";
    if (p.g > 200 && p.r < 60 && p.b < 60) return "green";
    if (p.b > 200 && p.r < 60 && p.g < 60) return "blue";
    return "other";
}

TEST_F(NineSlice, CornersKeepTheirSizeAndOnlyTheMiddleStretches) {
    for (ImageType type : {ImageType::Sliced, ImageType::Simple}) {
        Scene scene;
        GameObject* root = scene.createObject("Canvas");
        root->addComponent<Canvas>()->referenceResolution = Vec2(kWidth, kHeight);  // 1 canvas unit = 1 pixel
        root->addComponent<RectTransform>();
        GameObject* panel = scene.createObject("Panel", root);
        auto* rt = panel->addComponent<RectTransform>();
        rt->anchorMin = Vec2(0);
        rt->anchorMax = Vec2(1);
        rt->sizeDelta = Vec2(0);
        auto* image = panel->addComponent<Image>();
        image->sprite.asset = framed();
        image->type = type;
        image->sliceScale = 4;  // 12-pixel corners
        const auto px = draw(scene);
        const bool sliced = type == ImageType::Sliced;
        // Corners are 12 px on screen when sliced, a third of the screen when stretched.
        EXPECT_STREQ(colourName(at(px, 5, 5)), "red");
        EXPECT_STREQ(colourName(at(px, kWidth - 6, kHeight - 6)), "red");
        EXPECT_STREQ(colourName(at(px, 60, 5)), sliced ? "green" : "red") << "top edge";
        EXPECT_STREQ(colourName(at(px, 5, 60)), sliced ? "green" : "red") << "left edge";
        EXPECT_STREQ(colourName(at(px, 60, 60)), sliced ? "blue" : "red") << "middle";
        EXPECT_STREQ(colourName(at(px, kWidth / 2, kHeight / 2)), "blue");
    }
}

TEST_F(NineSlice, ABorderThatLeavesNoRoomIsRefused) {
    for (const char* border : {"[2, 0, 2, 0]", "[1, 1, 1]", "[-1, 0, 0, 0]", "[0.5, 0, 0, 0]"}) {
        std::string error;
        const std::string def =
            std::string(R"({"pixels": ["###", "###"], "palette": {"#": "#ffffff"}, "border": )") + border + "}";
        EXPECT_FALSE(Sprite::fromJson(nlohmann::json::parse(def), error)) << border;
        EXPECT_NE(error.find("[left, top, right, bottom]"), std::string::npos) << border;
    }
}

}  // namespace
}  // namespace wg
