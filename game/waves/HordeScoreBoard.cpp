/*
 * Reads the stored bests through HordeDirector and writes them to the label once, at start; a
 * record set later is not picked up by this component until start runs again.
 */
#include "game/waves/HordeScoreBoard.h"

#include "engine/core/TypeBuilder.h"
#include "game/localization/LocalizedString.h"
#include "game/menus/PlayerChose.h"
#include "game/waves/HordeDirector.h"

std::string HordeScoreBoard::boardText() const {
    std::string text = localized("Орда: волн выстояно", "Horde: waves survived", "Horde: waves survived");
    for (int hero = 0; hero < PlayerChose::kHeroCount; ++hero) {
        const auto index = static_cast<std::size_t>(hero);
        // With two names given, the hero at index 2 appears as "3".
        const std::string name = index < heroNames.size() ? heroNames[index] : std::to_string(hero + 1);
        text += "\n" + name + "  " + std::to_string(HordeDirector::bestScore(hero));
    }
    return text;
}

void HordeScoreBoard::start() {
    if (wg::TextLabel* l = label.get()) l->text = boardText();
}

WG_REGISTER(HordeScoreBoard) {
    type.field("label", &HordeScoreBoard::label).field("heroNames", &HordeScoreBoard::heroNames);
}
