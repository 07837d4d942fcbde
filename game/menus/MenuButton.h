// MenuButton: the component behind every button that changes scene (levels, menu, shop,
// leaderboard, end cinematic) or quits. Handlers are bound to buttons in the scenes by name; each
// puts the time scale back to 1 so a paused or slowed level never leaks into the next scene.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class GameController;

class MenuButton : public wg::Component {
public:
    wg::Ref<GameController> gc;

    void start() override;

    void RetryLvl();
    void MainMenu();
    // Shows an interstitial if one is ready (never waits for it), then loads build index lvlNumber.
    void StartLvL(int lvlNumber);
    void Liderboard();
    void ExitGame();
    // Level scenes only: saves the hero's slot before leaving.
    void NextLvl();
    void StartNewGame();
    void ContinueGame();
    // In a level (the last one's finish panel) it also saves the hero's slot before leaving.
    void FinishCinematic();
    // Level scenes only: saves the hero's slot before leaving.
    void ShopLevel();
    void ShopMMLevel();

private:
    static void showInterstitial();
    void loadScene(int buildIndex);
    void loadScene(const std::string& name);
    bool canLoad(const std::string& nameOrIndex);
    void saveSlot();
    int levelToContinue(int progress);
};
