#include "game/menus/MenuButton.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/InterstitialAdController.h"
#include "game/level/GameController.h"

void MenuButton::start() {
    if (wg::GameObject* hub = scene().findWithTag("GameController")) gc = hub->getComponent<GameController>();
}

void MenuButton::StartLvL(int lvlNumber) {
    if (InterstitialAdController* ads = InterstitialAdController::Instance.get()) ads->ShowInterstitial();
    scene().time().timeScale = 1;
    scene().system<wg::SceneManager>().loadScene(lvlNumber);
}

WG_REGISTER(MenuButton) { type.field("gc", &MenuButton::gc).method("StartLvL", &MenuButton::StartLvL); }
