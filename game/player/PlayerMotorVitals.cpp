// The hero's vitals: damage through armour, healing, armour regeneration, experience and levels,
// the pop-ups over the head, and the hooks the level controller calls around the round's end.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Saturating.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/level/GameController.h"
#include "game/localization/LocalizedString.h"
#include "game/player/PlayerMotor.h"

// ---------------------------------------------------------------- vitals

void PlayerMotor::showArmor() {
    if (!gc) return;
    if (gc->playerArmorSlider)
        gc->playerArmorSlider->fillAmount = maxArmorPlayer != 0 ? armorPlayer / maxArmorPlayer : 0;
    // The small shield is measured against 50, the limit of CountArmorPlus, and not against
    // maxArmorPlayer: 25 armour fills half of it.
    if (gc->playerArmorSmallShield) gc->playerArmorSmallShield->fillAmount = armorPlayer / 50.0f;
    if (gc->playerArmorText) gc->playerArmorText->text = wg::formatNumber(armorPlayer);
}

void PlayerMotor::showHealth() {
    if (!gc) return;
    // A maximum of 0 shows an empty bar instead of dividing by zero.
    if (gc->playerHpSlider) gc->playerHpSlider->fillAmount = maxHpPlayer != 0 ? hpPlayer / maxHpPlayer : 0;
    if (gc->playerHpText) gc->playerHpText->text = wg::formatNumber(hpPlayer);
}

void PlayerMotor::showLevel() {
    if (!gc || !gc->playerExpText) return;
    wg::Text& label = *gc->playerExpText;
    label.text =
        localized("Уровень " + wg::formatNumber(playerLvl), "Level " + wg::formatNumber(playerLvl), label.text);
}

void PlayerMotor::showExperience() {
    if (gc && gc->playerExpSlider) gc->playerExpSlider->fillAmount = nextLvlExp != 0 ? currentExpLvl / nextLvlExp : 0;
}

void PlayerMotor::DamageToPlayer(float _damage, bool armoredAttack) {
    if (immortality) return;
    // The pet's value is added with its sign, so -2 turns a hit of 10 into 8.
    float d = _damage + static_cast<float>(petSheepReduceDamage);
    // Armour takes the hit first and health only the rest: 5 armour against 8 damage gives -3, so
    // armour becomes 0 and health loses 3. An armoredAttack skips this block and takes the full
    // amount from health.
    if (!armoredAttack) {
        armorPlayer -= d;
        d = 0;
        if (armorPlayer < 0) {
            wg::Log::info(wg::formatNumber(armorPlayer));
            d = std::fabs(armorPlayer);
            armorPlayer = 0;
        }
        showArmor();
    }
    hpPlayer -= d;
    showHealth();
    if (damagePlayerAS) damagePlayerAS->play();
    if (gc && gc->damagePlayerPanel) {
        gc->damagePlayerPanel->rebind();
        gc->damagePlayerPanel->play("DamagePlayerPanelActive");
    }
    if (hpPlayer <= 0) {
        finish = true;
        hideLevelUpBanner();
        if (tPAnim) {
            tPAnim->rebind();
            tPAnim->play("Die");
        }
        if (gc) gc->PlayerDieNoHp();
        // callOnEnemies walks the stored list, so it is refreshed first to include enemies that
        // appeared since the last search.
        FindArrayEnenmys();
        callOnEnemies(&ZombieMotor::PlayerDieWaiting);
    }
}

void PlayerMotor::HealPlayerByKit() {
    hpPlayer = maxHpPlayer;
    showHealth();
}

void PlayerMotor::HealPet() {
    if (hpPlayer < maxHpPlayer) {
        hpPlayer += 1;
        showHealth();
    }
}

void PlayerMotor::CountArmorPlus() {
    // This regeneration stops at 50 whatever the maximum is, while AddArmorByCap goes on up to
    // maxArmorPlayer.
    if (armorPlayer < 50) {
        armorPlayer += 1;
        showArmor();
    }
}

void PlayerMotor::AddArmorByCap() {
    if (armorPlayer < maxArmorPlayer) {
        armorPlayer += 1;
        showArmor();
    }
}

void PlayerMotor::SetUpGCStatistic() {
    // Called once the hub has read the save slot, which gives 0 when the hero has none yet (a level
    // started directly): a hero is always at least level 1.
    if (playerLvl < 1) playerLvl = 1;
    showArmor();
    showHealth();
    showLevel();
    showExperience();
}

// ---------------------------------------------------------------- experience

