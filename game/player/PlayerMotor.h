// PlayerMotor: the hero, on the object tagged "Player". Creates the chosen avatar, runs and jumps
// with the joystick or keyboard under gravity, turns toward the move, keeps its blob shadow on the
// ground and drives the drag-to-orbit follow camera after every other update.
#pragma once

#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Sprite.h"

class EnemyHp;
namespace wg {
class Collider;
}
class FixedTouchField;
class GameController;
class PickUpChest;
class PlayerAvatarhelper;
class ZombieMotor;

class PlayerMotor : public wg::Component {
public:
    std::vector<wg::TemplateRef> playersArray;
    wg::Ref<PlayerAvatarhelper> pAvHelp;
    wg::Ref<wg::FloatingJoystick> joystikMove;
    wg::Ref<FixedTouchField> tField;
    wg::Ref<wg::CharacterMover> controller;
    wg::Ref<wg::Camera> cameraMain;
    float speed = 0;
    std::vector<wg::Ref<wg::GameObject>> enemyGoArray;
    float turnSmoothTime = 0.1f;
    float turnSmoothVelocity = 0;
    float horizontal = 0;
    float vertical = 0;
    float z = 0;
    float v = 0;
    float CameraAngle = 0;
    float CameraAngleSpeed = 0.4f;
    wg::Ref<wg::Animator> tPAnim;
    wg::Ref<wg::GameObject> followGO;
    wg::Ref<wg::GameObject> oldFollowGO;
    wg::Ref<GameController> gc;
    bool actionAttack = false;
    wg::Ref<EnemyHp> eHp;
    wg::Ref<ZombieMotor> zm;
    bool finish = false;
    bool openChest = false;
    wg::Ref<PickUpChest> pickChest;
    int targetTimeToOpen = 0;
    int typeReward = 0;
    int typeQualityStaff = 0;
    wg::Ref<wg::BoxCollider> triggerChest;
    wg::Ref<wg::Animator> chestAnim;
    wg::Ref<wg::GameObject> chestGo;
    wg::Ref<wg::GameObject> oldChestGo;
    std::vector<wg::Ref<wg::GameObject>> weaponsOnBody;
    wg::Vec3 velocity{0};
    float gravity = -15;
    float jumpHight = 3;
    wg::Ref<wg::GameObject> groundCheck;
    float groundDistance = 0.4f;
    int groundMask = 0;
    bool isGrounded = false;
    std::vector<wg::TemplateRef> bulletsPref;
    std::vector<wg::Ref<wg::GameObject>> bulletInstPoint;
    float hpPlayer = 0;
    float maxHpPlayer = 0;
    float maxArmorPlayer = 0;
    float armorPlayer = 0;
    wg::Ref<wg::GameObject> levelUp;
    wg::TemplateRef inventoryIsfullTmpPref;
    wg::TemplateRef noCoinsPref;
    wg::TemplateRef levelUpPref;
    wg::TemplateRef noLvlForPraf;
    wg::Ref<wg::GameObject> headPs;
    float playerLvl = 0;
    float currentExpLvl = 0;
    float nextLvlExp = 0;
    float playerDamage = 0;
    int _typeAttack = 0;
    wg::Ref<wg::AudioSource> damagePlayerAS;
    wg::Ref<wg::AudioSource> jumpPlayerAS;
    wg::Ref<wg::AudioSource> stepPlayerAS;
    wg::Ref<wg::AudioSource> changeStaff;
    wg::Ref<wg::AudioSource> dropItemAS;
    wg::Ref<wg::AudioSource> getAmmoAS;
    wg::Ref<wg::GameObject> shadow;
    wg::Vec3 hitShadow{0};
    wg::Ref<wg::GameObject> aegis;
    bool immortality = false;
    int petSheepReduceDamage = 0;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    void InstPlayer();
    void Jump();
    void AudioRun();

    // Targets: every object tagged "Enemy" (dying enemies drop the tag).
    void FindArrayEnenmys();

    // Weapons: putting a type in hand, the action-button handlers and the animation events.
    void EnebleWeapon(int typeAttack);
    void PickUpWeapon(int typeAttack, wg::Color colorBtn, wg::AssetRef<wg::Sprite> spriteBtn,
                      wg::AssetRef<wg::Sprite> spriteAmmo, int slotNumber, int _typeLegendary);
    void Bow();
    void PistolsTwo();
    void ShootGun();
    void RiffleAk();
    void HealingKit();
    void ArmorCup();
    void PickAxe();
    void instBullet();
    void PistolRShoot();
    void PistolLShoot();
    void ShotGunShoot();
    void AkShoot();
    void ArmorCupIstPref();
    void PickAxeAttack();
    void ActionEnd();
    void ActionEndHealKit();

    // Vitals, experience and the round hooks.
    void DamageToPlayer(float _damage, bool armoredAttack);
    void HealPlayerByKit();
    void HealPet();
    void CountArmorPlus();
    void AddArmorByCap();
    void SetUpGCStatistic();
    void PlusExp(float _exp);
    void LevelUpCour();
    wg::Routine LevelUp();
    void NoLvlForTraps();
    void NoCoinsForTrap();
    void FinishGamePm();
    void PortalDieEnemyStop();
    void ContinuedGamePortalAd();
    void ContinueAdGame();

    // Chests and pick-ups in reach: the hand and take-ammunition buttons and the timed opening.
    void FindChests();
    void OpenChestCour();
    wg::Routine OpenChest();
    void GetAmmoNotChest();
    void ChestAnimPlay();
    void DropItemASPlay();
    void GetAmmoAsPlay();

private:
    wg::GameObject* nearestChest();
    void takeChestState(PickUpChest& chest);
    void offerChest(GameController& hub);
    void faceChest();
    wg::Routine countDownOnHandButton();
    wg::Routine reviveSequence();
    void trackTarget(float dt);
    int* ammoOfHand();
    void useItem(int rounds, const char* state);
    // Without a target: the given local Euler angles, or none for the muzzle's own rest rotation.
    void aimPoint(std::size_t point, std::optional<wg::Vec3> defaultEuler);
    wg::GameObject* shoot(std::size_t templateIndex, std::size_t point);
    void bindAction(void (PlayerMotor::*handler)());
    void callOnEnemies(void (ZombieMotor::*operation)());
    void popupOverHead(const wg::TemplateRef& popup);
    void showArmor();
    void showHealth();
    void showLevel();
    void showExperience();
    void hideLevelUpBanner();
    wg::RoutineHandle levelUpRoutine_;

    void findPickAxeBlades();
    void setPickAxeStriking(bool on);
    void rememberMuzzleRest();
    std::vector<wg::Ref<wg::Collider>> pickAxeBlades_;
    std::vector<wg::Quat> muzzleRest_;  // local rotation of each bulletInstPoint as the avatar has it

    void findSceneParts();
    void probeGround();
    void fall(float dt);
    void readInput();
    void run(float dt);
    void placeShadow();
    void followCamera(float dt);
    // How far from `pivot` toward `goal` the camera can stand without looking through a wall.
    float clearCameraDistance(const wg::Vec3& pivot, const wg::Vec3& goal) const;
    float cameraReach_ = -1;  // smoothed distance from the hero's head to the camera; -1 before the first frame
};
