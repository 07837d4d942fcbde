// The shipped shop scenes driven through the console like a player: purchases and refusals with
// their sound and note in both languages, pets bought then only selected, the ad's 1000, the hero's
// record carried level -> shop -> level, the carousels, the buy button, and bad saved data.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/inventory/InventorySlot.h"
#include "game/level/GameController.h"
#include "game/level/SaveSystemUnits.h"
#include "game/localization/LocalizationManager.h"
#include "game/menus/SwipeMenuEmpty.h"
#include "game/player/PlayerMotor.h"
#include "game/shop/ShopScroll.h"
#include "game/shop/ShopSystem.h"
#include "tests/scenarios/PlayerHands.h"

namespace wg::test {
namespace {

using nlohmann::json;

// A console-driven game with helpers for the shop scenes. The language is set in the constructor,
// before open() loads a scene, so the texts and voices of that scene start in it.
struct Shop : PlayingHarness {
    explicit Shop(const std::string& language = "en") { SystemLanguage::setCurrent(language); }
    // Both language settings are shared by the whole process, so they go back to English here;
    // otherwise a Russian case would leak into whichever test runs next.
    ~Shop() {
        SystemLanguage::setCurrent("en");
        LocalizationManager::GameLanguage = Languages::English;
    }
    // Loads a scene and runs one frame, so that the tests read it after its first update and not
    // straight after loading.
    void open(const std::string& name = "ShopMainMenu") {
        ok({{"cmd", "load"}, {"scene", name}});
        ok({{"cmd", "step"}, {"frames", 1}});
    }
    // Expects the console to report that the click landed, so a hidden or disabled button fails
    // here under its own name instead of only showing up as a wrong total later.
    void click(const std::string& button) {
        EXPECT_TRUE(ok({{"cmd", "click"}, {"object", button}})["clicked"].get<bool>()) << button;
    }
    void step(int frames) { ok({{"cmd", "step"}, {"frames", frames}}); }
    // Opens a panel by its tab and waits for the opening animation.
    void openPanel(const char* tab) {
        click(std::string("Canvas/") + tab);
        step(30);
    }
    // Clicks an arrow several times without running a frame in between; callers step a couple of
    // frames afterwards before they read which item is current.
    void steps(const char* panel, const char* arrow, int times) {
        for (int i = 0; i < times; ++i) click(std::string("Canvas/") + panel + "/" + arrow);
    }
    // Looked up again on each call, because loading another scene replaces the object and a stored
    // reference would dangle.
    ShopSystem& shop() { return *scene().find("Canvas/Shop")->getComponent<ShopSystem>(); }
    std::string text(const std::string& path) { return scene().find(path)->getComponent<Text>()->text; }
    bool active(const std::string& path) { return scene().find(path)->activeInHierarchy(); }
    // The newest floating note's text.
    std::string lastNote() {
        // The last child of NotePoint is taken as the newest note, and inactive texts are searched
        // too.
        const auto& notes = scene().find("Stage/NotePoint")->transform().children();
        return notes.empty() ? "(none)" : notes.back()->getComponentInChildren<Text>(true)->text;
    }
    // Silences everything, so that what plays next can be told apart.
    void hush() {
        scene().system<AudioSystem>().mixer().stopAll();
        // The count lets playing() tell whether a new note has appeared since, whose tick would
        // then be mixed into the sound.
        notesBefore_ = scene().find("Stage/NotePoint")->transform().childCount();
    }
    // The sound the mixer plays now is exactly `clip`, over the newest note's own tick if there is
    // one (rendered side by side with a fresh mixer).
    bool playing(const AssetRef<AudioClip>& clip) {
        // Renders the game's mixer and a fresh one that plays only the expected clip, then
        // compares the samples. Call hush() first and the action next, so that nothing older is in
        // the mix and both sides start at the beginning of the clip. The fresh mixer copies the
        // sample rate, channels and master volume, since a difference in any of them would change
        // the samples.
        AudioMixer& mixer = scene().system<AudioSystem>().mixer();
        AudioMixer alone(mixer.sampleRate(), mixer.channels());
        alone.setMasterVolume(mixer.masterVolume());
        alone.play(clip.asset);
        const auto& notes = scene().find("Stage/NotePoint")->transform().children();
        // Only a note made after hush() counts, and only if its source plays on awake; an older
        // note's tick was already stopped.
        if (static_cast<int>(notes.size()) > notesBefore_)
            if (const AudioSource* tick = notes.back()->getComponent<AudioSource>(); tick && tick->playOnAwake)
                alone.play(tick->clip.asset, tick->volume);
        constexpr int kFrames = 2048;
        std::vector<float> a(kFrames * 2), b(kFrames * 2);
        mixer.render(a.data(), kFrames);
        alone.render(b.data(), kFrames);
        float loud = 0, diff = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            loud = std::max(loud, std::abs(b[i]));
            diff = std::max(diff, std::abs(a[i] - b[i]));
        }
        // The loudness floor is taken from the expected side: without it, two silent buffers would
        // match and a missing sound would pass.
        return loud > 0.01f && diff < 1e-4f;
    }

private:
    int notesBefore_ = 0;
};

// A record with nearly every field filled with values that differ, so that swapped or dropped
// entries show up in a comparison. Slots 1 and 3 are left empty to check that gaps survive. The
// selected pet counts from 1 while the bought list counts from 0, so pet 2 goes with buyedPet[1].
SaveSystemUnits fullRecord() {
    SaveSystemUnits r;
    r.ammoCount = {1, 2, 3, 4, 5, 6};
    r.res = {7, 8, 9};
    r.typeOfWeaponUse = {1, 0, 3, 0, 5};
    r.typeOfQualityStaff = {4, 0, 2, 0, 1};
    r.notEmpty = {true, false, true, false, true};
    r.armorPlayer = 50;  // the hero's full armour, which the round's regeneration keeps
    r.selectedPet = 2;
    r.buyedPet = {false, true, false, false, false};
    return r;
}

TEST(Shop, ExactPurseBuysAndOneLessRefusesWithSoundAndNoteInBothLanguages) {
    const struct {
        const char* language;
        int money;
        bool bought;
        const char* note;
    } cases[] = {
        {"en", 120, true, "-120"}, {"en", 119, false, "No"}, {"ru", 120, true, "-120"}, {"ru", 119, false, "Нету"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " with " + std::to_string(c.money));
        Shop run(c.language);
        // Each language runs at the price of 120 and at one coin less, which pins the comparison:
        // an equal purse must buy, 119 must refuse and stay at 119.
        Prefs::setInt("MoneyNoob", c.money);
        run.open();
        run.openPanel("EquipTab");
        run.steps("EquipPanel", "Next", 3);  // the rifle rounds: 10 for 120
        run.step(2);
        ASSERT_EQ(run.shop().counterOfBuy, 3);
        EXPECT_EQ(run.text("Canvas/BuyButton/Caption"), c.language == std::string("ru") ? "Купить" : "Buy");
        // Called after the panel's own clicks and animations, so that only the sound of the
        // purchase is left to compare.
        run.hush();
        run.click("Canvas/BuyButton");
        EXPECT_TRUE(run.playing(c.bought ? run.shop().asBuyItem : run.shop().asErrorBuy));
        EXPECT_EQ(run.lastNote(), c.note);
        EXPECT_EQ(run.shop().coinScore, c.bought ? 0 : c.money);
        EXPECT_EQ(run.text("Canvas/Purse/Value"), c.bought ? "0" : std::to_string(c.money));
        EXPECT_EQ(run.shop().ammoCount[3], c.bought ? 10 : 0);
        EXPECT_EQ(run.text("Canvas/Stock/Row3/Count"), c.bought ? "10" : "0");
        // Nothing reaches the store before the shop saves.
        EXPECT_EQ(Prefs::getInt("MoneyNoob", -1), c.money);
        EXPECT_EQ(Prefs::getString("InvSaveNoob"), "");
    }
}

TEST(Shop, EveryItemDeliversItsPackForItsPrice) {
    Shop run;
    Prefs::setInt("MoneyNoob", 100000);
    run.open();
    // Pack sizes by item index: 0 to 3 are ammunition, 4 to 6 are resources that come one at a
    // time.
    const int packs[7] = {15, 12, 8, 10, 1, 1, 1};
    for (int id = 0; id < 7; ++id) {
        ShopSystem& shop = run.shop();
        const int before = shop.coinScore;
        // The item and its price are set directly on the shop, bypassing the carousel. Prices are
        // negative amounts added to the purse: item 2 gets -30 and takes 30 coins. The seven
        // together cost 280 of the 100000, so no purchase is refused for lack of money.
        shop.counterOfBuy = id;
        shop.amountCoins = -10 * (id + 1);
        shop.BuyItem();
        // The item index runs across two lists: 0 to 3 address ammoCount, while 4 to 6 address
        // resCount from 0, so item 5 is resCount[1].
        const int got =
            id < 4 ? shop.ammoCount[static_cast<std::size_t>(id)] : shop.resCount[static_cast<std::size_t>(id - 4)];
        EXPECT_EQ(got, packs[id]) << "item " << id;
        EXPECT_EQ(shop.coinScore, before - 10 * (id + 1)) << "item " << id;
    }
}

TEST(Shop, ABoughtPetIsSelectedAndBuyingItAgainOnlySelectsIt) {
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        const bool ru = language == std::string("ru");
        Shop run(language);
        SaveSystemUnits owned;
        // The first pet is index 0 in the bought list but number 1 as the selected pet, because a
        // selection of 0 means no pet.
        owned.buyedPet[0] = true;  // the hen was bought before
        owned.selectedPet = 1;
        Prefs::setString("InvSaveNoob", owned.toJson());
        Prefs::setInt("MoneyNoob", 1000);
        run.open();
        EXPECT_TRUE(run.active("Canvas/Purse/Pet"));
        run.openPanel("PetsTab");
        EXPECT_EQ(run.text("Canvas/BuyButton/Caption"), ru ? "Выбрать :" : "Select :");  // the hen, owned
        EXPECT_TRUE(run.active("Stage/Pets/Hen"));

        // Three steps from the hen at index 0 reach index 3, so the purchase below must set
        // buyedPet[3] and selectedPet 4.
        run.steps("PetPanel", "Next", 3);  // the wolf
        run.step(2);
        EXPECT_TRUE(run.active("Stage/Pets/Wolf"));
        EXPECT_FALSE(run.active("Stage/Pets/Hen"));
        EXPECT_EQ(run.text("Canvas/PetPanel/Description"), ru ? "Волк: каждый удар героя наносит на 3 больше."
                                                              : "Wolf: every hit of the hero deals 3 more damage.");
        run.click("Canvas/BuyButton");
        // The wolf costs 800 of the 1000. The same 200 is expected again after the hen is
        // selected, which shows that an owned pet is not paid for twice.
        EXPECT_EQ(run.shop().coinScore, 200);
        EXPECT_TRUE(run.shop().buyedPet[3]);
        EXPECT_EQ(run.shop().selectedPet, 4);
        EXPECT_EQ(run.text("Canvas/BuyButton/Caption"), ru ? "Выбрать :" : "Select :");
        EXPECT_EQ(run.scene().find("Canvas/Purse/Pet")->getComponent<Image>()->sprite.get()->name, "PetIconWolf");

        run.steps("PetPanel", "Backwards", 3);  // back to the hen: select, no payment
        // Drops what the wolf's purchase and the arrow clicks were playing, so that the selection
        // sound can be compared alone.
        run.hush();
        run.click("Canvas/BuyButton");
        EXPECT_TRUE(run.playing(run.shop().selectPet));
        EXPECT_EQ(run.shop().selectedPet, 1);
        EXPECT_EQ(run.shop().coinScore, 200);
        EXPECT_EQ(run.scene().find("Canvas/Purse/Pet")->getComponent<Image>()->sprite.get()->name, "PetIconHen");
    }
}

