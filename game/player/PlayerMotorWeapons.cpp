// The hero's weapons and targeting: the attack-type table, putting a type in hand, the action
// button's handlers, the shot and end events of the animations, and the per-frame target pick.
#include <algorithm>
#include <optional>

#include "engine/core/ElementAt.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/enemies/EnemyHp.h"
#include "game/enemies/ZombieMotor.h"
#include "game/level/GameController.h"
#include "game/player/PlayerMotor.h"

// ---------------------------------------------------------------- weapons

namespace {

// Puts an attack type in the hero's hands, binds the attack button to its handler, and lets the
// handler start an animation whose events fire the shot and end the action. _typeAttack selects
// the ammunition counter, and the table here gives the models to show for a type. actionAttack
// marks a running action and blocks weapon changes until an end event clears it. Enemies listed by
// FindArrayEnenmys are searched by trackTarget, which leaves the nearest in followGO for aimPoint
// and PickAxeAttack.
struct AttackType {
    std::vector<std::size_t> models;  // indices into weaponsOnBody
};

// Models in hand by attack type 1..7 (index 1 and 2 are the two pistols).
const AttackType kAttackTypes[8] = {{{}}, {{0}}, {{1, 2}}, {{3}}, {{4}}, {{5}}, {{6}}, {{7}}};

// Local Euler angles for the muzzles, used by aimPoint when there is no body point to aim at.
const wg::Vec3 kBowAim{93.088f, -46.161f, -46.07f};
const wg::Vec3 kPistolAim{90, 0, -90};
const wg::Vec3 kRifleAim{0, 90, 90};

}  // namespace

void PlayerMotor::bindAction(void (PlayerMotor::*handler)()) {
    if (!gc || !gc->attackBtn) return;
    // Old listeners go first, so one press runs one handler. A null handler stops after this and
    // leaves the button without an action.
    gc->attackBtn->removeAllListeners();
    if (!handler) return;
    // The listener holds a Ref and not a bare pointer, because the button may outlive the hero; a
    // press then does nothing.
    gc->attackBtn->addListener([self = wg::Ref<PlayerMotor>(this), handler] {
        if (PlayerMotor* p = self.get()) (p->*handler)();
    });
}

void PlayerMotor::EnebleWeapon(int t) {
    // Nothing changes during an action, so a caller that must switch weapons has to clear
    // actionAttack first, as ActionEndHealKit does.
    if (actionAttack) return;
    // Both tables below have eight entries, indexed directly by the type.
    if (t < 0 || t > 7) return;
    setPickAxeStriking(false);
    for (auto& model : weaponsOnBody)
        if (model) model->setActive(false);
    // Type 0 means empty hands: the models stay hidden and the button loses its handler.
    // _typeAttack is left to the caller.
    if (t == 0) {
        bindAction(nullptr);
        return;
    }
    // The pickaxe sets up the button's look and its own _typeAttack here, so it can be put in hand
    // without PickUpWeapon, which does this for a picked-up weapon.
    if (t == 7) {
        _typeAttack = 7;
        if (GameController* hub = gc.get()) {
            hub->slotNumberActionButton = 0;
            hub->attacbtnNoEmpty = true;
            if (hub->actionBtnAmmoText) hub->actionBtnAmmoText->text.clear();
            if (hub->attackBtnImage) hub->attackBtnImage->color = wg::Color::white();
            if (hub->attackBtnWeaponSprite) hub->attackBtnWeaponSprite->sprite = hub->pixAxeSprite;
            if (hub->ammoTypeActionBtnImage) hub->ammoTypeActionBtnImage->sprite = hub->emptyImg;
        }
    }
    wg::Log::info("Type" + std::to_string(t));
    // Type 2 shows models 1 and 2, one pistol for each hand; from type 3 on, the model index
    // equals the type.
    for (std::size_t m : kAttackTypes[t].models)
        if (m < weaponsOnBody.size() && weaponsOnBody[m]) weaponsOnBody[m]->setActive(true);
    // The order must match kAttackTypes; a new type needs an entry in both tables and a wider
    // range check above.
    static void (PlayerMotor::*const handlers[8])() = {nullptr,
                                                       &PlayerMotor::Bow,
                                                       &PlayerMotor::PistolsTwo,
                                                       &PlayerMotor::ShootGun,
                                                       &PlayerMotor::RiffleAk,
                                                       &PlayerMotor::HealingKit,
                                                       &PlayerMotor::ArmorCup,
                                                       &PlayerMotor::PickAxe};
    bindAction(handlers[t]);
}

