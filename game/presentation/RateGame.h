// RateGame: the "rate the game" prompt of the main menu. It shows only to a hero of level 3 or more
// and only until the player has once followed it; following it opens the store page (a build
// setting) and removes the prompt.
#pragma once

#include "engine/scene/Component.h"

class RateGame : public wg::Component {
public:
    float heroLVl = 0;

    static constexpr const char* kRateKey = "Rate";
    static constexpr float kLowestHeroLevel = 3;

    void start() override;
    void WebLink();

    // The store page this build opens.
    static const char* storeLink();
};