TEST(Shop, TheAdButtonPaysAThousandWhenTheAdIsWatched) {
    Shop run;
    Prefs::setInt("MoneyNoob", 5);
    run.open();
    // No ad has been loaded yet, so the button must not accept clicks.
    EXPECT_FALSE(run.scene().find("Canvas/AdButton")->getComponent<Button>()->interactable);
    run.step(60 * 3);  // the 1 s check asks, the network answers a second later
    ASSERT_TRUE(run.scene().find("Canvas/AdButton")->getComponent<Button>()->interactable);
    run.click("Canvas/AdButton");
    run.step(60 * 6);  // the countdown runs to its end
    EXPECT_EQ(run.shop().coinScore, 1005);
    EXPECT_EQ(run.text("Canvas/Purse/Value"), "1005");
    EXPECT_EQ(run.lastNote(), "1000");
}

TEST(Shop, WithoutARecordTheShopShowsTheMoneyAndEmptyCounts) {
    Shop run;
    Prefs::setInt("MoneyNoob", 250);
    run.open();
    EXPECT_EQ(run.text("Canvas/Purse/Value"), "250");
    for (int row = 0; row < 7; ++row) EXPECT_EQ(run.text("Canvas/Stock/Row" + std::to_string(row) + "/Count"), "0");
    EXPECT_EQ(run.shop().selectedPet, 0);
    EXPECT_FALSE(run.active("Canvas/Purse/Pet"));
    EXPECT_EQ(run.scene().find("Canvas/Purse/Hero")->getComponent<Image>()->sprite.get()->name, "ShopPortraitNoob");
}

