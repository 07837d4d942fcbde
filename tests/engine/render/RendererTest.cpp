#include <cstdio>
#include <filesystem>

#include "engine/render/BlockModel.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Shadow.h"
#include "engine/render/Sky.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLabel.h"
#include "tests/engine/render/RenderFixture.h"

namespace wg {
namespace {

std::shared_ptr<Material> unlitMaterial(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->unlit = true;
    return m;
}

class RendererTest : public RenderFixture {
protected:
    // Camera 5 m behind the origin looking along +Z, a sky with distinct colours.
    void SetUp() override {
        RenderFixture::SetUp();
        camera = cameraBehindOrigin(scene);
        sky = scene.createObject("Sky")->addComponent<Sky>();
        sky->topColor = {0.1f, 0.2f, 0.9f, 1};
        sky->horizonColor = {0.1f, 0.2f, 0.9f, 1};
        sky->groundColor = {0.1f, 0.2f, 0.9f, 1};
    }
    MeshRenderer* box(Vec3 at, Color c) {
        GameObject* o = scene.createObject("Box");
        o->transform().setPosition(at);
        auto* r = o->addComponent<MeshRenderer>();
        r->material.asset = unlitMaterial(c);
        return r;
    }
    GameObject* canvas() {
        GameObject* o = scene.createObject("Canvas");
        o->addComponent<Canvas>();
        o->addComponent<RectTransform>();
        return o;
    }
    GameObject* uiRect(GameObject* parent, Vec2 anchorMin, Vec2 anchorMax) {
        GameObject* o = scene.createObject("Ui", parent);
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->sizeDelta = Vec2(0);
        return o;
    }

    Scene scene;
    Camera* camera = nullptr;
    Sky* sky = nullptr;
};

TEST_F(RendererTest, RedBoxInTheMiddleAndSkyAtTheTop) {
    box({0, 0, 0}, Color::red());
    auto px = draw(scene);
    const Rgb mid = at(px, kWidth / 2, kHeight / 2);
    EXPECT_EQ(mid.r, 255);
    EXPECT_EQ(mid.g, 0);
    EXPECT_EQ(mid.b, 0);
    const Rgb top = at(px, kWidth / 2, 2);
    EXPECT_NEAR(top.r, 26, 2);
    EXPECT_NEAR(top.g, 51, 2);
    EXPECT_NEAR(top.b, 230, 2);

    sky->exposure = 0;  // the sky dims to black; the box does not
    px = draw(scene);
    EXPECT_EQ(at(px, kWidth / 2, 2).b, 0);
    EXPECT_EQ(at(px, kWidth / 2, kHeight / 2).r, 255);
}

TEST_F(RendererTest, DirectionalLightShadesFacesAndAmbientKeepsBackFacesVisible) {
    MeshRenderer* r = box({0, 0, 0}, Color::white());
    r->material.asset->unlit = false;
    GameObject* sun = scene.createObject("Sun");
    auto* light = sun->addComponent<DirectionalLight>();
    light->color = Color::white();
    light->ambientColor = {0.2f, 0.2f, 0.2f, 1};
    sun->transform().setRotation(lookRotation({0, 0, 1}));  // straight onto the face we see
    const int lit = at(draw(scene), kWidth / 2, kHeight / 2).r;
    sun->transform().setRotation(lookRotation({0, 0, -1}));  // from behind
    const int dark = at(draw(scene), kWidth / 2, kHeight / 2).r;
    EXPECT_EQ(lit, 255);
    EXPECT_NEAR(dark, 51, 2);
}

// The scene's light is its first enabled one in creation order: a switched-off sun gives way to the next.
TEST_F(RendererTest, TheFirstEnabledLightLightsTheScene) {
    MeshRenderer* r = box({0, 0, 0}, Color::white());
    r->material.asset->unlit = false;
    auto sun = [&](Vec3 facing) {
        GameObject* o = scene.createObject("Sun");
        o->transform().setRotation(lookRotation(facing));
        auto* light = o->addComponent<DirectionalLight>();
        light->color = Color::white();
        light->ambientColor = {0.2f, 0.2f, 0.2f, 1};
        return light;
    };
    DirectionalLight* front = sun({0, 0, 1});  // straight onto the face we see
    sun({0, 0, -1});                           // from behind
    front->setEnabled(false);
    EXPECT_NEAR(at(draw(scene), kWidth / 2, kHeight / 2).r, 51, 2);
    front->setEnabled(true);
    EXPECT_EQ(at(draw(scene), kWidth / 2, kHeight / 2).r, 255);
}

// Culling and hidden-face removal must never cost a visible pixel: a box half off screen, a mirrored
// box (its faces wound the other way) and a box seen from inside stay drawn; one out of view is skipped.
TEST_F(RendererTest, CullingKeepsEverythingVisibleAndSkipsWhatIsOutOfView) {
    box({4.3f, 0, 0}, Color::red());  // the right edge of the view is at x ≈ 4.1 here
    MeshRenderer* mirrored = box({0, 1.2f, 0}, Color::green());
    mirrored->gameObject()->transform().setLocalScale({-1, 1, 1});
    box({0, 0, -30}, Color::white());  // behind the camera
    const auto px = draw(scene);
    EXPECT_EQ(at(px, kWidth - 1, kHeight / 2).r, 255);
    EXPECT_EQ(at(px, kWidth / 2, kHeight / 2 - 50).g, 255);
    EXPECT_EQ(renderer().stats().culled, 1);
    EXPECT_EQ(renderer().stats().instances, 2);

    // A box around the camera shows its inside, with no mirrored box in its batch to keep it two-sided.
    mirrored->gameObject()->setActive(false);
    MeshRenderer* room = box({0, 0, -5}, Color{0.9f, 0.5f, 0.1f, 1});
    room->gameObject()->transform().setLocalScale(Vec3(40));
    EXPECT_GT(at(draw(scene), 5, 5).r, 200);
}

// Detail parts go only where the model stands beyond its lodDistance from the camera; 0 keeps them.
TEST_F(RendererTest, DistantModelsLeaveOutTheirDetailParts) {
    std::string error;
    auto model = Model::fromJson(nlohmann::json::parse(R"({"parts": [{"size": [0.5, 1, 0.5]},
        {"offset": [0.4, 0.2, 0], "size": [0.1, 0.1, 0.1], "detail": true}]})"),
                                 error);
    ASSERT_TRUE(model) << error;
    struct Case {
        float z, lodDistance;
        int drawn;
    } cases[] = {{0, 0, 2}, {20, 0, 2}, {0, 10, 2}, {20, 10, 1}, {20, 30, 2}};
    for (const Case& c : cases) {
        Scene local;
        cameraBehindOrigin(local);
        GameObject* o = local.createObject("Figure");
        o->transform().setPosition({0, 0, c.z});
        auto* bm = o->addComponent<BlockModel>();
        bm->model.asset = model;
        bm->lodDistance = c.lodDistance;
        draw(local);
        EXPECT_EQ(renderer().stats().instances, c.drawn) << "at " << c.z << " with lodDistance " << c.lodDistance;
    }
}

