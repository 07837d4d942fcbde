#include "game/player/PlayerMotor.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/enemies/EnemyHp.h"
#include "game/enemies/ZombieMotor.h"
#include "game/level/GameController.h"
#include "game/localization/LocalizedString.h"
#include "game/player/FixedTouchField.h"
#include "game/player/PlayerAvatarhelper.h"

namespace {

template <class T>
wg::Ref<T> componentOnTag(wg::Scene& scene, const char* tag) {
    wg::GameObject* o = scene.findWithTag(tag);
    return o ? wg::Ref<T>(o->getComponent<T>()) : wg::Ref<T>();
}

}  // namespace

void PlayerMotor::awake() {
    InstPlayer();
    findSceneParts();
    if (GameController* hub = gc.get()) {
        const wg::Ref<PlayerMotor> self(this);
        if (hub->jumpBtn) hub->jumpBtn->addListener([self] {
            if (self) self->Jump();
        });
        if (hub->pixAxeBtn) hub->pixAxeBtn->addListener([self] {
            if (self) self->EnebleWeapon(7);
        });
    }
    maxHpPlayer = hpPlayer;
    if (playerLvl == 0) playerLvl = 1;
    _typeAttack = 7;
    EnebleWeapon(7);
}

void PlayerMotor::start() {
    invokeRepeating("FindArrayEnenmys", 1, 0.25f);
    invokeRepeating("CountArmorPlus", 1, 1);
}

void PlayerMotor::InstPlayer() {
    int index = wg::Prefs::getInt("ChoiceHero", 0);
    if (index < 0 || index >= static_cast<int>(playersArray.size())) {
        wg::Log::error("ChoiceHero " + std::to_string(index) + " has no avatar; using the first");
        index = 0;
    }
    if (playersArray.empty() || !playersArray[static_cast<std::size_t>(index)]) return;
    wg::GameObject* avatar = scene().instantiate(playersArray[static_cast<std::size_t>(index)].get(), gameObject());
    if (!avatar) return;
    // The avatar's parts become the hero's own children, so animations address them from the hero.
    const auto parts = avatar->transform().children();
    for (wg::GameObject* part : parts) part->transform().setParent(&gameObject()->transform(), true);

    pAvHelp = getComponentInChildren<PlayerAvatarhelper>(true);
    PlayerAvatarhelper* help = pAvHelp.get();
    if (!help) return;
    for (std::size_t i = 0; i < weaponsOnBody.size() && i < help->weaponsOnBody.size(); ++i)
        weaponsOnBody[i] = help->weaponsOnBody[i];
    // The last point is the hero's own (set in the level), not the avatar's.
    for (std::size_t i = 0; i + 1 < bulletInstPoint.size() && i < help->bulletInstPoint.size(); ++i)
        bulletInstPoint[i] = help->bulletInstPoint[i];
    aegis = help->aegis;
}

void PlayerMotor::findSceneParts() {
    wg::Scene& s = scene();
    gc = componentOnTag<GameController>(s, "GameController");
    tField = componentOnTag<FixedTouchField>(s, "TouchField");
    cameraMain = componentOnTag<wg::Camera>(s, "MainCamera");
    joystikMove = componentOnTag<wg::FloatingJoystick>(s, "FloatingJoystick");
    shadow = s.findWithTag("Shadow");
    controller = getComponent<wg::CharacterMover>();
    tPAnim = getComponent<wg::Animator>();
    if (tPAnim) tPAnim->rebind();
}

void PlayerMotor::update() {
    if (finish || openChest) return;
    const float dt = time().deltaTime;
    probeGround();
    fall(dt);
    if (wg::Input::getKeyDown("space") && isGrounded) Jump();
    readInput();
    run(dt);
    if (tField) z = std::clamp(z + tField->TouchDist.y / -200.0f, 1.0f, 7.0f);
    trackTarget(dt);
    placeShadow();
}

void PlayerMotor::probeGround() {
    isGrounded = false;
    if (groundCheck) {
        auto& physics = scene().system<wg::PhysicsWorld>();
        isGrounded = !physics
                           .overlapSphere(groundCheck->transform().position(), groundDistance,
                                          static_cast<std::uint32_t>(groundMask))
                           .empty();
    }
    if (isGrounded && velocity.y < 0) {
        velocity.y = -2;
        if (controller) controller->stepOffset = 0.6f;
    }
}