void PlayerMotor::PickUpWeapon(int typeAttack, wg::Color colorBtn, wg::AssetRef<wg::Sprite> spriteBtn,
                               wg::AssetRef<wg::Sprite> spriteAmmo, int slotNumber, int _typeLegendary) {
    // EnebleWeapon would refuse during an action anyway, but only after the button had changed, so
    // the test comes before any of it.
    if (openChest || actionAttack) return;
    if (changeStaff) changeStaff->play();
    GameController* hub = gc.get();
    if (hub) {
        hub->slotNumberActionButton = slotNumber;
        hub->attacbtnNoEmpty = true;
    }
    _typeAttack = typeAttack;
    if (hub) {
        if (hub->attackBtnImage) hub->attackBtnImage->color = colorBtn;
        if (hub->attackBtnWeaponSprite) hub->attackBtnWeaponSprite->sprite = spriteBtn;
        if (hub->ammoTypeActionBtnImage) hub->ammoTypeActionBtnImage->sprite = spriteAmmo;
    }
    EnebleWeapon(_typeAttack);
    if (hub) {
        hub->UpdateAmmoInvCountText();
        hub->typeOfWeaponLegendary = _typeLegendary;
    }
}

// Counters start at type 1, so the bow uses ammoCount[0] and the rifle ammoCount[3]. The result is
// null without a hub, and callers must test it.
int* PlayerMotor::ammoOfHand() { return gc ? wg::elementAt(gc->ammoCount, _typeAttack - 1) : nullptr; }

void PlayerMotor::useItem(int rounds, const char* state) {
    if (openChest || actionAttack) return;
    int* count = ammoOfHand();
    if (!count || *count <= 0) return;
    // The flag goes up before the animation plays and stays up until its end event, so a second
    // press in between spends nothing.
    actionAttack = true;
    *count -= rounds;
    // gc needs no test here, since ammoOfHand returns a counter only when the hub exists.
    gc->UpdateAmmoInvCountText();
    if (tPAnim) tPAnim->play(state);
}

void PlayerMotor::Bow() { useItem(1, "Bow"); }
// Both rounds are paid at the press; PistolRShoot and PistolLShoot then fire without touching the
// counter.
void PlayerMotor::PistolsTwo() { useItem(2, "ShotingPistols"); }
void PlayerMotor::ShootGun() { useItem(1, "ShootGun"); }
void PlayerMotor::HealingKit() { useItem(1, "Healing"); }
void PlayerMotor::ArmorCup() { useItem(1, "DropArmorCup"); }

void PlayerMotor::RiffleAk() {
    int* count = ammoOfHand();
    if (openChest || !count || *count <= 0) return;
    // The rifle's button is a toggle. The first press only starts the animation, and AkShoot
    // raises actionAttack with each shot; a press after that finds the flag set and stops the
    // fire.
    if (!actionAttack) {
        if (tPAnim) tPAnim->play("ShootingAkRiffle");
        return;
    }
    if (tPAnim) tPAnim->rebind();
    actionAttack = false;
    if (tPAnim) tPAnim->play("Idle");
}

void PlayerMotor::PickAxe() {
    if (openChest || actionAttack) return;
    actionAttack = true;
    if (tPAnim) tPAnim->play("PickAxe");
}