TEST(Shop, TheRecordGoesLevelToShopToLevelWithEveryFieldInOrder) {
    Shop run;
    // Hero index 3 decides which saved keys are used: the money and the record of this test live
    // under MoneyPolice and InvSavePolice.
    Prefs::setInt("ChoiceHero", 3);
    Prefs::setInt("MoneyPolice", 40);
    run.open("Level1");
    GameController* gc = run.scene().findComponentWithTag<GameController>("GameController");
    ASSERT_TRUE(gc);
    // Level 1 starts a new game and wipes the record; the round then earns back every field.
    const SaveSystemUnits earned = fullRecord();
    gc->ammoCount = earned.ammoCount;
    gc->res = earned.res;
    for (std::size_t i = 0; i < 5; ++i)
        if (earned.notEmpty[i]) {
            // The quality goes in first and the weapon type second, the reverse of their order in
            // the record. The occupied flag is set separately, and empty slots are left untouched.
            gc->InvSlot[i]->SetInventorySlot(earned.typeOfQualityStaff[i], earned.typeOfWeaponUse[i]);
            gc->InvSlot[i]->notEmpty = true;
        }
    gc->buyedPet = earned.buyedPet;
    gc->selectedPet = earned.selectedPet;
    run.scene().findComponentWithTag<PlayerMotor>("Player")->armorPlayer = earned.armorPlayer;
    // The round's 60 coins join the 40 already saved, which gives the 100 shown in the shop.
    gc->coinScoreForTraps = 60;
    run.ok({{"cmd", "call"}, {"object", "GameController"}, {"component", "GameController"}, {"method", "FinishRound"}});
    run.step(60);
    run.click("HUD/Finish/ShopButton");
    run.step(2);
    ASSERT_EQ(run.ok({{"cmd", "scene"}})["scene"], "Shop");
    // The raw text is kept, not just the parsed fields, so that the check after the shop also
    // catches a changed key order.
    const std::string fromLevel = Prefs::getString("InvSavePolice");
    EXPECT_EQ(fromLevel, earned.toJson());
    EXPECT_EQ(run.text("Canvas/Purse/Value"), "100");

    run.click("Canvas/BackButton");  // saves and goes on to level 2
    run.step(2);
    EXPECT_EQ(run.ok({{"cmd", "scene"}})["scene"], "Level2");
    EXPECT_EQ(Prefs::getString("InvSavePolice"), fromLevel) << "the shop changed nothing, in the same key order";
    EXPECT_EQ(Prefs::getInt("MoneyPolice", 0), 100);

    const SaveSystemUnits want = fullRecord();
    // Fetched again because the earlier pointer belonged to Level1, which has been replaced by the
    // new scene.
    gc = run.scene().findComponentWithTag<GameController>("GameController");
    ASSERT_TRUE(gc);
    EXPECT_EQ(gc->ammoCount, want.ammoCount);
    EXPECT_EQ(gc->res, want.res);
    EXPECT_EQ(gc->buyedPet, want.buyedPet);
    EXPECT_EQ(gc->selectedPet, 2);
    // The selected pet must also appear in the level as an object, not only as a number in the
    // record.
    EXPECT_TRUE(run.scene().find("Sheep"));
    for (std::size_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(gc->InvSlot[i]);
        EXPECT_EQ(gc->InvSlot[i]->notEmpty, want.notEmpty[i]) << i;
        // The weapon type of an empty slot carries no meaning, so it is compared only where the
        // record marks the slot as occupied.
        if (want.notEmpty[i]) EXPECT_EQ(gc->InvSlot[i]->typeOfWeaponUse, want.typeOfWeaponUse[i]) << i;
    }
    EXPECT_FLOAT_EQ(run.scene().findComponentWithTag<PlayerMotor>("Player")->armorPlayer, 50);
}

