/*
 * Checks how the hero finds, opens and empties chests and pick-ups, and how ammunition boxes,
 * resource nodes and the armor refill zone pay out. The small levels are filled inside the
 * LevelFixture callback, then run for a counted number of frames, at 60 to the second, so that
 * timers, triggers and animations do the work. The hero's search has to run first: it sets chestGo
 * and shows the buttons, and a press on a button then acts on what was found. Results are read
 * back from the slots, the ammunition counts and the animation states. The last test drives the
 * shipped Level1 through console commands instead.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/InputCommands.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/inventory/InventorySlot.h"
#include "game/localization/LocalizationManager.h"
#include "game/player/ArmorCapHeal.h"
#include "game/player/PickAxeGo.h"
#include "game/player/PickUpAmmo.h"
#include "game/player/PickUpChest.h"
#include "tests/game/support/LevelFixture.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace {

using wgtest::LevelFixture;

// Parses the states into a controller. A description that the controller rejects fails the test
// with its error text and yields a null pointer, while malformed JSON throws from parse before
// that check.
std::shared_ptr<wg::AnimatorController> controller(const char* states) {
    std::string error;
    auto c = wg::AnimatorController::fromJson(nlohmann::json::parse(states), error);
    EXPECT_TRUE(c) << error;
    if (c) c->name = "test";
    return c;
}

// Idle loops and Action is a separate one-second state, so isPlaying("Action") tells the tests
// that a chest was opened or a pick-up used up.
std::shared_ptr<wg::AnimatorController> chestController() {
    return controller(R"({"default": "Idle", "states": {"Idle": {"clip": {"duration": 1, "loop": true}},
                                                        "Action": {"clip": {"duration": 1}}}})");
}

// A sprite with a name and no picture is enough here, because the tests compare sprites by
// pointer.
wg::AssetRef<wg::Sprite> sprite(const std::string& name) {
    auto s = std::make_shared<wg::Sprite>();
    s->name = name;
    return {s};
}

// The hand and take-ammunition buttons, their labels and the five slots of the HUD.
struct Hud {
    // Has to run inside the fixture's set-up callback. It keeps nothing itself: the objects belong
    // to the scene and the controller refers to them, so the local Hud may end with the callback.
    explicit Hud(LevelFixture& l) {
        GameController& gc = *l.gc;
        gc.handBtn = l.deferred<wg::Button>(l.scene.createObject("HandBtn"));
        gc.takeAmmoBtn = l.deferred<wg::Button>(l.scene.createObject("TakeAmmoBtn"));
        gc.HandTimerText = l.deferred<wg::Text>(l.scene.createObject("HandTimer"));
        gc.handBtnImage = l.deferred<wg::Image>(l.scene.createObject("HandFill"));
        gc.taleAmmoBtnInImg = l.deferred<wg::Image>(l.scene.createObject("AmmoIcon"));
        // The order matters: weapon kinds count from 1 and this list from 0, so kind 3, the
        // shotgun, shows entry 2, "Shells".
        for (const char* name : {"Arrows", "Bullets", "Shells", "Rounds"}) gc.typeOfAmmo.push_back(sprite(name));
        for (int i = 0; i < 5; ++i) {
            wg::GameObject* o = l.scene.createObject("Slot" + std::to_string(i + 1));
            l.deferred<wg::Button>(o);
            InventorySlot* slot = l.deferred<InventorySlot>(o);
            // Slot numbers run from 1 to 5 while InvSlot and ammoInvText are indexed from 0, so
            // slot 1 is InvSlot[0]. Both lists are filled in the same pass to keep a slot and its
            // label at the same index.
            slot->slotNumber = i + 1;
            gc.InvSlot.emplace_back(slot);
            gc.ammoInvText.emplace_back(l.deferred<wg::Text>(l.scene.createObject("SlotAmmo" + std::to_string(i + 1))));
        }
        // The popup is a bare named root. The full inventory test notices it only as one more
        // untagged object in the scene.
        auto popup = std::make_shared<wg::Template>();
        popup->root.name = "InventoryFull";
        l.pm->inventoryIsfullTmpPref.tpl = popup;
        l.pm->headPs = l.scene.createObject("HeadPoint", l.hero);
    }
};

// The defaults describe an open pick-up within the hero's reach, with no fixed reward and no
// opening time. A test names just the fields it cares about, in the order declared here, as
// designated initializers require.
struct ChestSetup {
    wg::Vec3 position{2, 0.5f, 0};
    bool chest = false;
    bool staticReward = false;
    int staticRewardNumber = 0;
    int craftReward = 0;
    int targetTimeToOpen = 0;
};

// Builds the whole chest by hand, with its trigger, animator and marker wired to the component's
// fields. The scene owns the result, so the returned pointer is good only while the object lives.
PickUpChest* addChest(LevelFixture& l, const ChestSetup& s) {
    wg::GameObject* o = l.scene.createObject("Chest");
    o->setTag("Chest");
    o->transform().setPosition(s.position);
    auto* box = l.deferred<wg::BoxCollider>(o);
    box->isTrigger = true;
    auto* anim = l.deferred<wg::Animator>(o);
    anim->controller.asset = chestController();
    auto* chest = l.deferred<PickUpChest>(o);
    chest->bc = box;
    chest->anim = anim;
    chest->selectPoint = l.scene.createObject("Marker", o);
    // Starts hidden, so a marker seen later was switched on by the hero's search.
    chest->selectPoint->setActive(false);
    chest->chest = s.chest;
    chest->staticReward = s.staticReward;
    chest->staticRewardNumber = s.staticRewardNumber;
    chest->craftReward = s.craftReward;
    chest->targetTimeToOpen = s.targetTimeToOpen;
    chest->nameObject = "Chest";
    return chest;
}

// An unset reference counts as not shown. Just the button's own active flag is read, not that of
// its parents.
bool shown(const wg::Ref<wg::Button>& b) { return b && b->gameObject()->activeSelf(); }
bool marked(const PickUpChest* c) { return c->selectPoint->activeSelf(); }

// Takes an index from 0, unlike slotNumber. The flag is set as well because the tests judge by
// notEmpty whether a slot holds anything.
void fillSlot(GameController& gc, int index, int kind) {
    gc.InvSlot[static_cast<std::size_t>(index)]->SetInventorySlot(0, kind);
    gc.InvSlot[static_cast<std::size_t>(index)]->notEmpty = true;
}

TEST(Chests, TheNearerChestIsMarkedAndTheMarkerFollowsTheHero) {
    // Declared before the level, whose constructor runs the callback that fills them in.
    PickUpChest* near = nullptr;
    PickUpChest* far = nullptr;
    LevelFixture level([&](LevelFixture& l) {
        Hud hud(l);
        near = addChest(l, {.position = {1.5f, 0.5f, 0}, .chest = true, .targetTimeToOpen = 3});
        far = addChest(l, {.position = {-2.5f, 0.5f, 0}, .chest = true, .targetTimeToOpen = 3});
    });
    level.frames(70);  // the search first runs after 1 s
    EXPECT_EQ(level.pm->chestGo.get(), near->gameObject());
    EXPECT_TRUE(marked(near));
    EXPECT_FALSE(marked(far));
    EXPECT_TRUE(shown(level.gc->handBtn));
    EXPECT_EQ(level.gc->HandTimerText->text, "Chest");
    // The opening time is passed from the chosen chest to the hero, where the countdown reads it.
    EXPECT_EQ(level.pm->targetTimeToOpen, 3);

    level.hero->transform().setPosition({-1.2f, 0, 0});  // now 2.7 from one, 1.3 from the other
    // Called directly, so the new choice can be checked without waiting for the next timed search.
    level.pm->FindChests();
    EXPECT_EQ(level.pm->chestGo.get(), far->gameObject());
    EXPECT_TRUE(marked(far));
    EXPECT_FALSE(marked(near));

    // Now 21.5 and 17.5 away, so neither is in reach. The search must also undo its earlier
    // choice: reference, marker and both buttons.
    level.hero->transform().setPosition({-20, 0, 0});
    level.pm->FindChests();
    EXPECT_FALSE(level.pm->chestGo);
    EXPECT_FALSE(marked(far));
    EXPECT_FALSE(shown(level.gc->handBtn));
    EXPECT_FALSE(shown(level.gc->takeAmmoBtn));
}

TEST(Chests, AWeaponOffersItsAmmunitionAFixedRewardDoesNot) {
    struct Case {
        ChestSetup setup;
        Languages language;
        bool takeAmmo;
        std::string name;
        int quality;  // -1: rolled
    };
    const Case cases[] = {
        {{.craftReward = 3}, Languages::English, true, "Shotgun", -1},
        {{.craftReward = 4}, Languages::English, true, "Rifle", -1},
        {{.craftReward = 1}, Languages::Russian, true, "Лук", -1},
        {{.staticReward = true, .staticRewardNumber = 1}, Languages::English, false, "Heal kit", 0},
        {{.staticReward = true, .staticRewardNumber = 2}, Languages::Russian, false, "Броня", 3},
    };
    for (const Case& c : cases) {
        // Set before the level is built and its search runs, since that is when the label gets its
        // text. The language is static and outlives each level.
        LocalizationManager::GameLanguage = c.language;
        PickUpChest* chest = nullptr;
        LevelFixture level([&](LevelFixture& l) {
            Hud hud(l);
            chest = addChest(l, c.setup);
        });
        level.frames(70);
        EXPECT_EQ(shown(level.gc->takeAmmoBtn), c.takeAmmo) << c.name;
        EXPECT_EQ(level.gc->HandTimerText->text, c.name);
        if (c.takeAmmo) {
            // The hero keeps the kind counted from 1, while its icon is looked up one lower: the
            // rifle is kind 4 and uses typeOfAmmo[3].
            EXPECT_EQ(level.pm->typeReward, c.setup.craftReward);
            EXPECT_EQ(level.gc->taleAmmoBtnInImg->sprite.get(),
                      level.gc->typeOfAmmo[static_cast<std::size_t>(c.setup.craftReward - 1)].get());
        }
        if (c.quality >= 0) {
            EXPECT_EQ(chest->typeQualityStaff, c.quality) << c.name;
        }
    }
    // Put back for the tests that run later in the same process and expect English labels such as
    // "Chest".
    LocalizationManager::GameLanguage = Languages::English;
}

TEST(Chests, QualityRollBands) {
    // Both edges of every band are listed. Over rolls 0 to 99 the qualities 0 to 4 get 35, 25, 15,
    // 15 and 10 of the hundred.
    const int table[][2] = {{0, 0},  {34, 0}, {35, 1}, {59, 1}, {60, 2}, {74, 2},
                            {75, 3}, {89, 3}, {90, 4}, {99, 4}, {100, 2}};  // 100 keeps the scene's 2
    for (const auto& row : table) EXPECT_EQ(PickUpChest::qualityForRoll(row[0], 2), row[1]) << row[0];
}

TEST(Chests, AClosedChestCountsDownOnTheHandButtonAndOpens) {
    PickUpChest* chest = nullptr;
    LevelFixture level([&](LevelFixture& l) {
        Hud hud(l);
        chest = addChest(l, {.chest = true, .targetTimeToOpen = 3});
    });
    level.frames(70);
    // The press starts the countdown and at once locks the button and turns off the chest's
    // collider, so the same chest cannot be started twice.
    ASSERT_TRUE(level.gc->handBtn->click());
    EXPECT_TRUE(level.pm->openChest);
    EXPECT_FALSE(level.gc->handBtn->interactable);
    EXPECT_FALSE(level.gc->handBtn->click());  // a second press is ignored
    EXPECT_FALSE(chest->bc->enabled());

    std::vector<std::string> shownTexts;
    float lastFill = 0;
    // Four seconds is the upper limit for a three-second countdown, so a chest that never opens
    // fails the checks below rather than hanging the test.
    for (int i = 0; i < 60 * 4 && level.pm->openChest; ++i) {
        level.frames(1);
        // The opening frame is left out: from then on the label and fill no longer belong to the
        // countdown.
        if (!level.pm->openChest) break;
        lastFill = level.gc->handBtnImage->fillAmount;
        // Stores a text only when it changes, which reduces some 180 frames to three entries. The
        // label shows whole seconds rounded down, so one frame into the 3 s it already reads "2",
        // and "0" covers the last second.
        if (shownTexts.empty() || shownTexts.back() != level.gc->HandTimerText->text)
            shownTexts.push_back(level.gc->HandTimerText->text);
    }
    EXPECT_EQ(shownTexts, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_NEAR(lastFill, 1, 0.02f);
    EXPECT_FALSE(level.pm->openChest);
    EXPECT_FLOAT_EQ(level.gc->handBtnImage->fillAmount, 1);
    EXPECT_TRUE(level.gc->handBtn->interactable);
    EXPECT_FALSE(shown(level.gc->handBtn));
    EXPECT_TRUE(chest->anim->isPlaying("Action"));
    // The closed chest went nowhere near the slots.
    for (auto& slot : level.gc->InvSlot) EXPECT_FALSE(slot->notEmpty);
}

TEST(Chests, APickUpGoesIntoASlotUnlessTheInventoryIsFull) {
    for (bool full : {false, true}) {
        PickUpChest* pickUp = nullptr;
        LevelFixture level([&](LevelFixture& l) {
            Hud hud(l);
            pickUp = addChest(l, {.craftReward = 4});
        });
        // Any kind would do here; what counts is that no slot is left empty.
        if (full)
            for (int i = 0; i < 5; ++i) fillSlot(*level.gc, i, 1);
        level.frames(70);
        // Counted before the press, because the popup is recognized by the growth of this number
        // and not by its name.
        const std::size_t before = level.scene.findAllWithTag("Untagged").size();
        level.gc->handBtn->click();
        level.frames(2);
        EXPECT_FALSE(level.pm->openChest);
        if (full) {
            // A refused weapon must not give its rounds either. They come only from the other
            // button, which then uses up the pick-up.
            EXPECT_EQ(level.gc->ammoCount[3], 0);
            EXPECT_TRUE(pickUp->bc->enabled());  // still there to be emptied for its rounds
            EXPECT_EQ(level.scene.findAllWithTag("Untagged").size(), before + 1);  // the popup
            level.gc->takeAmmoBtn->click();
            EXPECT_EQ(level.gc->ammoCount[3], 25);
            EXPECT_FALSE(pickUp->bc->enabled());
        } else {
            EXPECT_TRUE(level.gc->InvSlot[0]->notEmpty);
            EXPECT_EQ(level.gc->InvSlot[0]->typeOfWeaponUse, 4);
            EXPECT_EQ(level.gc->InvSlot[0]->typeOfQualityStaff, pickUp->typeQualityStaff);
            // Taking the weapon brings its 25 rounds along. Kind 4 is counted at index 3, and the
            // slot's label shows the same number.
            EXPECT_EQ(level.gc->ammoCount[3], 25);
            EXPECT_EQ(level.gc->ammoInvText[0]->text, "25");
            EXPECT_FALSE(pickUp->bc->enabled());
            EXPECT_TRUE(pickUp->anim->isPlaying("Action"));
        }
    }
}

TEST(Chests, InstantiateInvSlotStacksConsumablesUpToTheFirstEmptySlot) {
    // Slots are tried from the first on, and the search ends at an empty slot or at one already
    // holding the same consumable. In the second case slot index 2 is empty and comes before the
    // kit at index 3, so a second kit is placed instead of joining the first.
    struct Case {
        std::vector<int> kinds;  // per slot, 0 = empty
        int reward;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{1, 2, 5, 0, 0}, 5, {1, 2, 5, 0, 0}},  // joins the heal kit already held
        {{1, 2, 0, 5, 0}, 5, {1, 2, 5, 5, 0}},  // the empty slot comes first
        {{1, 2, 6, 0, 0}, 5, {1, 2, 6, 5, 0}},  // armor is not a heal kit
        {{3, 0, 3, 0, 0}, 3, {3, 3, 3, 0, 0}},  // weapons never stack
        {{1, 2, 3, 4, 1}, 2, {1, 2, 3, 4, 1}},  // full: the item is lost
    };
    for (const Case& c : cases) {
        PickUpChest* pickUp = nullptr;
        LevelFixture level([&](LevelFixture& l) {
            Hud hud(l);
            pickUp = addChest(l, {.craftReward = 1});
        });
        for (int i = 0; i < 5; ++i)
            if (c.kinds[static_cast<std::size_t>(i)]) fillSlot(*level.gc, i, c.kinds[static_cast<std::size_t>(i)]);
        // Lets the hero's search find the pick-up first: the call below does not name it, yet has
        // to use it up.
        level.frames(70);
        // The kind comes from the argument, not from the pick-up, whose own craftReward stays 1 in
        // every case.
        level.gc->InstantiateInvSlot(1, c.reward);
        std::vector<int> after;
        for (auto& slot : level.gc->InvSlot) after.push_back(slot->notEmpty ? slot->typeOfWeaponUse : 0);
        EXPECT_EQ(after, c.after) << c.reward;
        EXPECT_FALSE(pickUp->bc->enabled()) << "the pick-up is used up either way";
        EXPECT_TRUE(pickUp->anim->isPlaying("Action"));
    }
}

TEST(Chests, AmmunitionCannotBeTakenInItsFirstSecond) {
    PickUpAmmo* ammo = nullptr;
    LevelFixture level([&](LevelFixture& l) {
        wg::GameObject* o = l.scene.createObject("Ammo");
        o->transform().setPosition({0, 0.5f, 0});  // on the hero
        auto* box = l.deferred<wg::BoxCollider>(o);
        box->isTrigger = true;
        ammo = l.deferred<PickUpAmmo>(o);
        ammo->bcTrigger = box;
        ammo->currentAmmo = true;
        ammo->ammoType = 1;
    });
    // Turns empty when the component is destroyed, which is how the test sees that the box was
    // taken. The raw pointer must not be used after that.
    const wg::Ref<PickUpAmmo> handle(ammo);
    // 50 frames are about 0.83 s, still inside the first second although the hero stands in the
    // trigger. The 20 below bring it to about 1.17 s.
    level.frames(50);
    EXPECT_TRUE(handle);
    EXPECT_EQ(level.gc->ammoCount[1], 0);
    level.frames(20);
    EXPECT_FALSE(handle);
    // ammoType is used as the index itself, unlike a weapon's kind, which is one higher than its
    // ammunition index.
    EXPECT_EQ(level.gc->ammoCount[1], 16);
}

TEST(Chests, ASpentResourceNodeEndsAfterItsPopup) {
    PickAxeGo* node = nullptr;
    wg::GameObject* pick = nullptr;
    LevelFixture level([&](LevelFixture& l) {
        wg::GameObject* o = l.scene.createObject("Ore");
        o->transform().setPosition({10, 0.5f, 0});
        l.deferred<wg::BoxCollider>(o)->isTrigger = true;
        // The event at 0.1 s calls CheckPickCount, which ends a spent node. Left to itself the hit
        // clip would return to Idle after 0.3 s.
        l.deferred<wg::Animator>(o)->controller.asset = controller(R"({"default": "Idle", "states": {
            "Idle": {"clip": {"duration": 1, "loop": true}},
            "PickAxeGO": {"clip": {"duration": 0.3, "events": [{"time": 0.1, "method": "CheckPickCount"}]},
                          "next": "Idle"},
            "PickAxeGOEnd": {"clip": {"duration": 1}}}})");
        node = l.deferred<PickAxeGo>(o);
        // One hit left, so the first contact spends the node.
        node->countOfPick = 1;
        node->resNumber = 2;
        node->headPs = l.scene.createObject("OrePopupPoint", o);
        auto popup = std::make_shared<wg::Template>();
        popup->root.name = "OrePopup";
        node->LevelUpTmpPref.tpl = popup;
        pick = l.scene.createObject("PickAxe");
        pick->setTag("PickAxe");
        // Starts 20 units away so that the later move creates a new contact with the node.
        pick->transform().setPosition({-10, 0.5f, 0});
        l.deferred<wg::BoxCollider>(pick)->isTrigger = true;
    });
    level.frames(5);
    pick->transform().setPosition({10, 0.5f, 0});
    // Three frames are 0.05 s: the contact has already paid the resource and used the last hit,
    // but the clip has not reached its event, so there is no popup yet.
    level.frames(3);
    EXPECT_EQ(level.gc->res[2], 1);
    EXPECT_EQ(node->countOfPick, 0);
    EXPECT_TRUE(node->anim->isPlaying("PickAxeGO"));
    EXPECT_FALSE(level.scene.find("OrePopup"));
    // Now 15 frames, or 0.25 s, after the move: past the event at 0.1 s and before the clip's end
    // at 0.3 s. The end state can therefore only come from the event.
    level.frames(12);
    EXPECT_TRUE(level.scene.find("OrePopup"));
    EXPECT_TRUE(node->anim->isPlaying("PickAxeGOEnd"));
}

TEST(Chests, TheRefillZoneAddsAboutTenArmorASecondUpToTheMaximum) {
    // The first maximum is too high to reach in one second and shows the rate; the second is
    // reached after about half a second and shows that armor stops exactly there.
    for (float maxArmor : {100.0f, 5.0f}) {
        LevelFixture level([&](LevelFixture& l) {
            l.pm->maxArmorPlayer = maxArmor;
            wg::GameObject* zone = l.scene.createObject("ArmorZone");
            auto* box = l.deferred<wg::BoxCollider>(zone);
            box->isTrigger = true;
            // Centred on the origin, so the hero stands inside from the first frame.
            box->size = {3, 3, 3};
            l.deferred<ArmorCapHeal>(zone);
        });
        level.frames(60);
        if (maxArmor > 50) {
            EXPECT_GE(level.pm->armorPlayer, 8);
            EXPECT_LE(level.pm->armorPlayer, 11);
        } else {
            EXPECT_EQ(level.pm->armorPlayer, maxArmor);
        }
    }
}

// Level 1 as shipped: the hero opens the chest beside the start, takes the weapon that drops out into
// the first slot, and the armor cup's template is a refill zone.
TEST(Chests, Level1ChestDropsAWeaponThatGoesIntoTheFirstSlot) {
    wg::test::ConsoleHarness run;
    wg::InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    run.ok({{"cmd", "step"}, {"frames", 2}});
    wg::Scene& scene = run.scene();
    // These references point into the loaded scene and hold only while that scene does.
    GameController& gc = *scene.findWithTag("GameController")->getComponent<GameController>();
    PlayerMotor& pm = *scene.findWithTag("Player")->getComponent<PlayerMotor>();
    ASSERT_EQ(gc.InvSlot.size(), 5u);
    ASSERT_TRUE(pm.bulletsPref.size() > 4 && pm.bulletsPref[4]);
    EXPECT_TRUE(pm.bulletsPref[4].get()->root.components.size() > 0);

    wg::GameObject* chest = scene.find("Level/Pickups/Chest1");
    ASSERT_TRUE(chest);
    const wg::Vec3 at = chest->transform().position();
    // Puts the hero on the ground, two units along z from the chest and so within reach.
    run.ok({{"cmd", "set"},
            {"object", "tag:Player"},
            {"component", "Transform"},
            {"field", "position"},
            {"value", {at.x, 0.0f, at.z + 2.0f}}});
    // Longer than the first second, after which the search first runs.
    run.ok({{"cmd", "step"}, {"seconds", 1.5}});
    ASSERT_EQ(pm.chestGo.get(), chest);
    ASSERT_TRUE(run.ok({{"cmd", "click"}, {"object", "HUD/HandButton"}})["clicked"].get<bool>());
    // Has to cover the opening, the drop and one more search, since chestGo is expected to have
    // moved on to the dropped weapon by then.
    run.ok({{"cmd", "step"}, {"seconds", 4.5}});
    EXPECT_FALSE(pm.openChest);

    wg::GameObject* drop = pm.chestGo.get();
    ASSERT_TRUE(drop) << "nothing in reach after the chest opened";
    ASSERT_NE(drop, chest);
    const PickUpChest* weapon = drop->getComponent<PickUpChest>();
    ASSERT_TRUE(weapon);
    EXPECT_GE(weapon->typereward, 1);
    EXPECT_LE(weapon->typereward, 4);
    EXPECT_TRUE(gc.takeAmmoBtn->gameObject()->activeSelf());
    // The reference and the two copied values are taken before the press, because the pick-up
    // destroys itself when taken and `weapon` then points to nothing.
    const wg::Ref<wg::GameObject> dropRef(drop);
    const int kind = weapon->typereward;
    const int quality = weapon->typeQualityStaff;
    ASSERT_TRUE(run.ok({{"cmd", "click"}, {"object", "HUD/HandButton"}})["clicked"].get<bool>());
    run.ok({{"cmd", "step"}, {"seconds", 1.0}});
    EXPECT_TRUE(gc.InvSlot[0]->notEmpty);
    EXPECT_EQ(gc.InvSlot[0]->typeOfWeaponUse, kind);
    EXPECT_EQ(gc.InvSlot[0]->typeOfQualityStaff, quality);
    EXPECT_FALSE(gc.ammoInvText[0]->text.empty());
    EXPECT_FALSE(dropRef) << "the taken pick-up removes itself";
}

}  // namespace
