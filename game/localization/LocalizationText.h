// LocalizationText: carries both texts of a plain UI label and writes the one for the game language
// into the label on its object on first activation.
#pragma once

#include <string>

#include "engine/scene/Component.h"

class LocalizationText : public wg::Component {
public:
    std::string rusVers;
    std::string engVers;
    void start() override;
};