TEST_F(RendererTest, CyrillicAndHeartGlyphsPutInkOnScreen) {
    const Font& font = Font::defaultFont();
    for (char32_t c : {U'Ж', U'я', U'♥', U'A'}) EXPECT_TRUE(font.hasGlyph(c)) << static_cast<int>(c);

    GameObject* ui = canvas();
    auto* text = uiRect(ui, {0, 0}, {1, 1})->addComponent<Text>();
    text->fontSize = 200;
    text->color = Color::white();
    text->alignment = TextAnchor::MiddleCenter;
    const auto blank = draw(scene);
    text->text = "Жизнь ♥";
    const auto written = draw(scene);
    int changed = 0;
    for (std::size_t i = 0; i < blank.size(); i += 4) changed += blank[i] != written[i];
    EXPECT_GT(changed, 500);
}

TEST_F(RendererTest, HorizontalAndRadialFillsCoverTheirShare) {
    GameObject* ui = canvas();
    auto* bar = uiRect(ui, {0, 0}, {1, 1})->addComponent<Image>();
    bar->color = Color::red();
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.5f;
    auto px = draw(scene);
    EXPECT_EQ(at(px, kWidth / 4, kHeight / 2).r, 255);
    EXPECT_LT(at(px, kWidth * 3 / 4, kHeight / 2).r, 50);

    bar->fillMethod = FillMethod::Radial360;
    bar->fillAmount = 0.25f;  // clockwise from twelve o'clock: the upper right quarter
    px = draw(scene);
    EXPECT_EQ(at(px, kWidth * 3 / 4, kHeight / 4).r, 255);
    EXPECT_LT(at(px, kWidth / 4, kHeight / 4).r, 50);
    EXPECT_LT(at(px, kWidth * 3 / 4, kHeight * 3 / 4).r, 50);
}

