// MenuButton: the component behind the buttons that change scene. For now it carries the one
// handler the main menu needs to enter a level; the other scene-changing handlers join it here.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class GameController;

class MenuButton : public wg::Component {
public:
    wg::Ref<GameController> gc;

    void start() override;

    // Shows an interstitial if one is ready (never waits for it), then loads build index lvlNumber.
    void StartLvL(int lvlNumber);
};
