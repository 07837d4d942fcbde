// The shipped enemies' far figures: each can stand in for its near model (it hangs parts only from
// pivots the near model has), and seen from afar it looks like the near figure: fewer parts, and for
// every colour the same outline, in the bind pose, as the near parts of that colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/BlockModel.h"
#include "engine/render/Model.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"

namespace {

using Rgba = std::array<int, 4>;

struct Bounds {
    wg::Vec3 lo{1e9f}, hi{-1e9f};
    void add(const wg::Vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

struct Figure {
    std::string templateName;
    const wg::BlockModel* blockModel;
};

Rgba rgba(const wg::Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

std::string hex(const Rgba& c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c[0], c[1], c[2]);
    return text;
}

std::string describe(const wg::Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Each colour's bounds, in the figure's own unscaled space, over the parts drawn of `model` from
// `pivots`. Detail parts are left out: they are gone before the far figure takes over.
std::map<Rgba, Bounds> outlineByColour(const wg::BlockModel& bm, const wg::Model& model,
                                       const std::vector<wg::Ref<wg::GameObject>>& pivots) {
    const wg::Mat4& rootWorld = bm.gameObject()->transform().localToWorld();
    const wg::Mat4 toFigure = glm::inverse(rootWorld);
    std::map<Rgba, Bounds> out;
    for (const wg::Model::Part& part : model.parts) {
        if (part.detail) continue;
        const wg::GameObject* pivot = part.pivot >= 0 ? pivots.at(part.pivot).get() : nullptr;
        wg::Mat4 m = toFigure * (pivot ? pivot->transform().localToWorld() : rootWorld);
        m = glm::translate(m, part.offset);
        if (part.rotation != wg::Vec3(0)) m *= glm::mat4_cast(wg::quatFromEulerDegrees(part.rotation));
        m = glm::scale(m, part.size);
        Bounds& b = out[rgba(part.color)];
        for (int corner = 0; corner < 8; ++corner)
            b.add(
                wg::Vec3(m * wg::Vec4((corner & 1) - 0.5f, ((corner >> 1) & 1) - 0.5f, ((corner >> 2) & 1) - 0.5f, 1)));
    }
    return out;
}

int drawnParts(const wg::Model& model) {
    int n = 0;
    for (const wg::Model::Part& part : model.parts) n += part.detail ? 0 : 1;
    return n;
}

class EnemyFarFigures : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<wg::ContentError> errors;
        content_.loadAssets(errors);
        for (const auto& e : errors) ADD_FAILURE() << e.text();
    }

    // Every shipped enemy whose BlockModel says anything about a far figure, built in the bind pose.
    std::vector<Figure> figuresWithFarFields() {
        std::vector<Figure> out;
        for (const std::string& name : content_.templateNames()) {
            if (name.rfind("enemies/", 0) != 0) continue;
            std::vector<wg::ContentError> errors;
            const auto tpl = content_.loadTemplate(name, errors);
            for (const auto& e : errors) ADD_FAILURE() << e.text();
            if (!tpl) continue;
            templates_.push_back(tpl);
            wg::GameObject* enemy = scene_.instantiate(tpl.get(), {0, 0, 0}, wg::Quat(1, 0, 0, 0));
            for (const wg::BlockModel* bm : enemy->getComponentsInChildren<wg::BlockModel>(true))
                if (bm->farModel.get() || bm->farDistance != 0) out.push_back({name, bm});
        }
        return out;
    }

    wg::ContentLoader content_{wg::ContentLoader::findRoot("")};
    std::vector<std::shared_ptr<const wg::Template>> templates_;
    wg::Scene scene_;
};

// The walkers seen in crowds all have a far figure, and each one can stand in for its near model
// beyond its distance (a far figure naming a pivot its model lacks would leave the near one drawn).
TEST_F(EnemyFarFigures, EveryShippedFarFigureCanStandIn) {
    std::set<std::string> withFarFigure;
    for (const Figure& f : figuresWithFarFields()) {
        const wg::BlockModel& bm = *f.blockModel;
        EXPECT_EQ(wg::BlockModel::farModelProblem(bm.model.get(), bm.farModel.get(), bm.farDistance), "")
            << f.templateName;
        EXPECT_TRUE(bm.showsFarModelAt(bm.farDistance + 1)) << f.templateName;
        EXPECT_FALSE(bm.showsFarModelAt(bm.farDistance)) << f.templateName;
        if (bm.showsFarModelAt(bm.farDistance + 1)) withFarFigure.insert(f.templateName);
    }
    for (const char* kind : {"enemies/Zombie", "enemies/Runner", "enemies/Archer", "enemies/Piggy", "enemies/Brute",
                             "enemies/Caster", "enemies/Colossus"})
        EXPECT_TRUE(withFarFigure.count(kind)) << kind << " has no far figure that stands in";
}

// From afar the far figure is the near one simplified: fewer parts, no colour of its own, and each
// colour covering what the near parts of that colour covered (to 2 cm, before the figure's scale).
TEST_F(EnemyFarFigures, FarFiguresKeepTheNearColoursAndOutline) {
    constexpr float kTolerance = 0.02f;
    for (const Figure& f : figuresWithFarFields()) {
        const wg::BlockModel& bm = *f.blockModel;
        const wg::Model* near = bm.model.get();
        const wg::Model* far = bm.farModel.get();
        if (!near || !far || bm.farPivots().size() != far->pivots.size()) continue;  // said by the test above
        EXPECT_LT(drawnParts(*far), drawnParts(*near)) << f.templateName << ": a far figure should have fewer parts";
        const auto nearOutline = outlineByColour(bm, *near, bm.pivots());
        const auto farOutline = outlineByColour(bm, *far, bm.farPivots());
        for (const auto& [colour, b] : farOutline)
            EXPECT_TRUE(nearOutline.count(colour))
                << f.templateName << ": far colour " << hex(colour) << " is not one of the near model's";
        for (const auto& [colour, nearBounds] : nearOutline) {
            const auto found = farOutline.find(colour);
            if (found == farOutline.end()) {
                ADD_FAILURE() << f.templateName << ": the far figure drops every part coloured " << hex(colour);
                continue;
            }
            const Bounds& farBounds = found->second;
            const bool same =
                glm::all(glm::lessThanEqual(glm::abs(farBounds.lo - nearBounds.lo), wg::Vec3(kTolerance))) &&
                glm::all(glm::lessThanEqual(glm::abs(farBounds.hi - nearBounds.hi), wg::Vec3(kTolerance)));
            EXPECT_TRUE(same) << f.templateName << ", colour " << hex(colour) << ": near covers "
                              << describe(nearBounds.lo) << " to " << describe(nearBounds.hi) << ", far covers "
                              << describe(farBounds.lo) << " to " << describe(farBounds.hi);
        }
    }
}

// A figure is as tall on screen at twice the distance when it is twice the size, so a scaled-up
// enemy trades its far figure in that much later: every far figure takes over at one height on
// screen, that of the walkers of the crowd (unit size) at their farDistance.
TEST_F(EnemyFarFigures, BigEnemiesKeepTheirNearFigureFartherOut) {
    std::map<std::string, float> perUnitSize;
    for (const Figure& f : figuresWithFarFields()) {
        const wg::Vec3 scale = f.blockModel->transform().lossyScale();
        perUnitSize[f.templateName] = f.blockModel->farDistance / std::max({scale.x, scale.y, scale.z});
    }
    ASSERT_TRUE(perUnitSize.count("enemies/Zombie"));
    const float walkers = perUnitSize["enemies/Zombie"];
    for (const auto& [name, distance] : perUnitSize)
        EXPECT_NEAR(distance, walkers, walkers * 0.05f)
            << name << ": its farDistance over its scale is " << distance << " m, the walkers' " << walkers << " m";
}

}  // namespace
