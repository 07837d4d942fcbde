#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "tests/engine/render/RenderFixture.h"

namespace wg {
namespace {

// The order things are drawn in may change what the rasteriser spends, never the picture.
class DrawOrderTest : public RenderFixture {
protected:
    // The camera 5 m behind the origin looking along +Z, a sun, a sky of one colour.
    void SetUp() override {
        RenderFixture::SetUp();
        camera = cameraBehindOrigin(scene);
        camera->backgroundColor = {1, 0, 1, 1};
        scene.createObject("Sun")->addComponent<DirectionalLight>()->transform().setEulerAngles({50, -30, 0});
        skyObject = scene.createObject("Sky");
        Sky* sky = skyObject->addComponent<Sky>();
        sky->topColor = sky->horizonColor = sky->groundColor = {0.1f, 0.2f, 0.9f, 1};
    }

    MeshRenderer* mesh(const char* kind, Vec3 at, Vec3 scale, Vec3 euler, Color c) {
        GameObject* o = scene.createObject(kind);
        o->transform().setPosition(at);
        o->transform().setEulerAngles(euler);
        o->transform().setLocalScale(scale);
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = kind;
        r->color = c;
        return r;
    }

    Scene scene;
    Camera* camera = nullptr;
    GameObject* skyObject = nullptr;
};

// The sky must take exactly the pixels the background would show without it: not one a mesh covers,
// near or at the far end of the view. See-through things blend over it.
TEST_F(DrawOrderTest, SkyFillsExactlyThePixelsNothingCovers) {
    mesh("box", {-1.5f, 0, 0}, Vec3(1.5f), {20, 30, 0}, Color{0.8f, 0.3f, 0.2f, 1});
    mesh("sphere", {1.5f, 0.5f, 2}, Vec3(1.2f), Vec3(0), Color{0.3f, 0.8f, 0.3f, 1});
    mesh("box", {0, -30, 400}, Vec3(60), Vec3(0), Color{0.9f, 0.9f, 0.7f, 1});  // near the far plane
    mesh("plane", {0, -1.5f, 10}, {30, 1, 20}, Vec3(0), Color{0.5f, 0.5f, 0.5f, 1});

    skyObject->setActive(false);
    const auto bare = draw(scene);
    skyObject->setActive(true);
    const auto withSky = draw(scene);

    int skyPixels = 0, wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb b = at(bare, x, y), s = at(withSky, x, y);
            const bool uncovered = b.r == 255 && b.g == 0 && b.b == 255;
            skyPixels += uncovered ? 1 : 0;
            const bool right = uncovered ? std::abs(s.r - 26) + std::abs(s.g - 51) + std::abs(s.b - 230) <= 3
                                         : s.r == b.r && s.g == b.g && s.b == b.b;
            wrong += right ? 0 : 1;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(skyPixels, kWidth * kHeight / 10);
    EXPECT_LT(skyPixels, kWidth * kHeight * 9 / 10);
    const Rgb farBox = at(withSky, kWidth / 2, kHeight / 2 + 10);
    EXPECT_GT(farBox.r, 100) << "the mesh at the far end of the view is there";

    // A half-transparent yellow box over the sky at the top of the view: its near and far faces each
    // let half through, so a quarter of the sky shows.
    MeshRenderer* glass = mesh("box", {0, 3.2f, 0}, {6, 1, 0.2f}, Vec3(0), Color{1, 1, 0, 0.5f});
    glass->material.asset = std::make_shared<Material>();
    glass->material.asset->unlit = true;
    const Rgb seen = at(draw(scene), kWidth / 2, 8);
    EXPECT_NEAR(seen.r, 198, 3);
    EXPECT_NEAR(seen.g, 204, 3);
    EXPECT_NEAR(seen.b, 57, 3);
}

}  // namespace
}  // namespace wg
