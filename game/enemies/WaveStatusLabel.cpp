/*
 * Looks up the GameController by tag once, then compares its portal life and enemy count with the
 * two labels after the frame's updates and rewrites a label only when its text differs.
 */
#include "game/enemies/WaveStatusLabel.h"

#include <algorithm>

#include "engine/core/NumberFormat.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/level/GameController.h"

void WaveStatusLabel::start() {
    gc = scene().findComponentWithTag<GameController>("GameController");
    // Fills both labels at once, so they don't wait for the first frame.
    lateUpdate();
}

void WaveStatusLabel::lateUpdate() {
    const GameController* hub = gc.get();
    if (!hub) return;
    // Written only on change: text layout is not free and this runs every frame.
    const std::string life = wg::formatNumber(hub->portalLifeCount);
    // A count below zero is shown as 0.
    const std::string enemies = wg::formatNumber(std::max(0.0f, hub->enemyCount));
    if (wg::Text* t = lifeText.get(); t && t->text != life) t->text = life;
    if (wg::Text* t = enemiesText.get(); t && t->text != enemies) t->text = enemies;
}

WG_REGISTER(WaveStatusLabel) {
    type.field("lifeText", &WaveStatusLabel::lifeText)
        .field("enemiesText", &WaveStatusLabel::enemiesText)
        .field("gc", &WaveStatusLabel::gc);
}
