// The trap chooser: which card the scroll position selects, stepping with wrap, what the current
// card writes into the placement controller and shows (price, lock, language), and choosers whose
// content is too short to select anything.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Scrollbar.h"
#include "game/localization/LocalizationManager.h"
#include "game/traps/BuildTrapSiystem.h"
#include "game/traps/SwipeMenu.h"
#include "tests/game/support/LevelFixture.h"

namespace {

// Stands up a level with a placement component, a scrollbar, two lock marks and a carousel, and
// wires them all into one SwipeMenu. The card count is a parameter so the tests can also build
// choosers too short to select from. The menu's per-card lists run in parallel: entry i of each
// belongs to carousel child i.
class Chooser {
public:
    explicit Chooser(int cards = 6) {
        wg::Scene& s = level.scene;
        bts = s.createObject("BuildTrapSystem")->addComponent<BuildTrapSiystem>();
        barObject = s.createObject("Scrollbar");
        bar = barObject->addComponent<wg::Scrollbar>();
        lock = s.createObject("Locker");
        lockInInventory = s.createObject("LockerInInventory");

        wg::GameObject* carousel = s.createObject("Carousel");
        for (int i = 0; i < cards; ++i) {
            s.createObject("Card" + std::to_string(i), carousel);
            auto tpl = std::make_shared<wg::Template>();
            tpl->name = "traps/Trap" + std::to_string(i);
            templates.push_back(wg::TemplateRef{tpl});
        }
        menu = carousel->addComponent<SwipeMenu>();
        menu->scrollbar = barObject;
        menu->bTrap = bts;
        menu->trapBtnImg = s.createObject("TrapBtn")->addComponent<wg::Image>();
        menu->trapBtnImageArea = s.createObject("TrapBtnArea")->addComponent<wg::Image>();
        menu->priceTrapText = label("Price");
        menu->_trapName = label("Name");
        menu->_trapDescription = label("Description");
        menu->numberLock = label("NumberLock");
        menu->lockerImg = lock;
        menu->lockerInInventoryImg = lockInInventory;
        // Each value is derived from the card number, so a test can tell from any output which
        // card produced it. Card 2, for example, has tint 0.2, price -45 and the name "trap 2".
        for (int i = 0; i < cards; ++i) {
            const std::string n = std::to_string(i);
            auto sprite = std::make_shared<wg::Sprite>();
            sprite->name = "icon" + n;
            menu->trapTypeSprites.push_back({sprite});
            menu->colorOfTrapBtn.push_back(wg::Color{0.1f * static_cast<float>(i), 0, 0, 1});
            menu->trapsPref.push_back(templates[static_cast<std::size_t>(i)]);
            menu->priceTrapAmount.push_back(-15 * (i + 1));
            menu->trapName.push_back("trap " + n);
            menu->rusTrapName.push_back("ловушка " + n);
            menu->trapDescription.push_back("does " + n);
            menu->rusTrapDescription.push_back("делает " + n);
        }
        // One frame runs before any test body, so the tests find pos already filled with one entry
        // per card.
        level.frames(1);
    }

    // GameLanguage is static and outlives the fixture. Without this reset the language test would
    // leave later tests reading the wrong labels.
    ~Chooser() { LocalizationManager::GameLanguage = Languages::English; }

    // Writes the menu's own scroll position, not the scrollbar's value, then runs the one frame
    // the menu needs to act on it.
    void showCard(float scrollPos) {
        menu->scroll_pos = scrollPos;
        level.frames(1);
    }
    std::string text(const char* name) const { return level.scene.find(name)->getComponent<wg::Text>()->text; }
    // True only when both marks are on, so a false result alone does not prove that both are off;
    // the lock test also compares the two with each other.
    bool locked() const { return lock->activeSelf() && lockInInventory->activeSelf(); }

