// A hero's save record and the round's counters under hostile values: a record edited by hand
// loads what fits and replaces only what does not; sums at the int limits stop there.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/inventory/InventorySlot.h"
#include "game/level/SaveSystemUnits.h"
#include "tests/game/support/LevelFixture.h"

namespace {

using wgtest::LevelFixture;

class SaveRecordRange : public ::testing::Test {
protected:
    // Emptying both the stored values and the log keeps one test's records and messages out of the
    // next.
    void SetUp() override {
        wg::Log::setEcho(false);
        wg::Prefs::reset();
        wg::Log::clear();
    }
    void TearDown() override { wg::Prefs::reset(); }
};

TEST_F(SaveRecordRange, EachFieldOutOfRangeIsReplacedWithALogLineAndTheRestKept) {
    struct Case {
        const char* what;
        // A null text stands for the long array, which is built below.
        const char* text;  // one bad field next to a good "res"
        const char* logged;
        std::function<void(const SaveSystemUnits&)> check;
    };
    const Case cases[] = {
        {"a negative count", R"({"ammoCount":[5,-1,7],"res":[1,2,3]})", "ammoCount[1] is -1",
         [](const SaveSystemUnits& r) {
             // Only the bad entry becomes 0; its neighbours keep their values and places.
             EXPECT_EQ(r.ammoCount, (std::vector<int>{5, 0, 7}));
         }},
        {"a count past an int", R"({"ammoCount":[5,5000000000],"res":[1,2,3]})", "ammoCount[1] is 5000000000",
         [](const SaveSystemUnits& r) {
             // 5000000000 is above the int limit of 2147483647 and becomes 0, not the limit.
             EXPECT_EQ(r.ammoCount, (std::vector<int>{5, 0}));
         }},
        {"a count that would wrap to -1", R"({"ammoCount":[18446744073709551615],"res":[1,2,3]})", "ammoCount[0]",
         [](const SaveSystemUnits& r) { EXPECT_EQ(r.ammoCount, (std::vector<int>{0})); }},
        {"a fractional count", R"({"ammoCount":[1,2.5,3],"res":[1,2,3]})", "ammoCount[1] is 2.5",
         [](const SaveSystemUnits& r) {
             // 2.5 is neither rounded nor cut to 2.
             EXPECT_EQ(r.ammoCount, (std::vector<int>{1, 0, 3}));
         }},
        {"an item kind past 6", R"({"typeOfWeaponUse":[1,99,0,0,0],"res":[1,2,3]})", "typeOfWeaponUse[1] is 99",
         [](const SaveSystemUnits& r) {
             EXPECT_EQ(r.typeOfWeaponUse, (std::vector<int>{1, 0, 0, 0, 0}));
         }},
        {"a quality past 4", R"({"typeOfQualityStaff":[-2147483648,4],"res":[1,2,3]})", "typeOfQualityStaff[0]",
         [](const SaveSystemUnits& r) {
             // 4 is the last valid quality and stays, which pins the upper bound.
             EXPECT_EQ(r.typeOfQualityStaff, (std::vector<int>{0, 4}));
         }},
        {"a pet past 5", R"({"selectedPet":6,"res":[1,2,3]})", "selectedPet is 6",
         [](const SaveSystemUnits& r) { EXPECT_EQ(r.selectedPet, 0); }},
        {"armour past a float", R"({"armorPlayer":1e39,"res":[1,2,3]})", "armorPlayer is 1e+39",
         [](const SaveSystemUnits& r) { EXPECT_EQ(r.armorPlayer, 0); }},
        {"negative armour", R"({"armorPlayer":-5,"res":[1,2,3]})", "armorPlayer is -5",
         [](const SaveSystemUnits& r) { EXPECT_EQ(r.armorPlayer, 0); }},
        {"null armour", R"({"armorPlayer":null,"res":[1,2,3]})", "armorPlayer is null",
         [](const SaveSystemUnits& r) { EXPECT_EQ(r.armorPlayer, 0); }},
        {"numbers for flags", R"({"notEmpty":[1,0,true],"res":[1,2,3]})", "notEmpty[0] is 1",
         [](const SaveSystemUnits& r) {
             // A number is not taken as a flag, so 1 becomes false and only a real true counts.
             EXPECT_EQ(r.notEmpty, (std::vector<bool>{false, false, true}));
         }},
        {"a field of the wrong type", R"({"ammoCount":"lots","res":[1,2,3]})", "field \"ammoCount\" is string",
         [](const SaveSystemUnits& r) { EXPECT_EQ(r.ammoCount, SaveSystemUnits{}.ammoCount); }},
        {"an endless array", nullptr, "field \"buyedPet\" is an array of 100000 entries (at most 64)",
         [](const SaveSystemUnits& r) { EXPECT_EQ(r.buyedPet, SaveSystemUnits{}.buyedPet); }},
    };
    // 100000 entries against a limit of 64. The whole field falls back to its default instead of
    // keeping the first 64.
    std::string endless = R"({"res":[1,2,3],"buyedPet":[)";
    for (int i = 0; i < 100000; ++i) endless += i ? ",true" : "true";
    endless += "]}";
    for (const auto& c : cases) {
        wg::Log::clear();
        std::string error;
        // The third argument is the name that starts each log line, so a message tells which
        // record it is about.
        const auto record = SaveSystemUnits::fromJson(c.text ? c.text : endless, &error, "InvSaveNoob");
        // One bad field must not make the whole record unreadable.
        ASSERT_TRUE(record) << c.what << ": " << error;
        EXPECT_EQ(record->res, (std::vector<int>{1, 2, 3})) << c.what;  // the rest is kept
        c.check(*record);
        EXPECT_TRUE(wg::Log::contains(std::string("InvSaveNoob: ") + c.logged)) << c.what;
    }
}

// JSON has no NaN or infinity. Either has to be replaced by a finite number when writing, or the
// field could not be read back as a number.
TEST_F(SaveRecordRange, WhatIsWrittenIsAlwaysANumberAndReadsBack) {
    SaveSystemUnits record;
    record.armorPlayer = NAN;
    EXPECT_EQ(record.toJson().find("null"), std::string::npos) << record.toJson();
    record.armorPlayer = INFINITY;
    const auto back = SaveSystemUnits::fromJson(record.toJson());
    ASSERT_TRUE(back);
    EXPECT_TRUE(std::isfinite(back->armorPlayer));
}

// A level whose slots the hub loads into.
std::function<void(LevelFixture&)> withSlots() {
    // Slot numbers start at 1 while the list starts at 0: InvSlot[0] holds slotNumber 1.
    return [](LevelFixture& l) {
        for (int i = 0; i < 5; ++i) {
            auto* slot = l.deferred<InventorySlot>(l.scene.createObject("Slot" + std::to_string(i)));
            slot->slotNumber = i + 1;
            l.gc->InvSlot.push_back(slot);
        }
    };
}

TEST_F(SaveRecordRange, AnUnreadableRecordIsKeptUnderABackupKeyBeforeTheNextSaveReplacesIt) {
    // The first text is cut off in the middle of an array. The second is valid JSON, but an array
    // where a record has to be an object.
    const std::string first = "{\"ammoCount\": [1, 2", second = "[1, 2, 3]";
    for (const std::string& text : {first, second, first}) {
        // Stored before the level is built, because the level reads the record as it starts.
        // InvSave then overwrites the key, so the backup must exist by then.
        wg::Prefs::setString("InvSaveNoob", text);
        LevelFixture level(withSlots());
        level.frames(1);
        level.gc->InvSave();
    }
    EXPECT_EQ(wg::Prefs::getString("InvSaveNoob.unreadable"), first);
    EXPECT_EQ(wg::Prefs::getString("InvSaveNoob.unreadable-2"), second);          // an earlier backup is not replaced
    EXPECT_FALSE(wg::Prefs::hasKey("InvSaveNoob.unreadable-3"));                  // the same text is kept once
    EXPECT_TRUE(SaveSystemUnits::fromJson(wg::Prefs::getString("InvSaveNoob")));  // the slot works again
}

TEST_F(SaveRecordRange, AHostileRecordLoadsOnlyWhatTheLevelCanUse) {
    // Slot 0 has a valid kind 4 with a bad quality 99, so it stays filled with quality 0. Slot 1
    // is flagged as filled, but its kind falls back to 0, so it ends up empty. As above, the
    // record has to be stored before the level starts.
    wg::Prefs::setString("InvSaveNoob",
                         R"({"ammoCount":[2147483647,-5,1,1,1,1],"typeOfWeaponUse":[4,-2147483648,0,0,0],)"
                         R"("typeOfQualityStaff":[99,0,0,0,0],"notEmpty":[true,true,false,false,false],)"
                         R"("selectedPet":-2147483648,"armorPlayer":1e39})");
    LevelFixture level(withSlots());
    level.frames(1);
    EXPECT_EQ(level.gc->ammoCount[0], INT_MAX);
    EXPECT_EQ(level.gc->ammoCount[1], 0);
    EXPECT_TRUE(level.gc->InvSlot[0]->notEmpty);
    EXPECT_EQ(level.gc->InvSlot[0]->typeOfQualityStaff, 0);
    EXPECT_FALSE(level.gc->InvSlot[1]->notEmpty);
    EXPECT_EQ(level.gc->selectedPet, 0);
    // Taking more ammunition of a full counter keeps it full instead of wrapping negative.
    level.gc->AddAmmoWhenGetWeapon(1);
    EXPECT_EQ(level.gc->ammoCount[0], INT_MAX);
}

TEST_F(SaveRecordRange, CoinsPortalLifeMoneyAndExperienceStopAtTheLimits) {
    LevelFixture level;
    level.frames(1);
    GameController& gc = *level.gc;
    // Only 5 below the limit, so adding 100 in plain int arithmetic would overflow, which is
    // undefined behaviour in C++.
    gc.coinScoreForTraps = INT_MAX - 5;
    gc.PlusMinusCoins(100);
    EXPECT_EQ(gc.coinScoreForTraps, INT_MAX);
    gc.coinScoreForTraps = INT_MIN + 5;
    gc.PlusMinusCoins(-100);
    EXPECT_EQ(gc.coinScoreForTraps, INT_MIN);
    gc.PlusMinusCoins(INT_MAX);  // from the bottom, a sum that fits is exact
    EXPECT_EQ(gc.coinScoreForTraps, -1);

    // 1073741824 is the smallest total whose double, 2147483648, no longer fits an int.
    gc.coinScoreForTraps = INT_MAX / 2 + 1;
    gc.X2RewardGasRew();
    EXPECT_EQ(gc.coinScoreForTraps, INT_MAX);
    level.frames(400);  // the coin count runs to the saturated target without a float-to-int overflow

    // One above the lowest int, so a damage of 10 would pass the limit.
    gc.portalLifeCount = INT_MIN + 1;
    gc.PortalLifeCountMinus(10);
    EXPECT_EQ(gc.portalLifeCount, INT_MIN);
    gc.PortalLifeCountMinus(INT_MIN);  // a negative damage from the console heals, without wrapping
    // INT_MIN - INT_MIN is exactly 0. Negating the damage first would fail, as +2147483648 does
    // not fit an int.
    EXPECT_EQ(gc.portalLifeCount, 0);

    wg::Prefs::setInt("MoneyNoob", INT_MAX - 1);
    // InvSave adds the round's coins to the stored money: INT_MAX - 1 + 500 has to stop at
    // INT_MAX.
    gc.coinScoreForTraps = 500;
    gc.InvSave();
    EXPECT_EQ(wg::Prefs::getInt("MoneyNoob"), INT_MAX);

    level.pm->currentExpLvl = FLT_MAX;
    // The plain float sum would be infinity.
    level.pm->PlusExp(FLT_MAX);
    EXPECT_EQ(level.pm->currentExpLvl, FLT_MAX);
    // A sum with NaN is NaN and would stay so from then on, so such a gain must leave the value
    // unchanged.
    level.pm->PlusExp(NAN);
    EXPECT_EQ(level.pm->currentExpLvl, FLT_MAX);
}

}  // namespace
