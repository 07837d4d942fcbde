/*
 * Raises a hero whose level is below heroLevel up to it on the first update, before
 * SetUpGCStatistic is called, so that call already sees the new level.
 */
#include "game/level/LevelStartHero.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/player/PlayerMotor.h"

void LevelStartHero::start() { pm = scene().findComponentWithTag<PlayerMotor>("Player"); }

void LevelStartHero::update() {
    setEnabled(false);  // once: later level-ups are the hero's own
    PlayerMotor* hero = pm.get();
    if (!hero || hero->playerLvl >= heroLevel) return;
    hero->playerLvl = heroLevel;
    hero->SetUpGCStatistic();
}

WG_REGISTER(LevelStartHero) { type.field("heroLevel", &LevelStartHero::heroLevel); }