    wgtest::LevelFixture level;
    BuildTrapSiystem* bts = nullptr;
    wg::GameObject* barObject = nullptr;
    wg::Scrollbar* bar = nullptr;
    wg::GameObject* lock = nullptr;
    wg::GameObject* lockInInventory = nullptr;
    SwipeMenu* menu = nullptr;
    std::vector<wg::TemplateRef> templates;

private:
    wg::Text* label(const char* name) { return level.scene.createObject(name)->addComponent<wg::Text>(); }
};

TEST(SwipeMenu, ScrollPositionSelectsTheCardWhoseOpenBandHoldsIt) {
    Chooser c;
    ASSERT_EQ(c.menu->pos.size(), 6u);
    struct Case {
        float scroll;
        int card;  // -1: no band, the previous selection stays
    };
    // Six cards sit 0.2 apart, at 0, 0.2 and so on up to 1. So 0.45 falls to card 2 at 0.4 and
    // 0.55 to card 3 at 0.6, while 0.1 lies exactly midway between cards 0 and 1 and belongs to
    // neither. The last two rows lie beyond both ends.
    const Case table[] = {{0.45f, 2}, {0.55f, 3}, {0.0f, 0}, {1.0f, 5}, {0.1f, -1}, {-0.2f, -1}, {1.2f, -1}};
    for (const Case& k : table) {
        SCOPED_TRACE(k.scroll);
        // Selecting card 4 afresh before each row makes "nothing selected" visible, because no row
        // of the table expects card 4 by itself.
        c.showCard(0.8f);  // card 4 as the previous selection
        c.showCard(k.scroll);
        const int expected = k.card < 0 ? 4 : k.card;
        EXPECT_EQ(c.menu->currentPos, expected);
        EXPECT_EQ(c.bts->toBuildPrefub.get(), c.templates[static_cast<std::size_t>(expected)].get());
        // The needed level is the card index minus 2: -2 for card 0, 0 for card 2 and 3 for card
        // 5.
        EXPECT_EQ(c.bts->needLvlForTrap, expected - 2);
        EXPECT_EQ(c.bts->priceAmountOfCurrentTrap, -15 * (expected + 1)) << "written signed";
        EXPECT_EQ(c.text("Price"), std::to_string(15 * (expected + 1))) << "shown unsigned";
    }
    EXPECT_FLOAT_EQ(c.menu->pos[3], 0.6f);
}

TEST(SwipeMenu, StepButtonsWrapBothWays) {
    Chooser c;
    c.showCard(0.4f);
    c.menu->Next();
    EXPECT_EQ(c.menu->currentPos, 3);
    EXPECT_FLOAT_EQ(c.menu->scroll_pos, 0.6f);

    c.showCard(1.0f);
    // Stepping on from card 5 must land on card 0 and take scroll_pos with it, with no frame in
    // between.
    c.menu->Next();
    EXPECT_EQ(c.menu->currentPos, 0);
    EXPECT_FLOAT_EQ(c.menu->scroll_pos, 0.0f);

    c.menu->Backwards();
    EXPECT_EQ(c.menu->currentPos, 5);
    EXPECT_FLOAT_EQ(c.menu->scroll_pos, 1.0f);
    // The step itself moves the index and the scroll position; the controller's template is
    // checked after a frame has passed.
    c.level.frames(1);
    EXPECT_EQ(c.bts->toBuildPrefub.get(), c.templates[5].get());

    // Stepping back from an index beyond the cards must give the last card, 5, and not 39.
    c.menu->currentPos = 40;  // a stray scene value
    c.menu->Backwards();
    EXPECT_EQ(c.menu->currentPos, 5);
}

TEST(SwipeMenu, LockMarksShowExactlyWhenTheHeroLevelIsTooLow) {
    Chooser c;
    struct Case {
        float heroLevel;
        int card;
        bool locked;
    };
    // A card locks when the hero level is below its index minus 2. Card 3 needs level 1, so level
    // 1 opens it and level 0 does not; card 4 needs 2 and card 5 needs 3.
    const Case table[] = {{1, 0, false}, {1, 3, false}, {1, 4, true}, {2, 4, false}, {2, 5, true}, {0, 3, true}};
    for (const Case& k : table) {
        SCOPED_TRACE(std::to_string(k.heroLevel) + " / card " + std::to_string(k.card));
        c.level.pm->playerLvl = k.heroLevel;
        c.showCard(0.2f * static_cast<float>(k.card));
        EXPECT_EQ(c.locked(), k.locked);
        EXPECT_EQ(c.lock->activeSelf(), c.lockInInventory->activeSelf());
        // The number is checked for locked cards only, so what the label holds while unlocked is
        // left open here.
        if (k.locked) EXPECT_EQ(c.text("NumberLock"), std::to_string(k.card - 2));
        // Agrees with the placement refusal.
        EXPECT_EQ(k.heroLevel < static_cast<float>(c.bts->needLvlForTrap), k.locked);
    }
}

TEST(SwipeMenu, NameAndDescriptionFollowTheGameLanguage) {
    Chooser c;
    c.showCard(0.2f);
    EXPECT_EQ(c.text("Name"), "trap 1");
    EXPECT_EQ(c.text("Description"), "does 1");

    LocalizationManager::GameLanguage = Languages::Russian;
    c.showCard(0.4f);
    EXPECT_EQ(c.text("Name"), "ловушка 2");
    EXPECT_EQ(c.text("Description"), "делает 2");

    // With a value that is neither English nor Russian, card 3 is selected while both labels keep
    // card 2's text.
    LocalizationManager::GameLanguage = static_cast<Languages>(2);
    c.showCard(0.6f);
    EXPECT_EQ(c.text("Name"), "ловушка 2") << "another language leaves the labels alone";
    EXPECT_EQ(c.bts->toBuildPrefub.get(), c.templates[3].get()) << "but the card is still selected";
}

TEST(SwipeMenu, CurrentCardTintsGlidesAndGrows) {
    Chooser c;
    // Starting from 0 gives the glide exact numbers. Each frame covers 0.3 of the distance left to
    // the card at 0.6: first 0.18, then 0.18 + 0.42 * 0.3 = 0.306.
    c.bar->value = 0;
    c.showCard(0.6f);
    EXPECT_FLOAT_EQ(c.bar->value, 0.6f * 0.3f);
    c.level.frames(1);
    EXPECT_FLOAT_EQ(c.bar->value, 0.18f + (0.6f - 0.18f) * 0.3f);
    EXPECT_EQ(c.menu->trapBtnImageArea->color, (wg::Color{0.3f, 0, 0, 1}));
    EXPECT_EQ(c.menu->trapBtnImg->sprite.get(), c.menu->trapTypeSprites[3].get());

    // The sizes approach their targets gradually, so they are compared only after many frames and
    // within a tolerance.
    for (int i = 0; i < 200; ++i) c.level.frames(1);
    const wg::Transform& carousel = c.menu->transform();
    for (int i = 0; i < 6; ++i) {
        const wg::Vec3 s = carousel.child(i)->localScale();
        EXPECT_NEAR(s.x, i == 3 ? 1.0f : 0.8f, 1e-4f) << i;
        EXPECT_NEAR(s.y, i == 3 ? 1.0f : 0.8f, 1e-4f) << i;
        EXPECT_EQ(s.z, 0.0f);
    }
    // A scrollbar dragged by hand drifts back to the current card.
    c.bar->value = 0;
    // With 0.7 of the gap left after each frame, about 25 frames already bring the bar within 1e-4
    // of 0.6.
    for (int i = 0; i < 100; ++i) c.level.frames(1);
    EXPECT_NEAR(c.bar->value, 0.6f, 1e-4f);
}

TEST(SwipeMenu, ShortContentSelectsNothingInsteadOfReadingPastItsArrays) {
    {
        Chooser c;
        // A complete card is selected first, so there is an earlier template that the incomplete
        // card has to clear.
        c.showCard(0.2f);
        ASSERT_EQ(c.bts->toBuildPrefub.get(), c.templates[1].get());
        // Cards 0 to 2 keep their Russian names and cards 3 to 5 lose them. The language is still
        // English, so a card counts as incomplete even when the missing text would not be shown.
        c.menu->rusTrapName.resize(3);
        wg::Log::clear();
        c.showCard(0.8f);
        EXPECT_EQ(c.menu->currentPos, 4);
        EXPECT_FALSE(c.bts->toBuildPrefub) << "the build button must not place the card shown before";
        EXPECT_TRUE(wg::Log::contains("card 4 has no entry in rusTrapName"));
        c.level.frames(5);
        int lines = 0;
        for (const std::string& line : wg::Log::all()) lines += line.find("card 4") != std::string::npos;
        EXPECT_EQ(lines, 1) << "logged once, not every frame";
        c.showCard(0.4f);
        EXPECT_EQ(c.bts->toBuildPrefub.get(), c.templates[2].get()) << "complete cards still select";
    }
    for (int cards : {0, 1}) {
        SCOPED_TRACE(cards);
        // The log is cleared before the chooser is built because the constructor already runs a
        // frame, and the message may come from that one.
        wg::Log::clear();
        Chooser c(cards);
        c.showCard(0.0f);
        // Both step buttons must cope with zero cards and with a single one, where there is no
        // other card to wrap to.
        c.menu->Next();
        c.menu->Backwards();
        c.level.frames(1);
        EXPECT_FALSE(c.bts->toBuildPrefub);
        EXPECT_TRUE(wg::Log::contains("at least two cards"));
    }
}

}  // namespace