void PlayerMotor::fall(float dt) {
    velocity.y += gravity * dt;
    if (controller) controller->move(velocity * dt);
}

void PlayerMotor::readInput() {
    horizontal = (joystikMove ? joystikMove->horizontal() : 0.0f) + wg::Input::getAxisRaw("Horizontal");
    vertical = (joystikMove ? joystikMove->vertical() : 0.0f) + wg::Input::getAxis("Vertical");
}

void PlayerMotor::run(float dt) {
    wg::Vec3 direction(horizontal, 0, vertical);
    direction = glm::length(direction) > 0.00001f ? glm::normalize(direction) : wg::Vec3(0);
    if (actionAttack) direction = wg::Vec3(0);
    if (glm::length(direction) < 0.1f) {
        if (tPAnim) tPAnim->setBool("Run", false);
        return;
    }
    if (tPAnim) tPAnim->setBool("Run", true);
    const float cameraYaw = cameraMain ? cameraMain->transform().eulerAngles().y : 0.0f;
    const float targetAngle = glm::degrees(std::atan2(direction.x, direction.z)) + cameraYaw;
    const float yaw = wg::smoothDampAngle(transform().eulerAngles().y, targetAngle, turnSmoothVelocity, turnSmoothTime,
                                          std::numeric_limits<float>::infinity(), dt);
    transform().setRotation(wg::quatFromEulerDegrees({0, yaw, 0}));
    const wg::Vec3 heading = wg::quatFromEulerDegrees({0, targetAngle, 0}) * wg::kVecForward;
    if (controller) controller->move(glm::normalize(heading) * speed * dt);
}

void PlayerMotor::placeShadow() {
    if (!shadow) return;
    auto hit = scene().system<wg::PhysicsWorld>().raycast(transform().position(), {0, -1, 0});
    if (!hit) return;
    hitShadow = hit->point;
    shadow->transform().setPosition(hit->point + wg::Vec3(0, 0.01f, 0));
}

void PlayerMotor::lateUpdate() { followCamera(time().deltaTime); }

void PlayerMotor::followCamera(float dt) {
    if (cameraMain) {
        wg::Transform& cam = cameraMain->transform();
        const wg::Vec3 hero = transform().position();
        const wg::Vec3 goal = hero + glm::angleAxis(glm::radians(CameraAngle), wg::kVecUp) * wg::Vec3(0, z, v);
        cam.setPosition(wg::slerpVector(cam.position(), goal, dt * 10));
        const wg::Quat look = wg::lookRotation(hero + wg::Vec3(0, 2, 0) - cam.position(), wg::kVecUp);
        cam.setRotation(glm::slerp(cam.rotation(), look, std::clamp(dt * 40, 0.0f, 1.0f)));
    }
    if (tField) CameraAngle += tField->TouchDist.x * CameraAngleSpeed;
}

void PlayerMotor::Jump() {
    if (openChest || actionAttack || !isGrounded) return;
    if (jumpPlayerAS) jumpPlayerAS->play();
    velocity.y = std::sqrt(jumpHight * -2 * gravity);
    if (controller) controller->stepOffset = 0;
    if (tPAnim) {
        tPAnim->rebind();
        tPAnim->play("Jump");
    }
}

void PlayerMotor::AudioRun() {
    if (!stepPlayerAS) return;
    stepPlayerAS->volume = random().range(0.1f, 0.3f);
    stepPlayerAS->pitch = random().range(1.8f, 2.1f);
    stepPlayerAS->play();
}

// ---------------------------------------------------------------- weapons

namespace {

struct AttackType {
    std::vector<std::size_t> models;  // indices into weaponsOnBody
};

// Models in hand by attack type 1..7 (index 1 and 2 are the two pistols).
const AttackType kAttackTypes[8] = {{{}}, {{0}}, {{1, 2}}, {{3}}, {{4}}, {{5}}, {{6}}, {{7}}};

const wg::Vec3 kBowAim{93.088f, -46.161f, -46.07f};
const wg::Vec3 kPistolAim{90, 0, -90};
const wg::Vec3 kRifleAim{0, 90, 90};

}  // namespace

