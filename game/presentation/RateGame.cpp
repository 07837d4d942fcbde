/*
 * Decides at start whether the prompt stays, from the chosen hero's saved level and the saved
 * "Rate" flag, and otherwise destroys its own object. WebLink sets that flag for later starts to
 * read.
 */
#include "game/presentation/RateGame.h"

#include "engine/core/TypeBuilder.h"
#include "engine/platform/OpenLink.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/level/GameController.h"
#include "game/presentation/StoreLink.h"

const char* RateGame::storeLink() { return kStoreLink; }

void RateGame::start() {
    const int hero = wg::Prefs::getInt(GameController::kChoiceHeroKey, 0);
    // When no keys come back, heroLVl keeps its registered value, 0 by default, which is below the
    // limit.
    if (const GameController::HeroSlotKeys* keys = GameController::heroSlotKeys(hero))
        heroLVl = wg::Prefs::getFloat(keys->level, 0);
    if (wg::Prefs::getInt(kRateKey, 0) == 1 || heroLVl < kLowestHeroLevel) scene().destroy(gameObject());
}

void RateGame::WebLink() {
    wg::Prefs::setInt(kRateKey, 1);
    wg::OpenLink::open(kStoreLink);
    scene().destroy(gameObject());
}

WG_REGISTER(RateGame) { type.field("heroLVl", &RateGame::heroLVl).method("WebLink", &RateGame::WebLink); }
