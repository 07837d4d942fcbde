#include "game/menus/MenuButton.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/QuitRequest.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/InterstitialAdController.h"
#include "game/level/GameController.h"

namespace {

const char* const kEndCinematics[6] = {"Level_End_Noob",       "Level_End_Pro",       "Level_End_Sadako",
                                       "Level_End_PoliceGirl", "Level_End_Herobrine", "Level_End_EnderGirl"};

// Heroes 0..2 start a new game with empty pockets; the others keep the money they have.
constexpr int kHeroesWhoseMoneyResets = 3;

}  // namespace

void MenuButton::start() { gc = scene().findComponentWithTag<GameController>("GameController"); }

void MenuButton::showInterstitial() {
    if (InterstitialAdController* ads = InterstitialAdController::Instance.get()) ads->ShowInterstitial();
}

// A scene that is not in the content is logged by the scene manager and the current one goes on.
void MenuButton::loadScene(int buildIndex) {
    scene().time().timeScale = 1;
    scene().system<wg::SceneManager>().loadScene(buildIndex);
}

void MenuButton::loadScene(const std::string& name) {
    scene().time().timeScale = 1;
    scene().system<wg::SceneManager>().loadScene(name);
}

// Saving before a load that cannot happen would add the round's coins again on every press.
bool MenuButton::canLoad(const std::string& nameOrIndex) {
    std::string name, why;
    if (scene().system<wg::SceneManager>().resolve(nameOrIndex, name, why)) return true;
    wg::Log::error("MenuButton: cannot leave the level, " + why + "; the hero's slot is not saved");
    return false;
}

void MenuButton::saveSlot() {
    if (GameController* hub = gc.get())
        hub->InvSave();
    else
        wg::Log::warning("MenuButton: no GameController in this scene, the hero's slot is not saved");
}

void MenuButton::RetryLvl() {
    showInterstitial();
    loadScene(scene().buildIndex);
}

void MenuButton::MainMenu() { loadScene(0); }

void MenuButton::StartLvL(int lvlNumber) {
    showInterstitial();
    loadScene(lvlNumber);
}

void MenuButton::Liderboard() {
    showInterstitial();
    loadScene(std::string("LiderBoard"));
}

void MenuButton::ExitGame() { scene().system<wg::QuitRequest>().request(); }

void MenuButton::NextLvl() {
    showInterstitial();
    scene().time().timeScale = 1;
    const int next = scene().buildIndex + 1;
    if (!canLoad(std::to_string(next))) return;
    saveSlot();
    loadScene(next);
}

void MenuButton::StartNewGame() {
    showInterstitial();
    const int hero = wg::Prefs::getInt(GameController::kChoiceHeroKey, 0);
    if (const GameController::HeroSlotKeys* keys = GameController::heroSlotKeys(hero)) {
        wg::Prefs::setInt(keys->progress, 1);
        if (hero < kHeroesWhoseMoneyResets) wg::Prefs::setInt(keys->money, 0);
    }
    loadScene(1);
}

void MenuButton::ContinueGame() {
    showInterstitial();
    scene().time().timeScale = 1;
    if (const GameController::HeroSlotKeys* keys = GameController::chosenHeroSlotKeys())
        loadScene(levelToContinue(wg::Prefs::getInt(keys->progress, 0)));
}

// A hero who cleared the last level has progress one past it (the save always points at the next
// level); there is nothing further to load, so continue replays the last level instead of doing nothing.
int MenuButton::levelToContinue(int progress) {
    const int lastLevel = scene().system<wg::SceneManager>().sceneCount() - 1;
    if (lastLevel < 1 || progress <= lastLevel) return progress;
    wg::Log::info("MenuButton: progress " + std::to_string(progress) + " is past the last level, continuing at " +
                  std::to_string(lastLevel));
    return lastLevel;
}

void MenuButton::FinishCinematic() {
    showInterstitial();
    scene().time().timeScale = 1;
    const int hero = wg::Prefs::getInt(GameController::kChoiceHeroKey, 0);
    if (hero < 0 || hero >= 6) return;
    const std::string cinematic = kEndCinematics[hero];
    // From the last level's finish panel this is the only way on, so the cleared level is saved here.
    if (gc) {
        if (!canLoad(cinematic)) return;
        saveSlot();
    }
    loadScene(cinematic);
}

void MenuButton::ShopLevel() {
    showInterstitial();
    scene().time().timeScale = 1;
    if (!canLoad("Shop")) return;
    saveSlot();
    loadScene(std::string("Shop"));
}

void MenuButton::ShopMMLevel() { loadScene(std::string("ShopMainMenu")); }

WG_REGISTER(MenuButton) {
    type.field("gc", &MenuButton::gc)
        .method("RetryLvl", &MenuButton::RetryLvl)
        .method("MainMenu", &MenuButton::MainMenu)
        .method("StartLvL", &MenuButton::StartLvL)
        .method("Liderboard", &MenuButton::Liderboard)
        .method("ExitGame", &MenuButton::ExitGame)
        .method("NextLvl", &MenuButton::NextLvl)
        .method("StartNewGame", &MenuButton::StartNewGame)
        .method("ContinueGame", &MenuButton::ContinueGame)
        .method("FinishCinematic", &MenuButton::FinishCinematic)
        .method("ShopLevel", &MenuButton::ShopLevel)
        .method("ShopMMLevel", &MenuButton::ShopMMLevel);
}