void PlayerMotor::aimPoint(std::size_t point, std::optional<wg::Vec3> defaultEuler) {
    if (point >= bulletInstPoint.size() || !bulletInstPoint[point]) return;
    wg::Transform& muzzle = bulletInstPoint[point]->transform();
    EnemyHp* target = followGO ? followGO->getComponent<EnemyHp>() : nullptr;
    // Without a target, or when the chosen body point is empty, control falls through to the
    // default direction below.
    if (followGO && target && !target->bodyPoints.empty()) {
        const auto& bodyPoint =
            target
                ->bodyPoints[static_cast<std::size_t>(random().range(0, static_cast<int>(target->bodyPoints.size())))];
        if (bodyPoint) {
            muzzle.setRotation(wg::lookRotation(bodyPoint->transform().position() - muzzle.position(), wg::kVecUp));
            return;
        }
    }
    // The muzzle keeps the rotation of its last aimed shot, so it has to be put back here, or the
    // next shot without a target would still follow the old direction relative to the hero's body.
    if (defaultEuler)
        muzzle.setLocalEulerAngles(*defaultEuler);
    else if (point < muzzleRest_.size())
        muzzle.setLocalRotation(muzzleRest_[point]);
}

// Copies the muzzle's present position and rotation, so aimPoint must run first. The result is
// null when the template or the muzzle is missing.
wg::GameObject* PlayerMotor::shoot(std::size_t templateIndex, std::size_t point) {
    if (templateIndex >= bulletsPref.size() || !bulletsPref[templateIndex]) return nullptr;
    if (point >= bulletInstPoint.size() || !bulletInstPoint[point]) return nullptr;
    const wg::Transform& from = bulletInstPoint[point]->transform();
    return scene().instantiate(bulletsPref[templateIndex].get(), from.position(), from.rotation());
}

void PlayerMotor::instBullet() {
    aimPoint(0, kBowAim);
    shoot(0, 0);
}

void PlayerMotor::PistolRShoot() {
    // The pistols share bullet template 1 but leave from muzzles 1 and 2.
    aimPoint(1, kPistolAim);
    shoot(1, 1);
}

void PlayerMotor::PistolLShoot() {
    aimPoint(2, kPistolAim);
    shoot(1, 2);
}

void PlayerMotor::ShotGunShoot() {
    // Aimed like the other guns; without a target the muzzle keeps the avatar's own direction.
    aimPoint(3, std::nullopt);
    shoot(2, 3);
}

void PlayerMotor::AkShoot() {
    aimPoint(4, kRifleAim);
    int* count = ammoOfHand();
    // An empty counter ends the burst from inside the animation event; clearing the flag lets the
    // player change weapons again.
    if (!count || *count <= 0) {
        actionAttack = false;
        if (tPAnim) tPAnim->play("Idle");
        return;
    }
    actionAttack = true;
    *count -= 1;
    gc->UpdateAmmoInvCountText();
    shoot(3, 4);
}

// Leaves from muzzle 5 without aiming, in whatever direction that point has.
void PlayerMotor::ArmorCupIstPref() { shoot(4, 5); }

void PlayerMotor::PickAxeAttack() {
    // The strike: from here to the swing's end the blade mines what it enters.
    setPickAxeStriking(true);
    wg::GameObject* target = followGO.get();
    // The target must be within 4 units to be hurt, but the blade above is switched on even with
    // no enemy in reach.
    if (!target || glm::distance(target->transform().position(), transform().position()) > 4) return;
    EnemyHp* hp = target->getComponent<EnemyHp>();
    if (!hp || hp->bodyPoints.empty()) return;
    const int p = random().range(0, static_cast<int>(hp->bodyPoints.size()));
    const float d = playerDamage + static_cast<float>(gc ? gc->petDamagetoEnemy : 0);
    // Body point 0 takes double damage: with playerDamage 10 and a pet bonus of 2, it loses 24 and
    // any other point 12.
    if (p == 0)
        hp->DamageToEnemy(2 * d, true);
    else
        hp->DamageToEnemy(d, false);
    hp->InstDamagePs(p, 0);
    if (ZombieMotor* motor = target->getComponent<ZombieMotor>()) motor->SetTarget();
}

