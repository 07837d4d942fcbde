// Large opaque box batches are built into one mesh on the CPU; the picture must be the one the
// instanced boxes give, and small batches must stay instanced.
#include <limits>

#include "engine/render/BlockModel.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "tests/engine/render/RenderFixture.h"

namespace wg {
namespace {

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

class BatchedBoxesTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        addCameraAndSun(scene);
    }
    void TearDown() override { renderer().batchBoxesFrom = Renderer::kBatchBoxesFrom; }

    static void addCameraAndSun(Scene& scene) {
        GameObject* cam = scene.createObject("Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -5});
        cam->addComponent<Camera>()->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
        auto* sun = scene.createObject("Sun")->addComponent<DirectionalLight>();
        sun->transform().setEulerAngles({35, -50, 0});
        sun->color = {1, 0.9f, 0.7f, 1};
        sun->intensity = 0.9f;
        sun->ambientColor = {0.25f, 0.3f, 0.4f, 1};
    }

    // `count` boxes turned every which way, stretched unevenly, some mirrored, in rows that overlap.
    static void addBoxes(Scene& scene, int count, const std::shared_ptr<Material>& material) {
        for (int i = 0; i < count; ++i) {
            GameObject* o = scene.createObject("Box");
            o->transform().setPosition({(i % 20) * 0.42f - 4, (i / 20 % 15) * 0.42f - 3, 3 + (i % 7) * 0.35f});
            o->transform().setEulerAngles({i * 37.0f, i * 53.0f, i * 71.0f});
            const float s = i % 9 == 0 ? -0.35f : 0.35f;
            o->transform().setLocalScale({s, 0.25f + (i % 3) * 0.1f, 0.3f});
            auto* r = o->addComponent<MeshRenderer>();
            r->color = {0.2f + (i % 4) * 0.2f, 0.5f, 0.9f - (i % 3) * 0.3f, 1};
            r->material.asset = material;
        }
    }
    static int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb p = at(a, x, y), q = at(b, x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 3) ++differing;
            }
        return differing;
    }

    Scene scene;
};

TEST_F(BatchedBoxesTest, ABatchBuiltOnTheCpuLooksLikeTheInstancedBoxes) {
    struct Case {
        const char* what;
        bool unlit;
        Color tint;  // a block model's hit flash
    };
    for (const Case& c : {Case{"lit", false, Color::white()}, Case{"unlit", true, Color::white()},
                          Case{"lit under a red flash", false, Color{1, 0.3f, 0.3f, 1}}}) {
        SCOPED_TRACE(c.what);
        Scene picture;
        addCameraAndSun(picture);
        std::shared_ptr<Material> material;
        if (c.unlit) {
            material = std::make_shared<Material>();
            material->unlit = true;
        }
        addBoxes(picture, 400, material);
        // A block model's parts join the same batch, tinted by the model's colour.
        std::string error;
        auto model = Model::fromJson(nlohmann::json::parse(R"({"parts": [
            {"offset": [0, 0.4, 0], "size": [0.5, 0.8, 0.3], "color": "#c08040"},
            {"offset": [0, 1.0, 0], "size": [0.4, 0.4, 0.4], "color": "#40a060"}]})"),
                                     error);
        ASSERT_TRUE(model) << error;
        for (int i = 0; i < 6; ++i) {
            GameObject* e = picture.createObject("Walker");
            e->transform().setPosition({i * 1.1f - 3, -1.5f, 1.5f});
            e->transform().setEulerAngles({0, i * 40.0f, 0});
            auto* bm = e->addComponent<BlockModel>();
            bm->model.asset = model;
            bm->color = c.tint;
        }
        picture.frame(1.0f / 60);

        renderer().batchBoxesFrom = kNever;
        const auto instanced = draw(picture);
        const FrameStats byInstances = renderer().stats();
        renderer().batchBoxesFrom = Renderer::kBatchBoxesFrom;
        const auto batched = draw(picture);
        const FrameStats byBatch = renderer().stats();

        EXPECT_LT(byBatch.drawCalls, byInstances.drawCalls) << "the boxes were not batched";
        EXPECT_EQ(byBatch.triangles, byInstances.triangles);
        EXPECT_EQ(byBatch.instances, byInstances.instances);
        // A wrong face, colour or corner would cost hundreds of pixels; the CPU's sum for a corner
        // may round a shared edge's pixel the other way.
        EXPECT_LE(differingPixels(instanced, batched), kWidth * kHeight / 1000);
    }
}

// The batch is built only from the threshold on: below it the boxes cost one call per set of faces.
TEST_F(BatchedBoxesTest, OnlyBatchesFromTheThresholdOnAreBuiltOnTheCpu) {
    const int below = static_cast<int>(Renderer::kBatchBoxesFrom) - 1;
    for (int i = 0; i < below; ++i) {
        GameObject* o = scene.createObject("Box");
        o->transform().setPosition({(i % 16) * 0.5f - 4, (i / 16) * 0.5f - 4, 6});
        o->addComponent<MeshRenderer>();
    }
    draw(scene);
    const FrameStats instanced = renderer().stats();
    EXPECT_GT(instanced.drawCalls, 2) << "boxes left and right, above and below the camera face four ways";
    GameObject* o = scene.createObject("Box");
    o->transform().setPosition({0, 0, 8});
    o->addComponent<MeshRenderer>();
    draw(scene);
    const FrameStats batched = renderer().stats();
    EXPECT_EQ(batched.drawCalls, 1) << "one call for the whole batch";
    EXPECT_EQ(batched.instances, below + 1);
    EXPECT_EQ(batched.triangles, (below + 1) * 6L);
}

}  // namespace
}  // namespace wg
