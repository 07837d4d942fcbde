// HordeWaveLabel: the horde's running wave on the screen, and when the portal has fallen, the waves
// survived and the hero's best, which the result panel itself does not tell. "Wave 3"; between
// waves "Wave 3 · next in 4"; before the first "Wave 1 in 5"; at the end "Waves survived: 2 · best 5".
// It sits on its own canvas over the play HUD, so that the end panel's backdrop does not dim it, and
// its panel steps aside while the game stands still (the pause and settings panels, an ad), which
// would otherwise have it drawn over their titles.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class HordeDirector;

class HordeWaveLabel : public wg::Component {
public:
    wg::Ref<HordeDirector> director;
    wg::Ref<wg::GameObject> panel;  // shown and hidden as a whole
    wg::Ref<wg::Text> label;

    void start() override;
    void lateUpdate() override;

    // The text for the director's state now, in the game language.
    static std::string textFor(const HordeDirector& d, int best);
};