TEST(Shop, TheShopCarouselWrapsAndTheRecipeCarouselStopsAtItsEnds) {
    Shop run;
    run.open();
    ShopScroll* items = run.scene().find("Canvas/EquipPanel/Items")->getComponent<ShopScroll>();
    run.openPanel("EquipTab");
    EXPECT_EQ(items->currentPos, 0);
    EXPECT_EQ(run.shop().counterOfBuy, 0);
    EXPECT_EQ(run.shop().amountCoins, -60);
    // One step back from index 0 must land on 6, the last of seven items, and the step forward
    // must return to 0. The shop's own counter has to follow the carousel both times, as it
    // decides what is bought.
    run.click("Canvas/EquipPanel/Backwards");
    run.step(2);
    EXPECT_EQ(items->currentPos, 6);
    EXPECT_EQ(run.shop().counterOfBuy, 6);
    run.click("Canvas/EquipPanel/Next");
    run.step(2);
    EXPECT_EQ(items->currentPos, 0);
    EXPECT_EQ(run.shop().counterOfBuy, 0);

    SwipeMenuEmpty* book = run.scene().find("Canvas/Book/Cards")->getComponent<SwipeMenuEmpty>();
    run.openPanel("BookTab");
    // Already at the first card, so this click must change nothing, unlike in the shop's carousel.
    run.click("Canvas/Book/Backwards");
    run.step(2);
    EXPECT_EQ(book->currentPos, 0);
    EXPECT_EQ(run.text("Canvas/Book/Name"), "Spikes");
    const int last = static_cast<int>(book->pos.size()) - 1;
    // Clicks three times more than it takes to reach the last card; a carousel that wrapped would
    // end on the third card instead.
    for (int i = 0; i < last + 3; ++i) run.click("Canvas/Book/Next");
    run.step(2);
    EXPECT_EQ(book->currentPos, last);
    EXPECT_EQ(run.text("Canvas/Book/Name"), "Armor cup");
    EXPECT_EQ(run.text("Canvas/Book/Recipe/Text"), "1 · 1 · 7");
}