void PlayerMotor::bindAction(void (PlayerMotor::*handler)()) {
    if (!gc || !gc->attackBtn) return;
    gc->attackBtn->removeAllListeners();
    if (!handler) return;
    gc->attackBtn->addListener([self = wg::Ref<PlayerMotor>(this), handler] {
        if (PlayerMotor* p = self.get()) (p->*handler)();
    });
}

void PlayerMotor::EnebleWeapon(int t) {
    if (actionAttack) return;
    if (t < 0 || t > 7) return;
    for (auto& model : weaponsOnBody)
        if (model) model->setActive(false);
    if (t == 0) {
        bindAction(nullptr);
        return;
    }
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
    for (std::size_t m : kAttackTypes[t].models)
        if (m < weaponsOnBody.size() && weaponsOnBody[m]) weaponsOnBody[m]->setActive(true);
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

int* PlayerMotor::ammoOfHand() {
    if (!gc || _typeAttack < 1 || _typeAttack > static_cast<int>(gc->ammoCount.size())) return nullptr;
    return &gc->ammoCount[static_cast<std::size_t>(_typeAttack - 1)];
}

void PlayerMotor::useItem(int rounds, const char* state) {
    if (openChest || actionAttack) return;
    int* count = ammoOfHand();
    if (!count || *count <= 0) return;
    actionAttack = true;
    *count -= rounds;
    gc->UpdateAmmoInvCountText();
    if (tPAnim) tPAnim->play(state);
}

void PlayerMotor::Bow() { useItem(1, "Bow"); }
void PlayerMotor::PistolsTwo() { useItem(2, "ShotingPistols"); }
void PlayerMotor::ShootGun() { useItem(1, "ShootGun"); }
void PlayerMotor::HealingKit() { useItem(1, "Healing"); }
void PlayerMotor::ArmorCup() { useItem(1, "DropArmorCup"); }

void PlayerMotor::RiffleAk() {
    int* count = ammoOfHand();
    if (openChest || !count || *count <= 0) return;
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

void PlayerMotor::aimPoint(std::size_t point, const wg::Vec3& defaultEuler) {
    if (point >= bulletInstPoint.size() || !bulletInstPoint[point]) return;
    wg::Transform& muzzle = bulletInstPoint[point]->transform();
    EnemyHp* target = followGO ? followGO->getComponent<EnemyHp>() : nullptr;
    if (followGO && target && !target->bodyPoints.empty()) {
        const auto& bodyPoint = target->bodyPoints[static_cast<std::size_t>(
            random().range(0, static_cast<int>(target->bodyPoints.size())))];
        if (bodyPoint) {
            muzzle.setRotation(wg::lookRotation(bodyPoint->transform().position() - muzzle.position(), wg::kVecUp));
            return;
        }
    }
    muzzle.setLocalEulerAngles(defaultEuler);
}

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
    aimPoint(1, kPistolAim);
    shoot(1, 1);
}

void PlayerMotor::PistolLShoot() {
    aimPoint(2, kPistolAim);
    shoot(1, 2);
}

void PlayerMotor::ShotGunShoot() { shoot(2, 3); }

void PlayerMotor::AkShoot() {
    aimPoint(4, kRifleAim);
    int* count = ammoOfHand();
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

void PlayerMotor::ArmorCupIstPref() { shoot(4, 5); }

void PlayerMotor::PickAxeAttack() {
    wg::GameObject* target = followGO.get();
    if (!target || glm::distance(target->transform().position(), transform().position()) > 4) return;
    EnemyHp* hp = target->getComponent<EnemyHp>();
    if (!hp || hp->bodyPoints.empty()) return;
    const int p = random().range(0, static_cast<int>(hp->bodyPoints.size()));
    const float d = playerDamage + static_cast<float>(gc ? gc->petDamagetoEnemy : 0);
    if (p == 0) hp->DamageToEnemy(2 * d, true);
    else hp->DamageToEnemy(d, false);
    hp->InstDamagePs(p, 0);
    if (ZombieMotor* motor = target->getComponent<ZombieMotor>()) motor->SetTarget();
}

void PlayerMotor::ActionEnd() { actionAttack = false; }

void PlayerMotor::ActionEndHealKit() {
    actionAttack = false;
    int* count = ammoOfHand();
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
    if (nearest) {
        followGO = nearest;
        eHp = nearest->getComponent<EnemyHp>();
        zm = nearest->getComponent<ZombieMotor>();
    }
    // T2: move the aim marker and the info panel to a new target.
    wg::GameObject* current = followGO.get();
    wg::GameObject* previous = oldFollowGO.get();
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
    if (actionAttack && current &&
        (_typeAttack != 7 || glm::distance(current->transform().position(), here) <= 6)) {
        const wg::Quat look = wg::lookRotation(current->transform().position() - here, wg::kVecUp);
        transform().setRotation(glm::slerp(transform().rotation(), look, std::clamp(dt * 100, 0.0f, 1.0f)));
    }
}

void PlayerMotor::FindArrayEnenmys() {
    enemyGoArray.clear();
    for (wg::GameObject* enemy : scene().findAllWithTag("Enemy")) enemyGoArray.emplace_back(enemy);
}

void PlayerMotor::callOnEnemies(const char* method) {
    // Enemies answer these by name; an entry destroyed since the last refresh is skipped.
    for (const auto& ref : enemyGoArray) {
        wg::GameObject* enemy = ref.get();
        if (!enemy) continue;
        for (wg::Component* c : enemy->components())
            if (c->type().method(method)) c->callMethod(method);
    }
}

// ---------------------------------------------------------------- vitals

void PlayerMotor::showArmor() {
    if (!gc) return;
    if (gc->playerArmorSlider) gc->playerArmorSlider->fillAmount = maxArmorPlayer != 0 ? armorPlayer / maxArmorPlayer : 0;
    if (gc->playerArmorSmallShield) gc->playerArmorSmallShield->fillAmount = armorPlayer / 50.0f;
    if (gc->playerArmorText) gc->playerArmorText->text = wg::formatNumber(armorPlayer);
}

void PlayerMotor::showHealth() {
    if (!gc) return;
    if (gc->playerHpSlider) gc->playerHpSlider->fillAmount = maxHpPlayer != 0 ? hpPlayer / maxHpPlayer : 0;
    if (gc->playerHpText) gc->playerHpText->text = wg::formatNumber(hpPlayer);
}

void PlayerMotor::showLevel() {
    if (!gc || !gc->playerExpText) return;
    wg::Text& label = *gc->playerExpText;
    label.text = localized("Уровень " + wg::formatNumber(playerLvl), "Level " + wg::formatNumber(playerLvl), label.text);
}

void PlayerMotor::showExperience() {
    if (gc && gc->playerExpSlider) gc->playerExpSlider->fillAmount = nextLvlExp != 0 ? currentExpLvl / nextLvlExp : 0;
}

void PlayerMotor::DamageToPlayer(float _damage, bool armoredAttack) {
    if (immortality) return;
    float d = _damage + static_cast<float>(petSheepReduceDamage);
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
        if (tPAnim) {
            tPAnim->rebind();
            tPAnim->play("Die");
        }
        if (gc) gc->PlayerDieNoHp();
        FindArrayEnenmys();
        callOnEnemies("PlayerDieWaiting");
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
    showArmor();
    showHealth();
    showLevel();
    showExperience();
}

// ---------------------------------------------------------------- experience

void PlayerMotor::PlusExp(float _exp) {
    currentExpLvl += _exp;
    if (currentExpLvl >= nextLvlExp) {
        playerLvl += 1;
        showLevel();
        LevelUpCour();
    }
    showExperience();
}

void PlayerMotor::LevelUpCour() {
    stopRoutine(levelUpRoutine_);
    levelUpRoutine_ = startRoutine(LevelUp());
    popupOverHead(levelUpPref);
}

wg::Routine PlayerMotor::LevelUp() {
    if (levelUp) levelUp->setActive(true);
    co_await wg::seconds(3);
    if (levelUp) levelUp->setActive(false);
}

void PlayerMotor::popupOverHead(const wg::TemplateRef& popup) {
    if (!popup || !headPs) return;
    const float turn = static_cast<float>(random().range(0, 360));
    scene().instantiate(popup.get(), headPs->transform().position(), wg::quatFromEulerDegrees({90, turn, 0}));
}

void PlayerMotor::NoLvlForTraps() { popupOverHead(noLvlForPraf); }
void PlayerMotor::NoCoinsForTrap() { popupOverHead(noCoinsPref); }

// ---------------------------------------------------------------- round hooks

void PlayerMotor::FinishGamePm() {
    finish = true;
    if (tPAnim) tPAnim->play("FinishRound");
}

void PlayerMotor::PortalDieEnemyStop() {
    FindArrayEnenmys();
    callOnEnemies("PlayerDieWaiting");
    finish = true;
    if (tPAnim) tPAnim->rebind();
}

void PlayerMotor::ContinuedGamePortalAd() {
    if (gc) gc->ShowPlayCanvas();
    finish = false;
    actionAttack = false;
    callOnEnemies("PlayerConinueGame");
}

void PlayerMotor::ContinueAdGame() {
    if (tPAnim) tPAnim->setBool("ContinueGame", true);
    startRoutine(reviveSequence());
}

wg::Routine PlayerMotor::reviveSequence() {
    HealPlayerByKit();
    immortality = true;
    if (aegis) aegis->setActive(true);
    if (tPAnim) tPAnim->setBool("Run", false);
    actionAttack = false;
    if (gc) gc->ShowPlayCanvas();
    co_await wg::seconds(4);

    if (tPAnim) tPAnim->setBool("ContinueGame", false);
    finish = false;
    callOnEnemies("PlayerConinueGame");
    auto& physics = scene().system<wg::PhysicsWorld>();
    for (wg::Collider* c : physics.overlapSphere(transform().position(), 10)) {
        if (!c->gameObject()->compareTag("Enemy")) continue;
        for (wg::Component* comp : c->gameObject()->components())
            if (comp->type().method("IceSpell")) comp->callMethod("IceSpell");
    }
    co_await wg::seconds(10);

    if (aegis) aegis->setActive(false);
    immortality = false;
}

WG_REGISTER(PlayerMotor) {
    type.field("playersArray", &PlayerMotor::playersArray)
        .field("pAvHelp", &PlayerMotor::pAvHelp)
        .field("joystikMove", &PlayerMotor::joystikMove)
        .field("tField", &PlayerMotor::tField)
        .field("controller", &PlayerMotor::controller)
        .field("cameraMain", &PlayerMotor::cameraMain)
        .field("speed", &PlayerMotor::speed)
        .field("enemyGoArray", &PlayerMotor::enemyGoArray)
        .field("turnSmoothTime", &PlayerMotor::turnSmoothTime)
        .field("turnSmoothVelocity", &PlayerMotor::turnSmoothVelocity)
        .field("horizontal", &PlayerMotor::horizontal)
        .field("vertical", &PlayerMotor::vertical)
        .field("z", &PlayerMotor::z)
        .field("v", &PlayerMotor::v)
        .field("CameraAngle", &PlayerMotor::CameraAngle)
        .field("CameraAngleSpeed", &PlayerMotor::CameraAngleSpeed)
        .field("tPAnim", &PlayerMotor::tPAnim)
        .field("followGO", &PlayerMotor::followGO)
        .field("oldFollowGO", &PlayerMotor::oldFollowGO)
        .field("gc", &PlayerMotor::gc)
        .field("actionAttack", &PlayerMotor::actionAttack)
        .field("finish", &PlayerMotor::finish)
        .field("openChest", &PlayerMotor::openChest)
        .field("weaponsOnBody", &PlayerMotor::weaponsOnBody)
        .field("velocity", &PlayerMotor::velocity)
        .field("gravity", &PlayerMotor::gravity)
        .field("jumpHight", &PlayerMotor::jumpHight)
        .field("groundCheck", &PlayerMotor::groundCheck)
        .field("groundDistance", &PlayerMotor::groundDistance)
        .field("groundMask", &PlayerMotor::groundMask)
        .field("isGrounded", &PlayerMotor::isGrounded)
        .field("bulletsPref", &PlayerMotor::bulletsPref)
        .field("bulletInstPoint", &PlayerMotor::bulletInstPoint)
        .field("hpPlayer", &PlayerMotor::hpPlayer)
        .field("maxHpPlayer", &PlayerMotor::maxHpPlayer)
        .field("maxArmorPlayer", &PlayerMotor::maxArmorPlayer)
        .field("armorPlayer", &PlayerMotor::armorPlayer)
        .field("levelUp", &PlayerMotor::levelUp)
        .field("inventoryIsfullTmpPref", &PlayerMotor::inventoryIsfullTmpPref)
        .field("noCoinsPref", &PlayerMotor::noCoinsPref)
        .field("levelUpPref", &PlayerMotor::levelUpPref)
        .field("noLvlForPraf", &PlayerMotor::noLvlForPraf)
        .field("headPs", &PlayerMotor::headPs)
        .field("playerLvl", &PlayerMotor::playerLvl)
        .field("currentExpLvl", &PlayerMotor::currentExpLvl)
        .field("nextLvlExp", &PlayerMotor::nextLvlExp)
        .field("playerDamage", &PlayerMotor::playerDamage)
        .field("_typeAttack", &PlayerMotor::_typeAttack)
        .field("damagePlayerAS", &PlayerMotor::damagePlayerAS)
        .field("jumpPlayerAS", &PlayerMotor::jumpPlayerAS)
        .field("stepPlayerAS", &PlayerMotor::stepPlayerAS)
        .field("changeStaff", &PlayerMotor::changeStaff)
        .field("dropItemAS", &PlayerMotor::dropItemAS)
        .field("getAmmoAS", &PlayerMotor::getAmmoAS)
        .field("shadow", &PlayerMotor::shadow)
        .field("hitShadow", &PlayerMotor::hitShadow)
        .field("aegis", &PlayerMotor::aegis)
        .field("immortality", &PlayerMotor::immortality)
        .field("petSheepReduceDamage", &PlayerMotor::petSheepReduceDamage)
        .method("InstPlayer", &PlayerMotor::InstPlayer)
        .method("Jump", &PlayerMotor::Jump)
        .method("AudioRun", &PlayerMotor::AudioRun)
        .field("eHp", &PlayerMotor::eHp)
        .field("zm", &PlayerMotor::zm)
        .method("FindArrayEnenmys", &PlayerMotor::FindArrayEnenmys)
        .method("EnebleWeapon", &PlayerMotor::EnebleWeapon)
        .method("PickUpWeapon", &PlayerMotor::PickUpWeapon)
        .method("Bow", &PlayerMotor::Bow)
        .method("PistolsTwo", &PlayerMotor::PistolsTwo)
        .method("ShootGun", &PlayerMotor::ShootGun)
        .method("RiffleAk", &PlayerMotor::RiffleAk)
        .method("HealingKit", &PlayerMotor::HealingKit)
        .method("ArmorCup", &PlayerMotor::ArmorCup)
        .method("PickAxe", &PlayerMotor::PickAxe)
        .method("instBullet", &PlayerMotor::instBullet)
        .method("PistolRShoot", &PlayerMotor::PistolRShoot)
        .method("PistolLShoot", &PlayerMotor::PistolLShoot)
        .method("ShotGunShoot", &PlayerMotor::ShotGunShoot)
        .method("AkShoot", &PlayerMotor::AkShoot)
        .method("ArmorCupIstPref", &PlayerMotor::ArmorCupIstPref)
        .method("PickAxeAttack", &PlayerMotor::PickAxeAttack)
        .method("ActionEnd", &PlayerMotor::ActionEnd)
        .method("ActionEndHealKit", &PlayerMotor::ActionEndHealKit)
        .method("DamageToPlayer", &PlayerMotor::DamageToPlayer)
        .method("HealPlayerByKit", &PlayerMotor::HealPlayerByKit)
        .method("HealPet", &PlayerMotor::HealPet)
        .method("CountArmorPlus", &PlayerMotor::CountArmorPlus)
        .method("AddArmorByCap", &PlayerMotor::AddArmorByCap)
        .method("SetUpGCStatistic", &PlayerMotor::SetUpGCStatistic)
        .method("PlusExp", &PlayerMotor::PlusExp)
        .method("LevelUpCour", &PlayerMotor::LevelUpCour)
        .method("NoLvlForTraps", &PlayerMotor::NoLvlForTraps)
        .method("NoCoinsForTrap", &PlayerMotor::NoCoinsForTrap)
        .method("FinishGamePm", &PlayerMotor::FinishGamePm)
        .method("PortalDieEnemyStop", &PlayerMotor::PortalDieEnemyStop)
        .method("ContinuedGamePortalAd", &PlayerMotor::ContinuedGamePortalAd)
        .method("ContinueAdGame", &PlayerMotor::ContinueAdGame);
}
