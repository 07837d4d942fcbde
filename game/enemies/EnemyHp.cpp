/*
 * Keeps an enemy's health from its level-adjusted start to its death. start() finds the hub, the
 * hero and the enemy's own motor; damage then lowers hpEnemy, refreshes the hub's bar if the hero
 * is aiming at this enemy, spawns a number and finally calls Die(). Hit effects are separate and
 * leave health alone.
 */
#include "game/enemies/EnemyHp.h"

#include <cstdio>

#include "engine/core/NumberFormat.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/ZombieMotor.h"
#include "game/level/GameController.h"
#include "game/localization/LocalizationManager.h"
#include "game/player/PlayerMotor.h"

namespace {

constexpr float kHitEffectLife = 2;

}  // namespace

// An enemy authored with 100 health starts with 60 at build index 1, 80 at 2, 90 at 3 and the full
// 100 elsewhere.
float EnemyHp::levelHealthCut(int buildIndex) {
    switch (buildIndex) {
        case 1:
            return 40;
        case 2:
            return 20;
        case 3:
            return 10;
        default:
            return 0;
    }
}

void EnemyHp::start() {
    if (LocalizationManager::GameLanguage == Languages::Russian) nameEnemy = rusNameEnemy;
    gc = scene().findComponentWithTag<GameController>("GameController");
    pm = scene().findComponentWithTag<PlayerMotor>("Player");
    zm = getComponent<ZombieMotor>();
    hpEnemy -= levelHealthCut(scene().buildIndex);
    // Taken after the cut, so the bar of an unhurt enemy is full.
    maxHpEnemy = hpEnemy;
}

std::string EnemyHp::healthText(float health) {
    // Seven significant digits: a third of damage reads 26.66667, not the float's full 26.666668.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(health));
    return text;
}

// The hero's eHp names his current target; comparing it with this keeps other enemies' damage off
// the shared bar.
bool EnemyHp::isHeroTarget() const { return pm && pm->eHp.get() == this; }

void EnemyHp::DamageToEnemy(float damage, bool headShot) {
    // An enemy already marked as dying ignores further hits, so they bring no new number and no
    // second Die().
    if (zm && zm->dieBool) return;
    hpEnemy -= damage;
    if (isHeroTarget() && gc) {
        // The fill is a fraction: 45 left of 60 gives 0.75. A maximum of zero gives an empty bar
        // instead of a division by zero.
        if (gc->enemyHpSlider) gc->enemyHpSlider->fillAmount = maxHpEnemy != 0 ? hpEnemy / maxHpEnemy : 0;
        if (gc->enemyHpText) gc->enemyHpText->text = healthText(hpEnemy);
    }
    showDamageNumber(damage, headShot);
    if (hpEnemy <= 0 && zm) zm->Die();
}

// The number spawns at the first body point, pitched by 90 degrees with a random turn, so
// successive numbers do not all face the same way. Without a template or that point the hit still
// counts but shows nothing.
void EnemyHp::showDamageNumber(float damage, bool headShot) {
    if (!tmpDamage || bodyPoints.empty() || !bodyPoints[0]) return;
    const wg::Quat flat = wg::quatFromEulerDegrees({90, static_cast<float>(random().range(0, 360)), 0});
    wg::GameObject* number = scene().instantiate(tmpDamage.get(), bodyPoints[0]->transform().position(), flat);
    wg::Text* label = number ? number->getComponentInChildren<wg::Text>(true) : nullptr;
    if (!label) return;
    label->text = wg::formatNumber(damage);
    if (headShot) label->color = wg::Color::red();
}

// Both arguments are indices, into bodyPoints and imactPref. An index out of range or an empty
// slot shows no effect, so lists of different lengths are allowed.
void EnemyHp::InstDamagePs(int ChosePOintOfBody, int numberEffect) {
    if (ChosePOintOfBody < 0 || ChosePOintOfBody >= static_cast<int>(bodyPoints.size())) return;
    if (numberEffect < 0 || numberEffect >= static_cast<int>(imactPref.size())) return;
    const wg::GameObject* point = bodyPoints[static_cast<std::size_t>(ChosePOintOfBody)].get();
    const wg::TemplateRef& effect = imactPref[static_cast<std::size_t>(numberEffect)];
    if (!point || !effect) return;
    scene().destroy(scene().instantiate(effect.get(), point->transform().position(), point->transform().rotation()),
                    kHitEffectLife);
}

WG_REGISTER(EnemyHp) {
    type.field("hpEnemy", &EnemyHp::hpEnemy)
        .field("maxHpEnemy", &EnemyHp::maxHpEnemy)
        .field("iconEnemy", &EnemyHp::iconEnemy)
        .field("nameEnemy", &EnemyHp::nameEnemy)
        .field("rusNameEnemy", &EnemyHp::rusNameEnemy)
        .field("bodyPoints", &EnemyHp::bodyPoints)
        .field("gc", &EnemyHp::gc)
        .field("zm", &EnemyHp::zm)
        .field("tmpDamage", &EnemyHp::tmpDamage)
        .field("imactPref", &EnemyHp::imactPref)
        .field("pm", &EnemyHp::pm)
        .method("DamageToEnemy", &EnemyHp::DamageToEnemy)
        .method("InstDamagePs", &EnemyHp::InstDamagePs);
}