// Interface that cannot show costs nothing: a panel under a later opaque one, an element off the
// screen, a transparent one. Whatever still shows a pixel stays drawn.
TEST_F(RendererTest, HiddenInterfaceIsNotDrawnAndVisibleInterfaceIs) {
    GameObject* ui = canvas();
    GameObject* panel = uiRect(ui, {0, 0}, {0.5f, 1});
    panel->addComponent<Image>()->color = Color::green();
    auto* label = uiRect(panel, {0, 0}, {1, 1})->addComponent<Text>();
    label->text = "Hi";
    label->color = Color::white();
    auto* cover = uiRect(ui, {0, 0}, {1, 1})->addComponent<Image>();
    cover->color = Color::red();
    uiRect(ui, {1.1f, 0}, {1.4f, 1})->addComponent<Image>();  // right of the screen
    auto* clear = uiRect(ui, {0.6f, 0.6f}, {0.9f, 0.9f})->addComponent<Text>();
    clear->text = "gone";
    clear->color = Color{1, 1, 1, 0};
    // Laid out from a rectangle left of the screen, its line runs on into it.
    auto* overflow = uiRect(ui, {-0.3f, 0.4f}, {-0.2f, 0.6f})->addComponent<Text>();
    overflow->text = "a long line running right across the screen";
    overflow->wrap = false;

    auto px = draw(scene);
    EXPECT_EQ(renderer().stats().uiCulled, 4);  // panel, label, off screen, transparent
    EXPECT_EQ(at(px, kWidth / 4, kHeight / 4).r, 255);

    struct Case {
        const char* what;
        Color color;
        std::shared_ptr<Sprite> sprite;
        Vec2 anchorMin;
        int culled;  // of panel and label
    };
    auto holed = Sprite::solid("holed", 2, 2, 0xff0000ff);
    holed->rgba[3] = 0;  // the upper left texel
    const Case cases[] = {
        {"half transparent", {1, 0, 0, 0.5f}, nullptr, {0, 0}, 0},
        {"covering three quarters", Color::red(), nullptr, {0.25f, 0}, 0},
        {"with a clear texel", Color::white(), holed, {0, 0}, 0},
        {"an opaque sprite", Color::white(), Sprite::solid("wall", 2, 2, 0xff0000ff), {0, 0}, 2},
    };
    for (const Case& c : cases) {
        cover->color = c.color;
        cover->sprite.asset = c.sprite;
        cover->gameObject()->getComponent<RectTransform>()->anchorMin = c.anchorMin;
        draw(scene);  // a sprite is known opaque once it has been packed
        px = draw(scene);
        EXPECT_EQ(renderer().stats().uiCulled, 2 + c.culled) << c.what;
        if (c.culled == 0) {
            EXPECT_GT(at(px, 4, kHeight / 4).g, 60) << c.what;
        }
    }
}

// The busy level of the game: enemies of three kinds with shadows, projectiles and a HUD.
TEST_F(RendererTest, InstancingKeepsABusyLevelWithinAFewDrawCalls) {
    auto figure = [](Color c) {
        std::string error;
        auto m = Model::fromJson(nlohmann::json::parse(R"({
            "pivots": [{"name": "Body", "position": [0, 0.8, 0]}, {"name": "ArmL", "parent": "Body", "position": [-0.35, 0.4, 0]}],
            "parts": [{"pivot": "Body", "offset": [0, 0.3, 0], "size": [0.5, 0.6, 0.3]},
                      {"pivot": "Body", "offset": [0, 0.8, 0], "size": [0.4, 0.4, 0.4]},
                      {"pivot": "ArmL", "offset": [0, -0.3, 0], "size": [0.15, 0.6, 0.15]},
                      {"offset": [0, 0.4, 0], "size": [0.4, 0.8, 0.25]}]})"),
                                 error);
        m->parts[0].color = c;
        return m;
    };
    std::shared_ptr<Model> kinds[] = {figure({0.2f, 0.7f, 0.2f, 1}), figure({0.8f, 0.8f, 0.7f, 1}),
                                      figure({0.5f, 0.2f, 0.6f, 1})};
    auto addEnemies = [&](int count) {
        for (int i = 0; i < count; ++i) {
            GameObject* e = scene.createObject("Enemy");
            e->transform().setPosition({(i % 25) - 12.0f, -1, 10.0f + i / 25});
            e->addComponent<BlockModel>()->model.asset = kinds[i % 3];
            GameObject* s = scene.createObject("Shadow", e);
            s->addComponent<Shadow>();
        }
    };
    GameObject* hud = canvas();
    for (int i = 0; i < 12; ++i) {
        GameObject* w = uiRect(hud, {i / 12.0f, 0}, {(i + 1) / 12.0f, 0.1f});
        w->addComponent<Image>()->color = {0, 0, 0, 0.5f};
        GameObject* label = uiRect(w, {0, 0}, {1, 1});
        label->addComponent<Text>()->text = "×" + std::to_string(i);
    }
    addEnemies(10);
    scene.frame(1.0f / 60);  // models set after adding the component get their pivots at start
    draw(scene);
    const int tenEnemies = renderer().stats().drawCalls;
    addEnemies(490);
    for (int i = 0; i < 100; ++i) {
        MeshRenderer* p = box({i * 0.1f - 5, 0.5f, 8}, Color{1, 1, 0, 1});
        p->mesh = "sphere";
        p->gameObject()->transform().setLocalScale(Vec3(0.1f));
    }
    scene.frame(1.0f / 60);
    draw(scene);
    const FrameStats s = renderer().stats();
    EXPECT_LT(s.drawCalls, 60);
    // A large box batch is drawn in up to eight calls, one per set of three faces its boxes show.
    EXPECT_LE(s.drawCalls - tenEnemies, 3 + 7) << "500 enemies may cost at most one call per kind more than 10";
    EXPECT_EQ(s.instances + s.culled, 500 * 4 + 100) << "every part is either drawn or out of view";
    EXPECT_GT(s.triangles, 500 * 4 * 12);
}

