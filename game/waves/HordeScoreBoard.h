// HordeScoreBoard: the horde's best waves survived per hero (HordeDirector::bestScore), written as
// a title line and one line per hero into a world label, in the game language.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"

class HordeScoreBoard : public wg::Component {
public:
    wg::Ref<wg::TextLabel> label;
    std::vector<std::string> heroNames;  // by hero index; a missing name shows the index + 1

    void start() override;
    // The text for the scores stored now.
    std::string boardText() const;
};
