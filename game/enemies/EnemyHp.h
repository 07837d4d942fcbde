// EnemyHp: one enemy's health. Every kind of damage goes through DamageToEnemy, which shows the
// floating number over the head, keeps the HUD bar of the hero's current target up to date and
// hands a finished enemy to its ZombieMotor.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

class GameController;
class PlayerMotor;
class ZombieMotor;

class EnemyHp : public wg::Component {
public:
    float hpEnemy = 0;
    float maxHpEnemy = 0;
    wg::AssetRef<wg::Sprite> iconEnemy;
    std::string nameEnemy;
    std::string rusNameEnemy;
    std::vector<wg::Ref<wg::GameObject>> bodyPoints;
    wg::Ref<GameController> gc;
    wg::Ref<ZombieMotor> zm;
    wg::TemplateRef tmpDamage;
    std::vector<wg::TemplateRef> imactPref;
    wg::Ref<PlayerMotor> pm;

    void start() override;

    void DamageToEnemy(float damage, bool headShot);
    void InstDamagePs(int ChosePOintOfBody, int numberEffect);

    // Health taken off per level so the first levels are gentler; index = build index.
    static float levelHealthCut(int buildIndex);
    // Health as the enemy info panel shows it: general form, up to 7 significant digits.
    static std::string healthText(float health);

private:
    bool isHeroTarget() const;
    void showDamageNumber(float damage, bool headShot);
};