TEST(Shop, TheBuyButtonShowsOnlyWhileASellingPanelIsOpen) {
    Shop run;
    run.open();
    EXPECT_FALSE(run.active("Canvas/BuyButton"));
    run.click("Canvas/EquipTab");
    // Three frames are too few for the opening animation, and the button must stay hidden until it
    // is over; the 30 frames that follow are enough.
    run.step(3);
    EXPECT_FALSE(run.active("Canvas/BuyButton")) << "still opening";
    run.step(30);
    EXPECT_TRUE(run.active("Canvas/BuyButton"));
    run.openPanel("PetsTab");  // the equipment closes as the pets open
    EXPECT_TRUE(run.active("Canvas/BuyButton"));
    // The recipe book sells nothing, so opening it over a selling panel has to hide the button
    // again.
    run.openPanel("BookTab");
    EXPECT_FALSE(run.active("Canvas/BuyButton"));
}

TEST(Shop, LeavingByEitherWaySavesWhatWasBought) {
    const struct {
        const char* scene;
        const char* arrives;
    } cases[] = {{"ShopMainMenu", "MainMenu"}, {"Shop", "Level2"}};
    // The same purchase is made in both shop scenes: the one from the menu goes back to MainMenu,
    // the one between levels goes on to Level2, where the saved progress of 2 points. In each, 100
    // coins less 60 must leave 40 saved, with the pack of 15 arrows in the record.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Shop run;
        Prefs::setInt("MoneyNoob", 100);
        Prefs::setInt("NoobLvlProgress", 2);
        run.open(c.scene);
        run.openPanel("EquipTab");
        run.click("Canvas/BuyButton");  // arrows, 60
        run.click("Canvas/BackButton");
        run.step(2);
        EXPECT_EQ(run.ok({{"cmd", "scene"}})["scene"], c.arrives);
        EXPECT_EQ(Prefs::getInt("MoneyNoob", 0), 40);
        const auto saved = SaveSystemUnits::fromJson(Prefs::getString("InvSaveNoob"));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->ammoCount[0], 15);
    }
}

