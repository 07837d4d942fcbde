/*
 * Checks how JSON model definitions are parsed and how their pivots become scene objects. One test
 * registers a definition with AssetDb, gives the stored Model to a BlockModel and looks up the
 * Transforms that buildPivots makes; the other feeds malformed JSON to Model::fromJson and reads
 * the error text. Neither test draws.
 */
#include <gtest/gtest.h>

#include "engine/render/BlockModel.h"
#include "engine/render/Model.h"
#include "engine/scene/AssetDb.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

TEST(ModelTest, PivotsBecomeNamedChildrenAnAnimatorCanTurn) {
    std::string error;
    const std::string defined = AssetDb::define("model", "Walker", nlohmann::json::parse(R"({
        "pivots": [{"name": "Body", "position": [0, 1, 0]},
                   {"name": "ArmL", "parent": "Body", "position": [-0.4, 0.3, 0]}],
        "parts": [{"pivot": "ArmL", "offset": [0, -0.3, 0], "size": [0.2, 0.6, 0.2], "color": "#ff8000"}]})"));
    ASSERT_EQ(defined, "");
    Scene scene;
    GameObject* o = scene.createObject("Zombie");
    auto* bm = o->addComponent<BlockModel>();
    bm->model.asset = AssetDb::get<Model>("Walker");
    bm->buildPivots();
    Transform* arm = o->transform().find("Body/ArmL");
    ASSERT_NE(arm, nullptr);
    // Pivot offsets add up along the parent chain: Body at y 1 plus ArmL at y 0.3 gives 1.3.
    EXPECT_EQ(arm->position(), Vec3(-0.4f, 1.3f, 0));
    bm->buildPivots();  // rebuilding reuses the children
    // Only Body hangs directly from the object, since ArmL is Body's child; a duplicated set would
    // make this 2.
    EXPECT_EQ(o->transform().childCount(), 1);
    // The green byte of #ff8000 is 0x80, or 128.
    EXPECT_EQ(bm->model->parts[0].color.g, 128.0f / 255.0f);
}

TEST(ModelTest, BadDefinitionsSayWhereAndWhy) {
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"pivots": []})", "needs \"parts\""},
        {R"({"parts": [{"pivot": "Leg"}]})", "parts[0]: unknown pivot \"Leg\""},
        {R"({"pivots": [{"name": "A", "parent": "B"}], "parts": []})", "pivots[0]: parent \"B\""},
        {R"({"pivots": [{"name": "A"}, {"name": "A"}], "parts": []})", "defined twice"},
        {R"({"parts": [{"size": [1, 2]}]})", "parts[0]: \"size\" must be [x, y, z]"},
        {R"({"parts": [{"color": "teal"}]})", "parts[0]: \"color\""},
        {R"({"parts": [{"mesh": "torus"}]})", "\"mesh\" must be"},
        {R"({"parts": [{}, {"detail": "yes"}]})", "parts[1]: \"detail\" must be true or false"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Model::fromJson(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace wg
