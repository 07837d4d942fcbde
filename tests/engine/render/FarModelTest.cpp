#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/BlockModel.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/scene/AssetDb.h"
#include "engine/scene/ContentLoader.h"
#include "tests/engine/render/RenderFixture.h"

namespace wg {
namespace {

std::shared_ptr<Model> modelFrom(const char* json) {
    std::string error;
    auto m = Model::fromJson(nlohmann::json::parse(json), error);
    EXPECT_TRUE(m) << error;
    return m;
}

// A red figure of two parts, one hanging from its "Arm" pivot; its far figure is one green box
// hanging from that same pivot.
const char* kNear = R"({"pivots": [{"name": "Arm", "position": [0, 0.5, 0]}],
    "parts": [{"size": [0.6, 1, 0.6], "color": "#ff0000"},
              {"pivot": "Arm", "offset": [0.4, 0, 0], "size": [0.2, 0.2, 0.2], "color": "#ff0000"}]})";
const char* kFar = R"({"pivots": [{"name": "Arm", "position": [0, 0.5, 0]}],
    "parts": [{"pivot": "Arm", "offset": [0, -0.5, 0], "size": [0.6, 1, 0.6], "color": "#00ff00"}]})";

class FarModelTest : public RenderFixture {
protected:
    // The camera 5 m behind the origin looking along +Z.
    void SetUp() override {
        RenderFixture::SetUp();
        cameraBehindOrigin(scene);
        Log::setEcho(false);
        Log::clear();
    }
    void TearDown() override { Log::setEcho(true); }

    // A figure `metres` in front of the camera.
    BlockModel* figure(float metres, std::shared_ptr<Model> near, std::shared_ptr<Model> far, float farDistance) {
        GameObject* o = scene.createObject("Figure");
        o->transform().setPosition({0, 0, metres - 5});
        auto* bm = o->addComponent<BlockModel>();
        bm->model.asset = std::move(near);
        bm->farModel.asset = std::move(far);
        bm->farDistance = farDistance;
        bm->buildPivots();
        return bm;
    }
    // The colour where the figure's body stands, seen from the camera.
    Rgb body(const std::vector<std::uint8_t>& px) { return at(px, kWidth / 2, kHeight / 2 - 2); }

    Scene scene;
};

// The far figure replaces the near one only strictly beyond farDistance; 0 means never.
TEST_F(FarModelTest, StandsInOnlyBeyondItsDistance) {
    auto near = modelFrom(kNear), far = modelFrom(kFar);
    struct Case {
        float metres, farDistance;
        bool far;
    } cases[] = {{4, 10, false}, {10, 10, false}, {10.5f, 10, true}, {30, 10, true}, {30, 0, false}, {30, 40, false}};
    for (const Case& c : cases) {
        BlockModel* bm = figure(c.metres, near, far, c.farDistance);
        const Rgb seen = body(draw(scene));
        EXPECT_EQ(renderer().stats().instances, c.far ? 1 : 2) << c.metres << " m, farDistance " << c.farDistance;
        EXPECT_EQ(seen.g > seen.r, c.far) << c.metres << " m, farDistance " << c.farDistance;
        bm->gameObject()->setActive(false);
    }
    EXPECT_FALSE(Log::contains("farModel")) << "nothing to report about a far model that fits";
}

// The far figure's parts hang from the live pivot objects the near model made, so what turns or
// moves a limb (an animator) moves the far figure too.
TEST_F(FarModelTest, FarPartsFollowTheNearModelsPivots) {
    BlockModel* bm = figure(30, modelFrom(kNear), modelFrom(kFar), 10);
    ASSERT_EQ(bm->farPivots().size(), 1u);
    EXPECT_EQ(bm->farPivots()[0].get(), bm->pivots()[0].get());
    const Rgb before = body(draw(scene));
    EXPECT_GT(before.g, before.r);
    bm->pivots()[0]->transform().setLocalPosition({0, 40, 0});  // lifted out of view
    const Rgb after = body(draw(scene));
    EXPECT_GT(after.b, after.g) << "the far box stayed where the pivot was: the background should show";
}

// A far figure that cannot stand in is said once in the log, naming what is wrong, and the near
// figure is drawn at every distance; nothing is lost.
TEST_F(FarModelTest, AFarModelThatCannotStandInIsReportedAndTheNearModelKept) {
    auto near = modelFrom(kNear);
    auto tail = modelFrom(R"({"pivots": [{"name": "Tail"}], "parts": [{"pivot": "Tail", "color": "#00ff00"}]})");
    tail->name = "TailFar";
    near->name = "Walker";
    struct Case {
        std::shared_ptr<Model> far;
        float farDistance;
        const char* says;
    } cases[] = {
        {nullptr, 10, "farDistance is set but farModel is none"},
        {tail, 10, "farModel \"TailFar\" hangs parts from pivot \"Tail\", which model \"Walker\" does not have"},
        {modelFrom(kFar), -10, "farDistance must not be negative"},
    };
    for (const Case& c : cases) {
        Log::clear();
        BlockModel* bm = figure(30, near, c.far, c.farDistance);
        figure(31, near, c.far, c.farDistance);  // a second enemy of the same kind: not said again
        draw(scene);
        EXPECT_EQ(renderer().stats().instances, 4) << c.says;
        EXPECT_FALSE(bm->showsFarModelAt(1000)) << c.says;
        const auto lines = Log::all();
        ASSERT_EQ(lines.size(), 1u) << c.says;
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("the near model is drawn at every distance"), std::string::npos) << lines[0];
        for (BlockModel* b : scene.findObjectsOfType<BlockModel>()) b->gameObject()->setActive(false);
    }
}

