// The shipped levels played through the console. On level 1 the hero mines stone with the pickaxe, opens the
// workbench on the HUD, fills its nine slots by clicking the resource buttons (stone first: the order
// does not matter), crafts a bow, takes the pick-up that drops above it with the hand button and
// fires it.
#include "engine/platform/InputCommands.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/inventory/InventorySlot.h"
#include "game/inventory/WorkBanch.h"
#include "game/level/GameController.h"
#include "game/player/PickUpChest.h"
#include "game/player/PlayerMotor.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

using nlohmann::json;

const char* const kBench = "HUD/Workbench";

class WorkbenchScenario : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        InputCommands::install(run.console(), run.scene(), {});
        run.ok({{"cmd", "load"}, {"scene", GetParam()}});
        run.ok({{"cmd", "step"}, {"frames", 2}});
        gc = run.scene().findWithTag("GameController")->getComponent<GameController>();
        pm = run.scene().findWithTag("Player")->getComponent<PlayerMotor>();
        GameObject* bench = run.scene().find(kBench);
        ASSERT_TRUE(bench) << GetParam() << " has no workbench";
        wb = bench->getComponent<WorkBanch>();
        ASSERT_TRUE(wb);
    }

    void setRes(int wood, int stone, int crystal) {
        run.ok({{"cmd", "set"},
                {"object", "GameController"},
                {"component", "GameController"},
                {"field", "res"},
                {"value", {wood, stone, crystal}}});
    }
    // Places a mix (in the order wood, stone, crystal), crafts and waits for the panel.
    void craft(int wood, int stone, int crystal) {
        pressResource(1, wood);
        pressResource(2, stone);
        pressResource(3, crystal);
        ASSERT_TRUE(click(std::string(kBench) + "/Panel/Controls/Craft"));
        step(1.5);
    }
    bool click(const std::string& path) { return run.ok({{"cmd", "click"}, {"object", path}})["clicked"].get<bool>(); }
    void step(double seconds) { run.ok({{"cmd", "step"}, {"seconds", seconds}}); }
    void moveHero(const Vec3& to) {
        run.ok({{"cmd", "set"},
                {"object", "tag:Player"},
                {"component", "Transform"},
                {"field", "position"},
                {"value", {to.x, to.y, to.z}}});
    }
    // Swings the pickaxe at the stone node from just south of it, facing it.
    void mineStone(int swings) {
        const Vec3 node = run.scene().find("Level/Pickups/StoneNode1")->transform().position();
        moveHero({node.x, 0, node.z - 1.6f});
        run.ok({{"cmd", "set"},
                {"object", "tag:Player"},
                {"component", "Transform"},
                {"field", "rotation"},
                {"value", {0, 0, 0}}});
        step(0.1);
        for (int i = 0; i < swings; ++i) {
            ASSERT_TRUE(click("HUD/ActionButton"));
            step(1.2);
        }
    }
    void pressResource(int n, int times) {
        const char* names[] = {"Wood", "Stone", "Crystal"};
        for (int i = 0; i < times; ++i)
            ASSERT_TRUE(click(std::string(kBench) + "/Panel/Controls/" + names[n - 1])) << n;
    }
    std::string resText(int k) const { return gc->resText[static_cast<std::size_t>(k)]->text; }

    ConsoleHarness run;
    GameController* gc = nullptr;
    PlayerMotor* pm = nullptr;
    WorkBanch* wb = nullptr;
};

using Level1Workbench = WorkbenchScenario;

