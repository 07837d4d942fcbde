/*
 * Checks how a hero's inventory, armour, coins, level and progress travel through the preference
 * store. A test seeds the keys, builds a level whose callback fills the scene before the hub and
 * the hero wake, and steps a frame so that the stored values replace the scene's. It then calls
 * InvSave and reads the keys back, or starts a second level from them. The stored ChoiceHero
 * number decides which set of keys is used, so it has to be set before the level is built.
 * Preferences and log are shared by the whole process, and the tests assert on both.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/inventory/InventorySlot.h"
#include "game/level/SaveSystemUnits.h"
#include "tests/game/support/LevelFixture.h"

namespace {

using wgtest::LevelFixture;

// Every test starts and ends with an empty store: the store is process-wide.
class SaveSlot : public ::testing::Test {
protected:
    void SetUp() override {
        wg::Prefs::reset();
        // Tests look for messages with Log::contains, so a line left by an earlier test could
        // satisfy a check here.
        wg::Log::clear();
    }
    void TearDown() override { wg::Prefs::reset(); }
};

// A level with the hub's five inventory slots, built before the hub and the hero wake.
std::function<void(LevelFixture&)> withSlots(std::function<void(LevelFixture&)> more = {}) {
    // The callback is captured by value, so the returned function stays usable after withSlots has
    // returned and its argument is gone.
    return [more](LevelFixture& l) {
        for (int i = 0; i < 5; ++i) {
            auto* slot = l.deferred<InventorySlot>(l.scene.createObject("Slot" + std::to_string(i)));
            // Slot numbers count from one while InvSlot counts from zero: InvSlot[0] has number 1
            // and InvSlot[4] has number 5.
            slot->slotNumber = i + 1;
            l.gc->InvSlot.push_back(slot);
        }
        // Runs last, so the extra setup can already reach the five slots. The default argument is
        // an empty std::function, which would throw if it were called, hence the test first.
        if (more) more(l);
    };
}

TEST_F(SaveSlot, NewRecordIsCompactJsonInFieldOrder) {
    // The whole text is compared, so a reordered key, an added space or an armour value written as
    // 0 instead of 0.0 fails the test.
    EXPECT_EQ(SaveSystemUnits{}.toJson(),
              R"({"ammoCount":[0,0,0,0,0,0],"res":[0,0,0],"typeOfWeaponUse":[0,0,0,0,0],)"
              R"("typeOfQualityStaff":[0,0,0,0,0],"notEmpty":[false,false,false,false,false],)"
              R"("armorPlayer":0.0,"selectedPet":0,"buyedPet":[false,false,false,false,false]})");
    // Arrays take the lengths the text has.
    auto parsed = SaveSystemUnits::fromJson(R"({"ammoCount":[1,2],"armorPlayer":7.5,"buyedPet":[true]})");
    // Stops the test here if parsing fails, because the lines below dereference the result.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ammoCount, (std::vector<int>{1, 2}));
    EXPECT_EQ(parsed->buyedPet, (std::vector<bool>{true}));
    EXPECT_EQ(parsed->armorPlayer, 7.5f);
    EXPECT_EQ(parsed->res, (std::vector<int>{0, 0, 0}));  // missing key: the new record's value
}

TEST_F(SaveSlot, NextLevelSaveThenTheNextLevelLoadsExactlyWhatWasSaved) {
    wg::Prefs::setInt("ChoiceHero", 1);
    // A starting balance other than zero shows whether saving adds to the money or overwrites it.
    wg::Prefs::setInt("MoneyPro", 20);
    {
        // The inner block destroys this level before the next one is built, so the second level
        // can get the values only through the preferences.
        LevelFixture level(withSlots());
        level.frames(1);
        level.scene.buildIndex = 4;
        GameController& gc = *level.gc;
        gc.ammoCount = {1, 2, 3, 4, 5, 6};
        gc.res = {7, 8, 9};
        // The first argument ends up as the staff quality and the second as the weapon type: (2,
        // 4) is saved as typeOfQualityStaff 2 and typeOfWeaponUse 4.
        gc.InvSlot[0]->SetInventorySlot(2, 4);
        gc.InvSlot[0]->notEmpty = true;
        gc.InvSlot[3]->SetInventorySlot(4, 1);
        gc.InvSlot[3]->notEmpty = true;
        gc.InvSlot[2]->typeOfWeaponUse = 3;  // left over from an item used up: the slot is empty
        gc.buyedPet = {true, false, true, false, false};
        gc.selectedPet = 3;
        gc.coinScoreForTraps = 130;
        level.pm->playerLvl = 6;
        level.pm->armorPlayer = 42.5f;
        gc.InvSave();
    }
    // 20 already stored plus 130 collected gives 150.
    EXPECT_EQ(wg::Prefs::getInt("MoneyPro"), 150);
    // Progress names the level after the one being left: build index 4 is saved as 5.
    EXPECT_EQ(wg::Prefs::getInt("ProLvlProgress"), 5);
    EXPECT_EQ(wg::Prefs::getFloat("ProLvl"), 6);
    // The record is parsed rather than compared as text, so each array can be checked by itself.
    const auto saved = nlohmann::json::parse(wg::Prefs::getString("InvSavePro"));
    EXPECT_EQ(saved["notEmpty"], nlohmann::json({true, false, false, true, false}));
    // Slot index 2 still holds weapon type 3 but is not marked as occupied, so the record has 0
    // there. Without that rule a used-up item would come back in the next level.
    EXPECT_EQ(saved["typeOfWeaponUse"], nlohmann::json({4, 0, 0, 1, 0}));
    EXPECT_EQ(saved["typeOfQualityStaff"], nlohmann::json({2, 0, 0, 4, 0}));

    // The scene starts with 100 of each resource, so the 7, 8, 9 expected below can only come from
    // the saved record.
    LevelFixture next(withSlots([](LevelFixture& l) { l.gc->res = {100, 100, 100}; }));
    next.frames(1);
    EXPECT_TRUE(wg::Log::contains("LoadPro"));
    EXPECT_EQ(next.pm->playerLvl, 6);
    EXPECT_EQ(next.pm->armorPlayer, 42.5f);
    EXPECT_EQ(next.gc->ammoCount, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(next.gc->res, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(next.gc->buyedPet, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(next.gc->selectedPet, 3);
    // Matches the saved notEmpty array: only slot indexes 0 and 3 were marked as occupied.
    const bool occupied[5] = {true, false, false, true, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(next.gc->InvSlot[i]->notEmpty, occupied[i]) << i;
    EXPECT_EQ(next.gc->InvSlot[0]->typeOfWeaponUse, 4);
    EXPECT_EQ(next.gc->InvSlot[0]->typeOfQualityStaff, 2);
    EXPECT_EQ(next.gc->InvSlot[3]->typeOfWeaponUse, 1);
    EXPECT_EQ(next.gc->InvSlot[3]->typeOfQualityStaff, 4);
}

TEST_F(SaveSlot, DoubledCoinsAreWhatTheMoneyGains) {
    // No ChoiceHero is stored, so hero 0 is used and the sum lands under MoneyNoob. That key
    // starts out absent, which makes the result 0 + 130 * 2 = 260.
    LevelFixture level(withSlots());
    level.frames(1);
    level.gc->coinScoreForTraps = 130;
    level.gc->X2RewardGasRew();
    level.gc->InvSave();
    EXPECT_EQ(wg::Prefs::getInt("MoneyNoob"), 260);
}

TEST_F(SaveSlot, BrokenRecordKeepsTheScenesValuesAndSaysWhichKey) {
    // Records that parse keep what fits and replace only the bad fields (SaveRecordRangeTest).
    const char* broken[] = {"{not json", "[1, 2, 3]"};
    // The first text is not JSON at all. The second one is valid JSON but an array where the
    // record has to be an object, so a parser that checks syntax alone would let it through.
    for (const char* text : broken) {
        wg::Prefs::setInt("ChoiceHero", 0);
        wg::Prefs::setFloat("NoobLvl", 3);
        wg::Prefs::setString("InvSaveNoob", text);
        // These scene values differ from a new record's zeros, so the checks can tell a record
        // that was left unread from one replaced by defaults.
        LevelFixture level(withSlots([](LevelFixture& l) {
            l.gc->ammoCount = {5, 0, 0, 0, 0, 0};
            l.gc->selectedPet = 2;
            l.pm->armorPlayer = 30;
        }));
        level.frames(2);
        EXPECT_TRUE(wg::Log::contains("InvSaveNoob")) << text;
        EXPECT_EQ(level.gc->ammoCount[0], 5) << text;
        EXPECT_EQ(level.gc->selectedPet, 2) << text;
        EXPECT_EQ(level.pm->armorPlayer, 30) << text;
        EXPECT_EQ(level.pm->playerLvl, 3) << text;  // the level key is a key of its own
        EXPECT_EQ(level.pm->petSheepReduceDamage, -5) << text;  // the level went on starting
        EXPECT_EQ(wg::Prefs::getString("InvSaveNoob"), text);   // nothing is lost
        // The second text has to produce its own message; the one logged for the first would
        // otherwise satisfy the check.
        wg::Log::clear();
    }
}

TEST_F(SaveSlot, EmptyRecordAndMissingLevelKey) {
    // Nothing is stored at all here. An absent record has to leave the scene's 5 ammo and 30
    // armour alone instead of loading a new record's zeros over them.
    LevelFixture level(withSlots([](LevelFixture& l) {
        l.gc->ammoCount = {5, 0, 0, 0, 0, 0};
        l.pm->armorPlayer = 30;
    }));
    level.frames(1);
    EXPECT_EQ(level.pm->playerLvl, 1);  // no stored level: a hero is still at least level 1
    EXPECT_EQ(level.gc->ammoCount[0], 5);
    EXPECT_EQ(level.pm->armorPlayer, 30);
}

TEST_F(SaveSlot, RestartWipesItemsAndPetsButNotMoneyOrProgress) {
    wg::Prefs::setInt("ChoiceHero", 4);
    SaveSystemUnits owned;
    owned.buyedPet = {true, true, false, false, true};
    owned.selectedPet = 5;
    // An occupied slot, ammo, pets and a selected pet are all stored, so each part of the wipe has
    // something to remove.
    owned.notEmpty[0] = true;
    owned.typeOfWeaponUse[0] = 2;
    owned.ammoCount[1] = 40;
    wg::Prefs::setString("InvSaveHerobrine", owned.toJson());
    wg::Prefs::setFloat("HerobrineLvl", 9);
    wg::Prefs::setInt("MoneyHerobrine", 500);
    wg::Prefs::setInt("HerobrineLvlProgress", 1);

    // The restart flag has to be set in the callback, before the hub wakes. The checks that follow
    // run before any frame has been stepped, so the wipe must already have happened while the
    // level was being built.
    LevelFixture level(withSlots([](LevelFixture& l) { l.gc->restart = true; }));
    EXPECT_TRUE(wg::Log::contains("Reset"));
    EXPECT_EQ(wg::Prefs::getFloat("HerobrineLvl"), 1);
    EXPECT_EQ(wg::Prefs::getString("InvSaveHerobrine"), SaveSystemUnits{}.toJson());
    EXPECT_EQ(wg::Prefs::getInt("MoneyHerobrine"), 500);
    EXPECT_EQ(wg::Prefs::getInt("HerobrineLvlProgress"), 1);
    // The first frame loads from the store that was just wiped, so level 1 and the empty inventory
    // must now show in the live objects as well.
    level.frames(1);
    EXPECT_EQ(level.pm->playerLvl, 1);
    EXPECT_EQ(level.gc->buyedPet, std::vector<bool>(5, false));
    EXPECT_EQ(level.gc->selectedPet, 0);
    EXPECT_EQ(level.gc->ammoCount[1], 0);
    EXPECT_FALSE(level.gc->InvSlot[0]->notEmpty);
}

TEST_F(SaveSlot, EachHeroHasItsOwnKeysAndAnUnknownHeroTouchesNone) {
    struct Case {
        int hero;
        const char *level, *money, *progress, *inventory;
    };
    // The keys can't be built from one prefix per hero: hero 3 uses PoliceGirl for level and
    // progress but Police for money and inventory, and hero 5 uses EnderGirl and Ender in the same
    // way.
    const Case cases[] = {
        {0, "NoobLvl", "MoneyNoob", "NoobLvlProgress", "InvSaveNoob"},
        {1, "ProLvl", "MoneyPro", "ProLvlProgress", "InvSavePro"},
        {2, "SadakoLvl", "MoneySadako", "SadakoLvlProgress", "InvSaveSadako"},
        {3, "PoliceGirlLvl", "MoneyPolice", "PoliceGirlLvlProgress", "InvSavePolice"},
        {4, "HerobrineLvl", "MoneyHerobrine", "HerobrineLvlProgress", "InvSaveHerobrine"},
        {5, "EnderGirlLvl", "MoneyEnder", "EnderGirlLvlProgress", "InvSaveEnder"},
    };
    for (const Case& c : cases) {
        // Each hero starts from an empty store, so a key written for the previous hero can't hide
        // a wrong one.
        wg::Prefs::reset();
        wg::Prefs::setInt("ChoiceHero", c.hero);
        LevelFixture level(withSlots());
        level.frames(1);
        level.gc->InvSave();
        auto keys = wg::Prefs::keys();
        // Both lists are sorted, so the comparison depends on which keys exist and not on the
        // order the store returns them in.
        std::sort(keys.begin(), keys.end());
        std::vector<std::string> expected = {"ChoiceHero", c.level, c.money, c.progress, c.inventory};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected) << c.hero;
    }
    // These are the nearest numbers on either side of the valid range 0 to 5.
    for (int hero : {-1, 6}) {
        wg::Prefs::reset();
        wg::Prefs::setInt("ChoiceHero", hero);
        // Restart is switched on so that the wiping path is covered too: neither it nor InvSave
        // may write a key for an unknown hero.
        LevelFixture level(withSlots([](LevelFixture& l) { l.gc->restart = true; }));
        level.frames(1);
        level.gc->InvSave();
        EXPECT_EQ(wg::Prefs::keys(), std::vector<std::string>{"ChoiceHero"}) << hero;
    }
}

}  // namespace