TEST(Shop, BadSavedDataNeverBreaksTheShop) {
    {
        SCOPED_TRACE("a hero index outside 0..5");
        Shop run;
        Prefs::setInt("ChoiceHero", 9);
        Log::clear();
        run.open();
        EXPECT_TRUE(Log::contains("ChoiceHero 9 is no hero"));
        // Saving with an invalid hero must write no money at all; a fallback to some hero would
        // overwrite that hero's purse.
        run.shop().InvSave();
        for (const char* key : {"MoneyNoob", "MoneyPro", "MoneySadako", "MoneyPolice", "MoneyHerobrine", "MoneyEnder"})
            EXPECT_FALSE(Prefs::hasKey(key)) << key;
    }
    {
        SCOPED_TRACE("a record that does not parse");
        Shop run;
        Prefs::setInt("MoneyNoob", 70);
        Prefs::setString("InvSaveNoob", "{\"ammoCount\": [1, 2");
        Log::clear();
        run.open();
        EXPECT_TRUE(Log::contains("unreadable"));
        EXPECT_EQ(run.shop().coinScore, 70);
        EXPECT_EQ(Prefs::getString("InvSaveNoob.unreadable"), "{\"ammoCount\": [1, 2");
        // Saving replaces the broken record with one that parses, while the copy set aside under
        // the .unreadable key must stay as it was, so the player's old data is not lost.
        run.shop().InvSave();
        EXPECT_TRUE(SaveSystemUnits::fromJson(Prefs::getString("InvSaveNoob")));
        EXPECT_EQ(Prefs::getString("InvSaveNoob.unreadable"), "{\"ammoCount\": [1, 2");
    }
    {
        SCOPED_TRACE("a record with shorter counters");
        Shop run;
        // Lists shorter than the shop expects, one of them empty. Loading has to pad them with
        // zeros or false, so [5] becomes 5 followed by five zeros, and the next save writes the
        // full lengths.
        Prefs::setString("InvSaveNoob", R"({"ammoCount":[5],"res":[],"notEmpty":[true],"buyedPet":[true]})");
        run.open();
        EXPECT_EQ(run.shop().ammoCount, (std::vector<int>{5, 0, 0, 0, 0, 0}));
        EXPECT_EQ(run.shop().resCount, (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(run.shop().buyedPet, (std::vector<bool>{true, false, false, false, false}));
        run.shop().InvSave();
        const auto saved = SaveSystemUnits::fromJson(Prefs::getString("InvSaveNoob"));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->ammoCount.size(), 6u);
        EXPECT_EQ(saved->notEmpty.size(), 5u);
    }
    {
        SCOPED_TRACE("a selected pet and a hero beyond the pictures");
        Shop run;
        run.open();
        ShopSystem& shop = run.shop();
        // Shrinks the picture list below what pet 5 needs; the call must log the problem instead
        // of reading past the end. The portrait list gets the same treatment below, with one entry
        // for hero 4.
        shop.petsSprites.resize(2);
        shop.selectedPet = 5;
        Log::clear();
        shop.SetSelectPetIcon();
        EXPECT_TRUE(Log::contains("no picture for selected pet 5"));
        shop.heroIcon.resize(1);
        Prefs::setInt("ChoiceHero", 4);
        shop.SetHeroIcon();
        EXPECT_TRUE(Log::contains("no portrait for hero 4"));
    }
}

TEST(Shop, TheGreetingSpeaksTheGameLanguage) {
    for (const char* language : {"en", "ru"}) {
        Shop run(language);
        run.open();
        // The greeting starts on its own when the scene opens, so the voice is checked without any
        // click: the clip must match the language and already be playing.
        const AudioSource* voice = run.scene().find("Greeting")->getComponent<AudioSource>();
        EXPECT_EQ(voice->clip.get()->name, language == std::string("ru") ? "ShopHelloRus" : "ShopHelloEng");
        EXPECT_TRUE(voice->isPlaying());
    }
}

}  // namespace
}  // namespace wg::test
