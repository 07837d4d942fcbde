/*
 * Checks how the game language is chosen from the system language and how labels take their text
 * from it. Adding a Localization component sets the global LocalizationManager::GameLanguage, and
 * a localizer reads that value once, on its first activation, to fill the label on its own object.
 * The language therefore has to be set before the frame in which a label first activates.
 */
#include <gtest/gtest.h>

#include "engine/platform/SystemLanguage.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLabel.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizationTMPtext.h"
#include "game/localization/LocalizationText.h"

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    // Both languages are global, so a test that leaves Russian behind would change the result of
    // the next one.
    void TearDown() override {
        LocalizationManager::GameLanguage = Languages::English;
        wg::SystemLanguage::setCurrent("en");
    }
    wg::Scene scene;

    template <class Label, class Localizer>
    Label* labelled(const std::string& initial) {
        wg::GameObject* o = scene.createObject("label");
        auto* label = o->addComponent<Label>();
        // The initial text marks a label no localizer has written to yet.
        label->text = initial;
        auto* loc = o->addComponent<Localizer>();
        loc->rusVers = "Старт";
        loc->engVers = "Start";
        return label;
    }
};

TEST_F(LocalizationTest, SystemLanguagePicksTheGameLanguageWhenEnabled) {
    // Only "ru" selects Russian and the other codes fall back to English. Russian comes first, so
    // the "en" row has to change the value back.
    const std::pair<const char*, Languages> cases[] = {
        {"ru", Languages::Russian}, {"en", Languages::English}, {"de", Languages::English}, {"uk", Languages::English}};
    for (const auto& [system, expected] : cases) {
        wg::SystemLanguage::setCurrent(system);
        // The result is read without stepping a frame, so the choice has to be made as soon as the
        // component is added.
        scene.createObject("loc")->addComponent<Localization>();
        EXPECT_EQ(LocalizationManager::GameLanguage, expected) << system;
    }
}

TEST_F(LocalizationTest, LabelsShowTheirLanguageOnFirstActivation) {
    LocalizationManager::GameLanguage = Languages::Russian;
    auto* text = labelled<wg::Text, LocalizationText>("x");
    auto* tmp = labelled<wg::TextLabel, LocalizationTMPtext>("y");
    EXPECT_EQ(text->text, "x");  // not before first activation
    scene.frame(0.016f);
    EXPECT_EQ(text->text, "Старт");
    EXPECT_EQ(tmp->text, "Старт");

    LocalizationManager::GameLanguage = Languages::English;
    // Switching the language reaches only labels that activate afterwards; the first label keeps
    // its Russian text in the same frame.
    auto* later = labelled<wg::Text, LocalizationText>("x");
    scene.frame(0.016f);
    EXPECT_EQ(later->text, "Start");
    EXPECT_EQ(text->text, "Старт");  // read once
}

TEST_F(LocalizationTest, AnyOtherLanguageValueLeavesTheLabel) {
    // A value that is neither Russian nor English must match no branch, so the label keeps the
    // text it came with.
    LocalizationManager::GameLanguage = static_cast<Languages>(7);
    auto* text = labelled<wg::Text, LocalizationText>("keep");
    scene.frame(0.016f);
    EXPECT_EQ(text->text, "keep");
}

TEST_F(LocalizationTest, EachLocalizerActsOnlyOnItsOwnLabelKind) {
    LocalizationManager::GameLanguage = Languages::Russian;
    // The pairs are crossed on purpose: each localizer sits beside the other kind of label, finds
    // none of its own, and has to leave the text alone.
    auto* worldLabel = labelled<wg::TextLabel, LocalizationText>("world");
    auto* plain = labelled<wg::Text, LocalizationTMPtext>("plain");
    scene.frame(0.016f);
    EXPECT_EQ(worldLabel->text, "world");
    EXPECT_EQ(plain->text, "plain");
}

}  // namespace