// Content naming a far model nobody defined is refused at load with the field named.
TEST_F(FarModelTest, AnUnknownFarModelIsAContentError) {
    ASSERT_EQ(AssetDb::define("model", "FarTestWalker", nlohmann::json::parse(kNear)), "");
    ContentLoader loader("");
    std::vector<ContentError> errors;
    const auto tpl = loader.parseTemplate(nlohmann::json::parse(R"({"name": "Walker", "components": [
        {"type": "BlockModel", "fields": {"model": "FarTestWalker", "farModel": "FarTestNoSuch", "farDistance": 30}}]})"),
                                          "Walker", "Walker.json", errors);
    EXPECT_FALSE(tpl);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, "BlockModel.farModel");
    EXPECT_NE(errors[0].message.find("\"FarTestNoSuch\""), std::string::npos) << errors[0].text();
}

// A large batch of boxes is drawn face set by face set (the three faces each box turns to the
// camera); the picture must be the one the whole boxes give. Mirrored boxes (the same unit box,
// drawn whole and two-sided) give that reference picture.
TEST_F(FarModelTest, BoxesDrawnByTheirFacingFacesLookLikeWholeBoxes) {
    std::vector<Transform*> boxes;
    for (int i = 0; i < 96; ++i) {
        GameObject* o = scene.createObject("Box");
        o->transform().setPosition({(i % 12) * 0.9f - 5, (i / 12) * 0.9f - 3.2f, 4 + (i % 5) * 0.7f});
        o->transform().setEulerAngles({i * 37.0f, i * 53.0f, i * 71.0f});
        o->transform().setLocalScale(Vec3(0.55f));
        o->addComponent<MeshRenderer>()->color = {0.2f + (i % 4) * 0.2f, 0.5f, 0.9f - (i % 3) * 0.3f, 1};
        boxes.push_back(&o->transform());
    }
    const auto split = draw(scene);
    const FrameStats byFaces = renderer().stats();
    for (Transform* t : boxes) t->setLocalScale({-0.55f, 0.55f, 0.55f});
    const auto whole = draw(scene);
    const FrameStats twoSided = renderer().stats();
    EXPECT_GT(byFaces.drawCalls, twoSided.drawCalls) << "the batch was not split by faces";
    EXPECT_EQ(byFaces.triangles * 2, twoSided.triangles) << "three faces of six per box";
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb a = at(split, x, y), b = at(whole, x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 3) ++differing;
        }
    // A face left out would cost hundreds of pixels; a mirrored triangle may round a shared edge's
    // pixel the other way.
    EXPECT_LE(differing, kWidth * kHeight / 1000);
}

// --validate names each BlockModel whose far model could not stand in, by file, object and field,
// and passes the ones that can.
TEST_F(FarModelTest, FarModelsThatCannotStandInFailValidation) {
    const auto dir = std::filesystem::temp_directory_path() / ("wg-farcheck-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto write = [&](const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    };
    write("build.json", R"({"scenes": ["Main"]})");
    write("assets/models.json", std::string(R"([{"kind": "model", "name": "CheckWalker", )") + (kNear + 1) +
                                    R"(, {"kind": "model", "name": "CheckWalkerFar", )" + (kFar + 1) +
                                    R"(, {"kind": "model", "name": "CheckTail", "pivots": [{"name": "Tail"}],
                                          "parts": [{"pivot": "Tail"}]}])");
    const auto walker = [](const char* name, const char* far, float distance) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "BlockModel", "fields": {"model": "CheckWalker")" +
               (far ? std::string(R"(, "farModel": ")") + far + "\"" : "") +
               R"(, "farDistance": )" + std::to_string(distance) + "}}]}";
    };
    write("templates/Walkers.json", R"({"name": "Walkers", "children": [)" + walker("Good", "CheckWalkerFar", 30) +
                                        ", " + walker("Tailed", "CheckTail", 30) + ", " +
                                        walker("Bare", nullptr, 30) + "]}");
    write("scenes/Main.json", R"({"objects": [)" + walker("Backwards", "CheckWalkerFar", -5) + "]}");

    ContentLoader content(dir.string());
    const auto errors = content.validateAll();
    std::filesystem::remove_all(dir);
    std::vector<std::string> said;
    for (const ContentError& e : errors) said.push_back(e.text());
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"Walkers/Tailed: BlockModel.farModel", "pivot \"Tail\", which model \"CheckWalker\" does not have"},
        {"Walkers/Bare: BlockModel.farModel", "farDistance is set but farModel is none"},
        {"Backwards: BlockModel.farModel", "farDistance must not be negative"},
    };
    ASSERT_EQ(said.size(), expected.size()) << ::testing::PrintToString(said);
    for (const auto& [where, what] : expected)
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const std::string& line) {
            return line.find(where) != std::string::npos && line.find(what) != std::string::npos;
        })) << where << " / " << what << " in " << ::testing::PrintToString(said);
}

}  // namespace
}  // namespace wg