void PlayerMotor::ActionEnd() {
    actionAttack = false;
    setPickAxeStriking(false);
}

void PlayerMotor::ActionEndHealKit() {
    actionAttack = false;
    // Ends the strike as ActionEnd does, so the blade stops mining.
    setPickAxeStriking(false);
    int* count = ammoOfHand();
    // When the last item is used up, its slot and button are removed and the hands emptied.
    // EnebleWeapon(0) works only because actionAttack was cleared above.
    if (count && *count <= 0) {
        if (gc) {
            gc->DeleteSlot();
            gc->DeleteActionBtn();
        }
        _typeAttack = 0;
        EnebleWeapon(0);
    }
}

// ---------------------------------------------------------------- targeting

void PlayerMotor::trackTarget(float dt) {
    // T1: the nearest listed enemy; a later entry wins only when strictly nearer.
    const wg::Vec3 here = transform().position();
    wg::GameObject* nearest = nullptr;
    float best = 0;
    for (const auto& ref : enemyGoArray) {
        wg::GameObject* enemy = ref.get();
        if (!enemy) continue;
        const wg::Vec3 d = enemy->transform().position() - here;
        const float dist = glm::dot(d, d);
        if (!nearest || dist < best) {
            nearest = enemy;
            best = dist;
        }
    }
    // With no enemy listed, followGO is not overwritten and keeps its last value.
    if (nearest) {
        followGO = nearest;
        eHp = nearest->getComponent<EnemyHp>();
        zm = nearest->getComponent<ZombieMotor>();
    }
    // T2: move the aim marker and the info panel to a new target.
    wg::GameObject* current = followGO.get();
    wg::GameObject* previous = oldFollowGO.get();
    // Marker and panel change only when the target does; the old marker goes off before the new
    // one lights up.
    if (previous && previous != current)
        if (auto* old = previous->getComponent<ZombieMotor>(); old && old->aimPoint) old->aimPoint->setActive(false);
    if (current && current != previous) {
        if (zm && zm->aimPoint) zm->aimPoint->setActive(true);
        if (gc) gc->SetInfoEnemy(current);
    }
    // T3
    if (!current && gc) gc->UnSetInfoEnemy();
    oldFollowGO = followGO;
    // T4: face the target while acting (the pickaxe only turns within 6 units).
    if (actionAttack && current && (_typeAttack != 7 || glm::distance(current->transform().position(), here) <= 6)) {
        // Multiplying by 100 makes the turn complete in one frame from 10 ms up: 16 ms gives 1.6,
        // clamped to 1, while 5 ms turns halfway.
        const wg::Quat look = wg::lookRotation(current->transform().position() - here, wg::kVecUp);
        transform().setRotation(glm::slerp(transform().rotation(), look, std::clamp(dt * 100, 0.0f, 1.0f)));
    }
}

void PlayerMotor::FindArrayEnenmys() {
    // The list is a snapshot: an enemy that appears later is neither targeted nor called until the
    // next refresh.
    enemyGoArray.clear();
    for (wg::GameObject* enemy : scene().findAllWithTag("Enemy")) enemyGoArray.emplace_back(enemy);
}

void PlayerMotor::callOnEnemies(void (ZombieMotor::*operation)()) {
    // An entry destroyed since the last refresh is skipped.
    for (const auto& ref : enemyGoArray)
        if (wg::GameObject* enemy = ref.get())
            if (ZombieMotor* motor = enemy->getComponent<ZombieMotor>()) (motor->*operation)();
}
