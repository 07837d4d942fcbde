// LocalizationTMPtext: like LocalizationText, for the text-label kind that also serves world-space
// texts (TextLabel).
#pragma once

#include <string>

#include "engine/scene/Component.h"

class LocalizationTMPtext : public wg::Component {
public:
    std::string rusVers;
    std::string engVers;
    void start() override;
};