void PlayerMotor::PlusExp(float _exp) {
    // The saturating sum stays at the limit of its type instead of overflowing. However large the
    // gain, one call raises the level by one at most.
    currentExpLvl = wg::saturatingAdd(currentExpLvl, _exp);
    if (currentExpLvl >= nextLvlExp) {
        playerLvl += 1;
        showLevel();
        LevelUpCour();
    }
    showExperience();
}

void PlayerMotor::LevelUpCour() {
    // An older routine still waiting would hide the new banner too early: with a second level two
    // seconds after the first, it would vanish after one second.
    stopRoutine(levelUpRoutine_);
    levelUpRoutine_ = startRoutine(LevelUp());
    popupOverHead(levelUpPref);
}

wg::Routine PlayerMotor::LevelUp() {
    // Out of play a result panel is up; the banner would only cover it.
    if (levelUp && !finish) levelUp->setActive(true);
    co_await wg::seconds(3);
    if (levelUp) levelUp->setActive(false);
}

void PlayerMotor::hideLevelUpBanner() {
    // Once the routine is stopped nothing else would take the banner down, so it is hidden here by
    // hand.
    stopRoutine(levelUpRoutine_);
    if (levelUp) levelUp->setActive(false);
}

void PlayerMotor::popupOverHead(const wg::TemplateRef& popup) {
    if (!popup || !headPs) return;
    // The random angle keeps pop-ups from all lying the same way round.
    const float turn = static_cast<float>(random().range(0, 360));
    scene().instantiate(popup.get(), headPs->transform().position(), wg::quatFromEulerDegrees({90, turn, 0}));
}

void PlayerMotor::NoLvlForTraps() { popupOverHead(noLvlForPraf); }
void PlayerMotor::NoCoinsForTrap() { popupOverHead(noCoinsPref); }

// ---------------------------------------------------------------- round hooks

void PlayerMotor::FinishGamePm() {
    finish = true;
    hideLevelUpBanner();
    if (tPAnim) tPAnim->play("FinishRound");
}

void PlayerMotor::PortalDieEnemyStop() {
    // The list is collected here and used again by ContinuedGamePortalAd, which wakes the enemies
    // without a new search.
    FindArrayEnenmys();
    callOnEnemies(&ZombieMotor::PlayerDieWaiting);
    finish = true;
    hideLevelUpBanner();
    if (tPAnim) tPAnim->rebind();
}

void PlayerMotor::ContinuedGamePortalAd() {
    if (gc) gc->ShowPlayCanvas();
    finish = false;
    // The rebind in PortalDieEnemyStop may have cut off an attack before its end event, and a flag
    // left set would block weapon changes and most attacks.
    actionAttack = false;
    setPickAxeStriking(false);
    callOnEnemies(&ZombieMotor::PlayerConinueGame);
}

void PlayerMotor::ContinueAdGame() {
    // The death pose may be held by any state (or a finished clip that never transitions): a rebind
    // puts every animated limb back in its bind pose and the animator in its standing default.
    if (tPAnim) {
        tPAnim->rebind();
        // The flag stays up for the first four seconds of reviveSequence, which lowers it again.
        tPAnim->setBool("ContinueGame", true);
    }
    startRoutine(reviveSequence());
}

wg::Routine PlayerMotor::reviveSequence() {
    HealPlayerByKit();
    // DamageToPlayer returns at once while this is set. It is raised before the first wait and
    // lowered after the second, so protection lasts 4 + 10 = 14 seconds, the last ten of them with
    // finish already cleared.
    immortality = true;
    if (aegis) aegis->setActive(true);
    if (tPAnim) tPAnim->setBool("Run", false);
    actionAttack = false;
    setPickAxeStriking(false);
    if (gc) gc->ShowPlayCanvas();
    co_await wg::seconds(4);

    if (tPAnim) tPAnim->setBool("ContinueGame", false);
    finish = false;
    // This reaches the enemies listed at the last search; the sphere query below looks at the
    // scene itself, within 10 units of the hero.
    callOnEnemies(&ZombieMotor::PlayerConinueGame);
    auto& physics = scene().system<wg::PhysicsWorld>();
    for (wg::Collider* c : physics.overlapSphere(transform().position(), 10)) {
        if (!c->gameObject()->compareTag("Enemy")) continue;
        if (ZombieMotor* motor = c->gameObject()->getComponent<ZombieMotor>()) motor->IceSpell();
    }
    co_await wg::seconds(10);

    if (aegis) aegis->setActive(false);
    immortality = false;
}