TEST_P(Level1Workbench, MineFillCraftTakeAndFireABow) {
    mineStone(2);
    EXPECT_EQ(gc->res, (std::vector<int>{0, 2, 0}));
    // Level 1 has no wood node: the rest comes from the console, as a tester would give it.
    setRes(10, 2, 0);

    GameObject* panel = run.scene().find(std::string(kBench) + "/Panel");
    ASSERT_FALSE(panel->activeSelf());
    ASSERT_TRUE(click(std::string(kBench) + "/Toggle"));
    ASSERT_TRUE(panel->activeSelf());
    pressResource(2, 1);
    pressResource(1, 7);
    EXPECT_FALSE(wb->craftBtn->interactable) << "eight of nine";
    EXPECT_FALSE(click(std::string(kBench) + "/Panel/Controls/Craft"));
    pressResource(1, 1);
    EXPECT_EQ(wb->resToConsistence[0]->text, "8");
    EXPECT_EQ(wb->resToConsistence[1]->text, "1");
    EXPECT_EQ(wb->slotWB[0]->sprite.get(), wb->slotSprites[2].get());
    ASSERT_TRUE(click(std::string(kBench) + "/Panel/Controls/Craft"));
    EXPECT_EQ(gc->res, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(resText(0), "2");
    EXPECT_EQ(resText(1), "1");
    EXPECT_FALSE(click(std::string(kBench) + "/Panel/Controls/Wood")) << "locked while the panel plays";

    const Vec3 heroAt = pm->transform().position();
    step(1.5);
    EXPECT_FALSE(wb->craftingNow);
    EXPECT_EQ(wb->craftedItemImg->sprite.get(), wb->craftedImgSprites[1].get());
    GameObject* drop = nullptr;
    for (PickUpChest* c : run.scene().findObjectsOfType<PickUpChest>())
        if (c->craftReward == 1) drop = c->gameObject();
    ASSERT_TRUE(drop) << "no crafted pick-up";
    EXPECT_NEAR(drop->transform().position().y, heroAt.y + 1.5f, 0.01f);
    EXPECT_NEAR(
        glm::distance(Vec2(drop->transform().position().x, drop->transform().position().z), Vec2(heroAt.x, heroAt.z)),
        0, 0.01f);

    ASSERT_TRUE(click(std::string(kBench) + "/Toggle"));
    EXPECT_FALSE(panel->activeSelf());
    step(0.5);
    ASSERT_EQ(pm->chestGo.get(), drop) << "the bow is in reach of the hand button";
    EXPECT_EQ(gc->HandTimerText->text, "Bow");
    ASSERT_TRUE(click("HUD/HandButton"));
    step(1.0);
    EXPECT_EQ(gc->InvSlot[0]->typeOfWeaponUse, 1);
    EXPECT_EQ(gc->ammoCount[0], 15);

    ASSERT_TRUE(click("HUD/InventorySlots/Slot1"));
    EXPECT_EQ(pm->_typeAttack, 1);
    ASSERT_TRUE(click("HUD/ActionButton"));
    step(1.0);
    EXPECT_EQ(gc->ammoCount[0], 14) << "one arrow shot";
    EXPECT_EQ(gc->actionBtnAmmoText->text, "14");
}

INSTANTIATE_TEST_SUITE_P(Shipped, Level1Workbench, ::testing::Values("Level1"));

// Every level with a bench: a mix the purse cannot pay ends on the error clip and costs nothing, and
// the heal kit and armour cup it makes are pick-ups the hand button puts into slots.
TEST_P(WorkbenchScenario, ErrorCostsNothingAndTheKitAndCupAreTakenIntoSlots) {
    setRes(3, 3, 2);
    ASSERT_TRUE(click(std::string(kBench) + "/Toggle"));
    craft(3, 3, 3);
    EXPECT_FALSE(wb->craftingNow);
    EXPECT_EQ(gc->res, (std::vector<int>{3, 3, 2}));

    setRes(9, 9, 9);
    const std::vector<std::pair<std::vector<int>, int>> results = {{{2, 5, 2}, 5}, {{1, 1, 7}, 6}};
    for (const auto& [mix, kind] : results) {
        craft(mix[0], mix[1], mix[2]);
        ASSERT_FALSE(wb->craftingNow) << kind;
        step(0.5);
        ASSERT_TRUE(pm->chestGo) << "nothing in reach after recipe " << kind;
        EXPECT_EQ(pm->chestGo->getComponent<PickUpChest>()->typereward, kind);
        ASSERT_TRUE(click("HUD/HandButton")) << kind;
        step(1.0);
    }
    EXPECT_EQ(gc->res, (std::vector<int>{6, 3, 0}));
    EXPECT_EQ(gc->InvSlot[0]->typeOfWeaponUse, 5);
    EXPECT_EQ(gc->InvSlot[1]->typeOfWeaponUse, 6);
}

INSTANTIATE_TEST_SUITE_P(Shipped, WorkbenchScenario, ::testing::Values("Level1", "Level2"));

}  // namespace
}  // namespace wg::test
