#include "game/waves/HordeWaveLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/level/GameController.h"
#include "game/localization/LocalizedString.h"
#include "game/waves/HordeDirector.h"

namespace {

// Whole seconds still to wait, counted down to 1 rather than showing 0 while the wait goes on.
std::string secondsLeft(float seconds) { return std::to_string(std::max(1, static_cast<int>(std::ceil(seconds)))); }

}  // namespace

std::string HordeWaveLabel::textFor(const HordeDirector& d, int best) {
    const std::string wave = std::to_string(d.wave);
    if (d.over) {
        const std::string survived = std::to_string(d.wavesSurvived), record = std::to_string(best);
        return localized("Волн выстояно: " + survived + " · лучший " + record,
                         "Waves survived: " + survived + " · best " + record, "");
    }
    if (d.wave == 0) {
        const std::string in = secondsLeft(d.pauseLeft);
        return localized("Волна 1 через " + in, "Wave 1 in " + in, "");
    }
    if (d.leftToSpawn <= 0) {
        const std::string in = secondsLeft(d.pauseLeft);
        return localized("Волна " + wave + " · следующая через " + in, "Wave " + wave + " · next in " + in, "");
    }
    return localized("Волна " + wave, "Wave " + wave, "");
}

void HordeWaveLabel::start() { lateUpdate(); }

void HordeWaveLabel::lateUpdate() {
    const bool shown = scene().time().timeScale != 0;
    if (wg::GameObject* p = panel.get(); p && p->activeSelf() != shown) p->setActive(shown);
    const HordeDirector* d = director.get();
    wg::Text* t = label.get();
    if (!d || !t) return;
    // The best is only told at the end: no prefs lookups in every frame of play.
    const int best = d->over ? HordeDirector::bestScore(wg::Prefs::getInt(GameController::kChoiceHeroKey, 0)) : 0;
    // Written only on change: text layout is not free and this runs every frame.
    std::string text = textFor(*d, best);
    if (t->text != text) t->text = std::move(text);
}

WG_REGISTER(HordeWaveLabel) {
    type.field("director", &HordeWaveLabel::director)
        .field("panel", &HordeWaveLabel::panel)
        .field("label", &HordeWaveLabel::label);
}