TEST_F(RendererTest, WorldTextLabelsFloatWhereTheyStandAndHideBehindWalls) {
    GameObject* o = scene.createObject("Damage");
    o->transform().setPosition({0, 0, 0});
    auto* label = o->addComponent<TextLabel>();
    label->text = "-25 ♥";
    label->fontSize = 100;
    label->color = Color::white();
    const auto px = draw(scene);
    int white = 0;
    for (int y = kHeight / 2 - 30; y < kHeight / 2 + 30; ++y)
        for (int x = kWidth / 2 - 60; x < kWidth / 2 + 60; ++x) white += at(px, x, y).r > 200;
    EXPECT_GT(white, 100) << "drawn around the projected centre";

    box({0, 0, -2}, Color::red())->gameObject()->transform().setLocalScale({4, 4, 0.1f});  // a wall in front
    int hidden = 0;
    const auto behind = draw(scene);
    for (int y = kHeight / 2 - 30; y < kHeight / 2 + 30; ++y)
        for (int x = kWidth / 2 - 60; x < kWidth / 2 + 60; ++x) hidden += at(behind, x, y).g > 200;
    EXPECT_EQ(hidden, 0);
    label->alwaysOnTop = true;
    const auto onTop = draw(scene);
    int shown = 0;
    for (int y = kHeight / 2 - 30; y < kHeight / 2 + 30; ++y)
        for (int x = kWidth / 2 - 60; x < kWidth / 2 + 60; ++x) shown += at(onTop, x, y).g > 200;
    EXPECT_GT(shown, 100);
}

TEST_F(RendererTest, ParticleBurstsFlyAndVanishWithinTheirLifetime) {
    GameObject* o = scene.createObject("Hit");
    auto* burst = o->addComponent<ParticleBurst>();
    burst->count = 12;
    burst->lifetime = 0.5f;
    scene.frame(0.1f);
    ASSERT_EQ(burst->particles().size(), 12u) << "plays when it starts";
    EXPECT_GT(glm::length(burst->particles()[0].position), 0.0f);
    draw(scene);
    EXPECT_EQ(renderer().stats().instances, 12);
    for (int i = 0; i < 5; ++i) scene.frame(0.1f);
    EXPECT_FALSE(burst->isPlaying());
    burst->play();
    EXPECT_EQ(burst->particles().size(), 12u);
}

TEST_F(RendererTest, ScreenshotWritesPngAndRefusesOtherPaths) {
    box({0, 0, 0}, Color::red());
    draw(scene);
    std::string error;
    EXPECT_FALSE(Screenshot::writePng("/tmp/wavegate-shot.txt", kWidth, kHeight, error));
    EXPECT_NE(error.find(".png"), std::string::npos);
    const auto path = std::filesystem::temp_directory_path() / "wavegate-render-test.png";
    ASSERT_TRUE(Screenshot::writePng(path.string(), kWidth, kHeight, error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace wg
