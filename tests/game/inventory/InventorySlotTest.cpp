#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/inventory/InventorySlot.h"
#include "game/level/SaveSystemUnits.h"
#include "tests/game/support/LevelFixture.h"

namespace {

using wgtest::LevelFixture;

// Slot records that no writer of the game makes, only a hand edit or a damaged file.
class DamagedItems : public ::testing::Test {
protected:
    void SetUp() override {
        wg::Prefs::reset();
        wg::Log::clear();
    }
    void TearDown() override { wg::Prefs::reset(); }

    // Five clickable slots on the hub, built before the level wakes.
    static void addSlots(LevelFixture& l) {
        for (int i = 0; i < 5; ++i) {
            wg::GameObject* o = l.scene.createObject("Slot" + std::to_string(i + 1));
            l.deferred<wg::Button>(o);
            auto* slot = l.deferred<InventorySlot>(o);
            slot->slotNumber = i + 1;
            l.gc->InvSlot.push_back(slot);
        }
    }
    // Some log line names `value` together with one of `subjects`.
    static bool logged(const std::string& value, std::initializer_list<const char*> subjects) {
        for (const std::string& line : wg::Log::all())
            for (const char* subject : subjects)
                if (line.find(subject) != std::string::npos && line.find(value) != std::string::npos) return true;
        return false;
    }
    static std::vector<int> kinds(const GameController& gc) {
        std::vector<int> out;
        for (auto& slot : gc.InvSlot) out.push_back(slot->notEmpty ? slot->typeOfWeaponUse : 0);
        return out;
    }
};

TEST_F(DamagedItems, ASaveWithKindNineAndQualityTwelveLoadsIntoUsableSlots) {
    SaveSystemUnits record;
    record.ammoCount = {15, 0, 8, 0, 0, 0};
    record.res = {4, 5, 6};
    record.armorPlayer = 20;
    record.typeOfWeaponUse = {9, 3, 0, 1, -2};
    record.typeOfQualityStaff = {12, 12, 0, -5, 1};
    record.notEmpty = {true, true, true, true, true};
    wg::Prefs::setString("InvSaveNoob", record.toJson());

    LevelFixture level(addSlots);
    level.frames(1);
    GameController& gc = *level.gc;
    EXPECT_EQ(kinds(gc), (std::vector<int>{0, 3, 0, 1, 0})) << "no kind outside 1..6 holds a slot";
    // The record reader or the slot brings a quality into 0..4 (whichever sees it first); either way
    // the bad value is named in the log.
    for (int i : {1, 3}) {
        EXPECT_GE(gc.InvSlot[static_cast<std::size_t>(i)]->typeOfQualityStaff, 0) << i;
        EXPECT_LE(gc.InvSlot[static_cast<std::size_t>(i)]->typeOfQualityStaff, 4) << i;
    }
    EXPECT_TRUE(logged("9", {"item kind", "typeOfWeaponUse"}));
    EXPECT_TRUE(logged("12", {"item quality", "typeOfQualityStaff"}));
    // The rest of the record came in.
    EXPECT_EQ(gc.res, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(gc.ammoCount[2], 8);
    EXPECT_EQ(level.pm->armorPlayer, 20);

    // The shotgun fires with a bonus of at most four steps, not twelve; the freed slot takes a pick-up.
    ASSERT_TRUE(gc.InvSlot[1]->btnOfThisSlot->click());
    EXPECT_EQ(level.pm->_typeAttack, 3);
    EXPECT_EQ(gc.typeOfWeaponLegendary, gc.InvSlot[1]->typeOfQualityStaff);
    gc.InstantiateInvSlot(2, 2);
    EXPECT_EQ(kinds(gc), (std::vector<int>{2, 3, 0, 1, 0}));

    // Saving heals the record.
    gc.InvSave();
    const auto saved = nlohmann::json::parse(wg::Prefs::getString("InvSaveNoob"));
    EXPECT_EQ(saved["typeOfWeaponUse"], nlohmann::json({2, 3, 0, 1, 0}));
    EXPECT_EQ(saved["typeOfQualityStaff"][1], gc.InvSlot[1]->typeOfQualityStaff);
    EXPECT_EQ(saved["typeOfQualityStaff"][2], 0) << "an emptied slot saves nothing";
    EXPECT_EQ(saved["notEmpty"], nlohmann::json({true, true, false, true, false}));
}

TEST_F(DamagedItems, APickUpOrCallWithNoItemKindStoresNothing) {
    LevelFixture level(addSlots);
    level.frames(1);
    GameController& gc = *level.gc;
    for (int kind : {0, 7, 9, -1}) {
        gc.InstantiateInvSlot(1, kind);
        EXPECT_EQ(kinds(gc), std::vector<int>(5, 0)) << kind;
    }
    gc.InstantiateInvSlot(30, 5);  // a heal kit of an impossible quality still goes in, clamped
    EXPECT_EQ(kinds(gc), (std::vector<int>{5, 0, 0, 0, 0}));
    EXPECT_EQ(gc.InvSlot[0]->typeOfQualityStaff, 4);

    gc.InvSlot[1]->SetInventorySlot(-3, 4);  // straight onto a slot, as the shop or the console may
    EXPECT_EQ(gc.InvSlot[1]->typeOfQualityStaff, 0);
    EXPECT_TRUE(wg::Log::contains("item quality -3"));

    // Refilling a held slot with no item kind empties it rather than keeping a stale click.
    gc.InvSlot[0]->SetInventorySlot(0, 12);
    EXPECT_FALSE(gc.InvSlot[0]->notEmpty);
    EXPECT_EQ(gc.InvSlot[0]->typeOfWeaponUse, 0);
    EXPECT_EQ(gc.InvSlot[0]->btnOfThisSlot->listenerCount(), 0);
}

}  // namespace
