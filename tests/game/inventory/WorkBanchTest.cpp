/*
 * Checks a crafting bench that takes nine resource units, matches the mix to a recipe, takes the
 * price from the player's stock and drops the reward at the hero. Bench builds the bench and its
 * UI by hand, and BenchLevel puts it into a level before that level wakes. A test sets the stock,
 * places units, starts the craft, and then steps frames until the panel clip fires CraftItemEnd.
 * Payment and the result picture come with the click, while the reward and the unlocking come with
 * that event. Without an animator both happen in the same call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/inventory/WorkBanch.h"
#include "game/player/PickUpChest.h"
#include "tests/game/support/LevelFixture.h"

namespace {

using wgtest::LevelFixture;
using Mix = WorkBanch::Mix;

// Must match the duration and event times in panelClips. The tests step kClip * 60 + 2 = 32
// frames: 30 for the clip and two to spare.
constexpr float kClip = 0.5f;  // both craft clips end the craft after half a second

// Both craft states fire CraftItemEnd at their last moment, and that event is what ends a craft
// and unlocks the bench. Success and error differ only in the state's name, which the error test
// reads. If the text fails to parse, a test failure is recorded and the result is null.
std::shared_ptr<wg::AnimatorController> panelClips() {
    std::string error;
    auto c = wg::AnimatorController::fromJson(nlohmann::json::parse(R"({"default": "Empty", "states": {
        "Empty": {"clip": {"duration": 1, "loop": true}},
        "CraftPanel": {"clip": {"duration": 0.5, "events": [{"time": 0.5, "method": "CraftItemEnd"}]}},
        "CraftPanelError": {"clip": {"duration": 0.5, "events": [{"time": 0.5, "method": "CraftItemEnd"}]}}}})"),
                                              error);
    EXPECT_TRUE(c) << error;
    if (c) c->name = "panel";
    return c;
}

// A sprite that carries only a name, which is enough because the tests tell pictures apart by
// name.
wg::AssetRef<wg::Sprite> sprite(const std::string& name) {
    auto s = std::make_shared<wg::Sprite>();
    s->name = name;
    return {s};
}

wg::TemplateRef dropTemplate(const std::string& name, bool weapon) {
    auto tpl = std::make_shared<wg::Template>();
    tpl->root.name = name;
    if (weapon) {  // the pick-up sits on a child: the bench looks below the root
        wg::ObjectDesc item;
        item.name = "Item";
        item.components.push_back({&wg::TypeRegistry::of<PickUpChest>(), true, {}});
        tpl->root.children.push_back(item);
    }
    return {tpl};
}

// The bench as a level holds it: nine slots, three resource buttons with counts, the craft button,
// the result picture and the panel animator on the bench's own object.
struct Bench {
    WorkBanch* wb = nullptr;
    std::vector<wg::Button*> resButtons;

    // The animator goes on the same object as the bench so that its clip events can reach
    // CraftItemEnd. With withAnimator false, anim stays unset and no clip can end a craft.
    explicit Bench(LevelFixture& l, bool withAnimator = true) {
        wg::GameObject* panel = l.scene.createObject("Workbench");
        if (withAnimator) l.deferred<wg::Animator>(panel)->controller.asset = panelClips();
        wb = l.deferred<WorkBanch>(panel);
        if (withAnimator) wb->anim = panel->getComponent<wg::Animator>();
        for (int i = 0; i < 9; ++i)
            wb->slotWB.emplace_back(l.deferred<wg::Image>(l.scene.createObject("Slot" + std::to_string(i), panel)));
        // The index is the number of the pressed button: 1 Wood, 2 Stone, 3 Crystal, with 0 for an
        // empty slot. The order must stay in step with the three resource buttons below.
        for (const char* name : {"Empty", "Wood", "Stone", "Crystal"}) wb->slotSprites.push_back(sprite(name));
        wb->craftConsistence = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            wg::GameObject* b = l.scene.createObject("Res" + std::to_string(k + 1), panel);
            resButtons.push_back(l.deferred<wg::Button>(b));
            wb->activeBtns.emplace_back(resButtons.back());
            wb->resToConsistence.emplace_back(l.deferred<wg::Text>(l.scene.createObject("Count", b)));
        }
        wb->craftBtn = l.deferred<wg::Button>(l.scene.createObject("Craft", panel));
        // The listener holds a handle instead of a raw pointer, so a click that comes after the
        // bench is destroyed does nothing.
        wb->craftBtn->addListener([bench = wg::Ref<WorkBanch>(wb)] {
            if (bench) bench->CraftItem();
        });
        wb->craftedItemImg = l.deferred<wg::Image>(l.scene.createObject("Result", panel));
        // Seven pictures indexed by recipe number, where 0 is the picture for a mix that matches
        // no recipe.
        for (int r = 0; r <= 6; ++r) wb->craftedImgSprites.push_back(sprite("Result" + std::to_string(r)));
        // Recipes 1 to 4 share the first template, recipe 5 uses the second and recipe 6 the
        // third. Only the first carries a PickUpChest, which is told which weapon it holds.
        wb->rewardCraftGo = {dropTemplate("CraftedWeapon", true), dropTemplate("HealKitDrop", false),
                             dropTemplate("ArmorCupDrop", false)};
    }

    // Presses the resource buttons in this order (1..3 = resource kind 0..2).
    void place(const std::vector<int>& order) {
        // Calls the bench directly and not through the buttons, so a press also arrives while the
        // buttons are locked. The test of presses during a craft depends on this.
        for (int n : order) wb->AddResToWorkBanch(n);
    }
    std::vector<std::string> slotSprites() const {
        std::vector<std::string> names;
        for (auto& slot : wb->slotWB) names.push_back(slot->sprite ? slot->sprite->name : "");
        return names;
    }
    std::vector<std::string> counts() const {
        std::vector<std::string> texts;
        for (auto& t : wb->resToConsistence) texts.push_back(t->text);
        return texts;
    }
};

// A code-built level holding one bench; the bench is built before the level wakes.
struct BenchLevel {
    // Must be declared before level. Members are constructed in this order, and the level's
    // constructor runs the lambda that fills bench; with the two swapped, it would write to an
    // optional that does not exist yet.
    std::optional<Bench> bench;
    LevelFixture level;
    explicit BenchLevel(bool withAnimator = true)
        : level([this, withAnimator](LevelFixture& l) { bench.emplace(l, withAnimator); }) {
        level.frames(2);
    }
    WorkBanch& wb() { return *bench->wb; }
};

// Turns a mix into button presses: {5, 3, 1} becomes 1,1,1,1,1,2,2,2,3, or the same list
// backwards.
std::vector<int> orderOf(const Mix& mix, bool reversed) {
    std::vector<int> order;
    for (int k = 0; k < 3; ++k) order.insert(order.end(), static_cast<std::size_t>(mix[k]), k + 1);
    if (reversed) std::reverse(order.begin(), order.end());
    return order;
}

void expectNear(const wg::Vec3& a, const wg::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The price is the mix itself: {8, 1, 0} taken from {10, 2, 0} leaves {2, 1, 0}. Each mix is
// placed forwards and backwards, since only the counts per kind may decide the recipe. The {3, 3,
// 3} row has exactly enough, which must still be accepted.
TEST(WorkBanch, EachMixGivesItsRecipeWhateverTheOrderAndPaysNineUnits) {
    struct Case {
        Mix mix;
        std::vector<int> res, after;
        int recipe;
        const char* drop;  // nullptr: nothing is made
        float height;      // above the hero
    };
    const Case cases[] = {
        {{8, 1, 0}, {10, 2, 0}, {2, 1, 0}, 1, "CraftedWeapon", 1.5f},
        {{5, 4, 0}, {9, 9, 9}, {4, 5, 9}, 2, "CraftedWeapon", 1.5f},
        {{5, 3, 1}, {9, 9, 9}, {4, 6, 8}, 3, "CraftedWeapon", 1.5f},
        {{3, 3, 3}, {3, 3, 3}, {0, 0, 0}, 4, "CraftedWeapon", 1.5f},
        {{2, 5, 2}, {9, 9, 9}, {7, 4, 7}, 5, "HealKitDrop", 0},
        {{1, 1, 7}, {9, 9, 9}, {8, 8, 2}, 6, "ArmorCupDrop", 0},
        {{4, 4, 1}, {9, 9, 9}, {5, 5, 8}, 0, nullptr, 0},  // no recipe: paid all the same
    };
    for (const Case& c : cases) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE("recipe " + std::to_string(c.recipe) + (reversed ? " reversed" : ""));
            // A fresh level for each run, so that no drop or changed stock from the previous case
            // can satisfy a check.
            BenchLevel run;
            auto& [bench, level] = run;
            level.hero->transform().setPosition({4, 0, 7});
            level.frames(1);
            level.gc->res = c.res;
            bench->place(orderOf(c.mix, reversed));
            ASSERT_TRUE(bench->wb->craftBtn->click());
            // Read straight after the click with no frame stepped, so the stock is charged when
            // the craft starts and not when the clip ends.
            EXPECT_EQ(level.gc->res, c.after);
            EXPECT_EQ(bench->wb->numberRec, c.recipe);
            EXPECT_EQ(bench->wb->craftedItemImg->sprite->name, "Result" + std::to_string(c.recipe));
            EXPECT_EQ(bench->slotSprites(), std::vector<std::string>(9, "Empty"));
            EXPECT_FALSE(level.scene.find("CraftedWeapon") || level.scene.find("HealKitDrop") ||
                         level.scene.find("ArmorCupDrop"))
                << "nothing appears before the panel's clip ends";
            const wg::Vec3 heroAt = level.hero->transform().position();
            level.frames(static_cast<int>(kClip * 60) + 2);
            EXPECT_FALSE(bench->wb->craftingNow);
            EXPECT_EQ(bench->wb->anim->currentState(), "Empty");
            for (const char* name : {"CraftedWeapon", "HealKitDrop", "ArmorCupDrop"}) {
                wg::GameObject* made = level.scene.find(name);
                // Checks for the expected drop and for the absence of the other two. With a null
                // c.drop the right side is false for each name, so nothing may have been made.
                EXPECT_EQ(made != nullptr, c.drop && std::string(c.drop) == name) << name;
                if (!made) continue;
                expectNear(made->transform().position(), heroAt + wg::Vec3(0, c.height, 0));
                EXPECT_EQ(made->transform().rotation(), wg::Quat(1, 0, 0, 0));
                // Only the weapon template has this component, so heal kit and armor drops skip
                // the block.
                if (const PickUpChest* weapon = made->getComponentInChildren<PickUpChest>(true)) {
                    EXPECT_EQ(weapon->craftReward, c.recipe);
                    EXPECT_EQ(weapon->typereward, c.recipe) << "the pick-up shows the crafted weapon";
                }
            }
        }
    }
}

// The mix needs three of each and the stock is one short in the third kind. Placing units is not
// checked against the stock; the shortage shows only at the craft. The bench is emptied all the
// same, but nothing is taken.
TEST(WorkBanch, TooFewResourcesPlayTheErrorAndUseNothing) {
    BenchLevel run;
    auto& [bench, level] = run;
    level.gc->res = {3, 3, 2};
    bench->place(orderOf({3, 3, 3}, false));
    ASSERT_TRUE(bench->wb->craftBtn->click());
    EXPECT_EQ(bench->wb->anim->currentState(), "CraftPanelError");
    EXPECT_EQ(level.gc->res, (std::vector<int>{3, 3, 2}));
    EXPECT_EQ(bench->wb->currentSlotNumber, 0);
    EXPECT_EQ(bench->counts(), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_FALSE(bench->resButtons[0]->interactable) << "locked until the error clip ends";
    level.frames(static_cast<int>(kClip * 60) + 2);
    EXPECT_FALSE(bench->wb->craftingNow);
    EXPECT_TRUE(bench->resButtons[0]->interactable);
    // The craft button stays locked after the clip, unlike the resource buttons, because the bench
    // is empty again and needs nine units.
    EXPECT_FALSE(bench->wb->craftBtn->interactable);
    EXPECT_FALSE(level.scene.find("CraftedWeapon"));
}

TEST(WorkBanch, FillingTheBenchTheTenthPressAndPressesWhileCrafting) {
    BenchLevel run;
    auto& [bench, level] = run;
    EXPECT_FALSE(bench->wb->craftBtn->interactable);
    // Slots fill in the order of the presses, while the counters add up per kind: six Wood, one
    // Stone and one Crystal make eight units.
    bench->place({3, 1, 2, 1, 1, 1, 1, 1});
    EXPECT_EQ(bench->slotSprites(),
              (std::vector<std::string>{"Crystal", "Wood", "Stone", "Wood", "Wood", "Wood", "Wood", "Wood", "Empty"}));
    EXPECT_EQ(bench->counts(), (std::vector<std::string>{"6", "1", "1"}));
    EXPECT_FALSE(bench->wb->craftBtn->interactable) << "eight of nine";
    bench->place({2});
    EXPECT_TRUE(bench->wb->craftBtn->interactable);
    // The press that starts over is not placed itself: the bench ends with no units, not with one
    // Wood.
    bench->place({1});  // the tenth press starts the bench over
    EXPECT_EQ(bench->wb->currentSlotNumber, 0);
    EXPECT_EQ(bench->wb->craftConsistence, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(bench->slotSprites(), std::vector<std::string>(9, "Empty"));
    EXPECT_FALSE(bench->wb->craftBtn->interactable);

    level.gc->res = {9, 9, 9};
    bench->place(orderOf({8, 1, 0}, false));
    bench->wb->CraftItem();
    bench->place({1, 2, 3});  // ignored while the panel plays
    EXPECT_EQ(bench->wb->currentSlotNumber, 0);
    EXPECT_EQ(bench->slotSprites(), std::vector<std::string>(9, "Empty"));
    level.frames(static_cast<int>(kClip * 60) + 2);
    // The first press after the clip lands in the first slot, so the three presses ignored during
    // the craft left nothing behind.
    bench->place({2});
    EXPECT_EQ(bench->wb->currentSlotNumber, 1);
    EXPECT_EQ(bench->counts(), (std::vector<std::string>{"0", "1", "0"}));
}

// Calls the bench's buttons would never make, and a panel without its clips: none may pay twice,
// pay for a partial mix, or leave the bench locked for good.
TEST(WorkBanch, BadCallsDoNothingAndNeverLockTheBench) {
    {
        BenchLevel run;
        auto& [bench, level] = run;
        level.gc->res = {20, 20, 20};
        for (int n : {0, 4, -1}) {
            // Cleared on each round so that the message found below belongs to this number and not
            // to an earlier one.
            wg::Log::clear();
            bench->wb->AddResToWorkBanch(n);
            EXPECT_EQ(bench->wb->currentSlotNumber, 0) << n;
            EXPECT_TRUE(wg::Log::contains("resource button " + std::to_string(n))) << n;
        }
        // Eight units are not enough, so CraftItem leaves both the stock and the bench as they
        // are. The one unit placed afterwards then completes the nine.
        bench->place(orderOf({3, 3, 2}, false));
        bench->wb->CraftItem();  // eight units placed
        EXPECT_FALSE(bench->wb->craftingNow);
        EXPECT_EQ(level.gc->res, (std::vector<int>{20, 20, 20}));

        bench->place({3});
        bench->wb->CraftItem();
        bench->wb->CraftItem();  // already crafting
        // 20 - 3 = 17 for each kind. The stock is large enough to pay twice, so a second charge
        // would show as 14.
        EXPECT_EQ(level.gc->res, (std::vector<int>{17, 17, 17}));
    }
    {
        BenchLevel run(false);
        auto& [bench, level] = run;
        level.gc->res = {9, 9, 9};
        bench->place(orderOf({8, 1, 0}, false));
        bench->wb->CraftItem();
        EXPECT_FALSE(bench->wb->craftingNow) << "no panel clip to end it: ended at once";
        EXPECT_TRUE(bench->resButtons[0]->interactable);
        // No frame has been stepped since CraftItem, so the reward must have been made within that
        // call.
        EXPECT_TRUE(level.scene.find("CraftedWeapon"));
    }
}

}  // namespace
