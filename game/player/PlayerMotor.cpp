/*
 * Builds the hero and moves it. awake creates the avatar, finds the scene's parts, links the HUD
 * buttons and equips weapon 7; start sets off the periodic searches. Each update probes the
 * ground, falls, reads input, runs, tracks the target and places the shadow, passing results on
 * through isGrounded, velocity, horizontal and vertical. lateUpdate then places the camera from
 * the hero's new position. finish and openChest halt update but not the camera.
 */
#include "game/player/PlayerMotor.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/enemies/EnemyHp.h"
#include "game/enemies/ZombieMotor.h"
#include "game/level/GameController.h"
#include "game/player/FixedTouchField.h"
#include "game/player/PickUpChest.h"
#include "game/player/PlayerAvatarhelper.h"

void PlayerMotor::awake() {
    // Must come first: the animator's rebind and the searches for blades and muzzles below all
    // need the avatar's parts in place.
    InstPlayer();
    findSceneParts();
    if (GameController* hub = gc.get()) {
        // The listeners hold a Ref and test it on each press, so a button that outlives the hero
        // does nothing.
        const wg::Ref<PlayerMotor> self(this);
        if (hub->jumpBtn)
            hub->jumpBtn->addListener([self] {
                if (self) self->Jump();
            });
        if (hub->pixAxeBtn)
            hub->pixAxeBtn->addListener([self] {
                if (self) self->EnebleWeapon(7);
            });
        if (hub->handBtn)
            hub->handBtn->addListener([self] {
                if (self) self->OpenChestCour();
            });
        if (hub->takeAmmoBtn)
            hub->takeAmmoBtn->addListener([self] {
                if (self) self->GetAmmoNotChest();
            });
    }
    // The health set in the scene counts as full health, so it is recorded before play can lower
    // it.
    maxHpPlayer = hpPlayer;
    if (playerLvl == 0) playerLvl = 1;
    findPickAxeBlades();
    rememberMuzzleRest();
    _typeAttack = 7;
    EnebleWeapon(7);
}

// Rebuilds the list from the hero's children and leaves the blades off until setPickAxeStriking
// turns them on. An avatar attached later would need a new call.
void PlayerMotor::findPickAxeBlades() {
    pickAxeBlades_.clear();
    for (wg::Collider* c : gameObject()->getComponentsInChildren<wg::Collider>(true))
        if (c->gameObject()->compareTag("PickAxe")) pickAxeBlades_.emplace_back(c);
    setPickAxeStriking(false);
}

void PlayerMotor::setPickAxeStriking(bool on) {
    // The blade mines and works levers only while a swing strikes: carried past a node it must not.
    for (const auto& blade : pickAxeBlades_)
        if (wg::Collider* c = blade.get()) c->setEnabled(on);
}

// Keeps one rotation for each entry of bulletInstPoint, at the same index. An empty entry gets the
// identity rotation, so the indexes after it still match.
void PlayerMotor::rememberMuzzleRest() {
    muzzleRest_.clear();
    for (const auto& point : bulletInstPoint)
        muzzleRest_.push_back(point ? point->transform().localRotation() : wg::Quat{1, 0, 0, 0});
}

void PlayerMotor::start() {
    // The searches for enemies and chests run four times a second instead of every frame; the
    // armor step runs once a second. All three wait one second first.
    invokeRepeating("FindArrayEnenmys", 1, 0.25f);
    invokeRepeating("FindChests", 1, 0.25f);
    invokeRepeating("CountArmorPlus", 1, 1);
}

void PlayerMotor::InstPlayer() {
    int index = wg::Prefs::getInt("ChoiceHero", 0);
    // A stored choice may not fit the avatar list: with three avatars, 3 or -1 falls back to 0.
    if (index < 0 || index >= static_cast<int>(playersArray.size())) {
        wg::Log::error("ChoiceHero " + std::to_string(index) + " has no avatar; using the first");
        index = 0;
    }
    // Index 0 does not exist in an empty list either, so emptiness is tested before the element is
    // read.
    if (playersArray.empty() || !playersArray[static_cast<std::size_t>(index)]) return;
    wg::GameObject* avatar = scene().instantiate(playersArray[static_cast<std::size_t>(index)].get(), gameObject());
    if (!avatar) return;
    // The avatar's parts become the hero's own children, so animations address them from the hero.
    const auto parts = avatar->transform().children();
    for (wg::GameObject* part : parts) part->transform().setParent(&gameObject()->transform(), true);

    pAvHelp = getComponentInChildren<PlayerAvatarhelper>(true);
    PlayerAvatarhelper* help = pAvHelp.get();
    if (!help) return;
    // Entries are replaced in place up to the shorter list, so the hero's lists keep their length
    // and unmatched slots keep their scene values. With five points in bulletInstPoint, only
    // indexes 0 to 3 can be replaced.
    for (std::size_t i = 0; i < weaponsOnBody.size() && i < help->weaponsOnBody.size(); ++i)
        weaponsOnBody[i] = help->weaponsOnBody[i];
    // The last point is the hero's own (set in the level), not the avatar's.
    for (std::size_t i = 0; i + 1 < bulletInstPoint.size() && i < help->bulletInstPoint.size(); ++i)
        bulletInstPoint[i] = help->bulletInstPoint[i];
    aegis = help->aegis;
}

void PlayerMotor::findSceneParts() {
    wg::Scene& s = scene();
    gc = s.findComponentWithTag<GameController>("GameController");
    tField = s.findComponentWithTag<FixedTouchField>("TouchField");
    cameraMain = s.findComponentWithTag<wg::Camera>("MainCamera");
    joystikMove = s.findComponentWithTag<wg::FloatingJoystick>("FloatingJoystick");
    shadow = s.findWithTag("Shadow");
    controller = getComponent<wg::CharacterMover>();
    tPAnim = getComponent<wg::Animator>();
    // The avatar's parts joined the hero after the animator was set up, so it must bind to the
    // hierarchy again to drive them.
    if (tPAnim) tPAnim->rebind();
}

void PlayerMotor::update() {
    // Gravity stops here too, so a hero caught in the air stays there until both flags are clear.
    if (finish || openChest) return;
    const float dt = time().deltaTime;
    // Goes before fall and the jump test, which rely on its fresh isGrounded and on the reset of
    // the falling speed.
    probeGround();
    fall(dt);
    if (wg::Input::getKeyDown("space") && isGrounded) Jump();
    readInput();
    run(dt);
    // A drag of 200 pixels changes z by 1: dragging upwards that far takes it from 4 to 3. The
    // clamp holds it within 1..7.
    if (tField) z = std::clamp(z + tField->TouchDist.y / -200.0f, 1.0f, 7.0f);
    trackTarget(dt);
    placeShadow();
}

void PlayerMotor::probeGround() {
    // Cleared first, so without a groundCheck the hero counts as airborne and cannot jump.
    isGrounded = false;
    if (groundCheck) {
        auto& physics = scene().system<wg::PhysicsWorld>();
        isGrounded = !physics
                          .overlapSphere(groundCheck->transform().position(), groundDistance,
                                         static_cast<std::uint32_t>(groundMask))
                          .empty();
    }
    // Only a downward speed is reset. Just after a jump the sphere may still touch the ground, and
    // the upward speed must survive that.
    if (isGrounded && velocity.y < 0) {
        // A small downward speed, not zero, keeps the hero pressed to the ground, while the reset
        // stops gravity from building up as it stands.
        velocity.y = -2;
        if (controller) controller->stepOffset = 0.6f;
    }
}

void PlayerMotor::fall(float dt) {
    // gravity is negative. With gravity -20 and dt 0.02, a speed of -2 becomes -2.4, and the move
    // below lowers the hero by 0.048.
    velocity.y += gravity * dt;
    if (controller) controller->move(velocity * dt);
}

void PlayerMotor::readInput() {
    // Stick and axes are added, so either can steer alone. The sum may exceed 1, which does no
    // harm because run normalizes the direction.
    horizontal = (joystikMove ? joystikMove->horizontal() : 0.0f) + wg::Input::getAxisRaw("Horizontal");
    vertical = (joystikMove ? joystikMove->vertical() : 0.0f) + wg::Input::getAxis("Vertical");
}

void PlayerMotor::run(float dt) {
    wg::Vec3 direction(horizontal, 0, vertical);
    // Only the direction counts, so a half-pushed stick runs at full speed. The length test avoids
    // normalizing a zero vector.
    direction = glm::length(direction) > 0.00001f ? glm::normalize(direction) : wg::Vec3(0);
    if (actionAttack) direction = wg::Vec3(0);
    // The length is now either 0 or 1, so this branch means no input or an attack in progress.
    if (glm::length(direction) < 0.1f) {
        if (tPAnim) tPAnim->setBool("Run", false);
        return;
    }
    if (tPAnim) tPAnim->setBool("Run", true);
    const float cameraYaw = cameraMain ? cameraMain->transform().eulerAngles().y : 0.0f;
    // The angle is measured from the forward axis and turned with the camera: pushing right gives
    // 90 degrees, and a camera yaw of 30 makes it 120.
    const float targetAngle = glm::degrees(std::atan2(direction.x, direction.z)) + cameraYaw;
    // The body turns gradually, with turnSmoothVelocity carrying the turn rate between frames,
    // while the heading below uses targetAngle at once. The hero therefore moves the requested way
    // before it has finished turning.
    const float yaw = wg::smoothDampAngle(transform().eulerAngles().y, targetAngle, turnSmoothVelocity, turnSmoothTime,
                                          std::numeric_limits<float>::infinity(), dt);
    transform().setRotation(wg::quatFromEulerDegrees({0, yaw, 0}));
    const wg::Vec3 heading = wg::quatFromEulerDegrees({0, targetAngle, 0}) * wg::kVecForward;
    if (controller) controller->move(glm::normalize(heading) * speed * dt);
}

void PlayerMotor::placeShadow() {
    if (!shadow) return;
    auto hit = scene().system<wg::PhysicsWorld>().raycast(transform().position(), {0, -1, 0});
    // With nothing below the hero, the shadow stays where it last was.
    if (!hit) return;
    hitShadow = hit->point;
    // The slight lift keeps the shadow from lying in the same plane as the ground and flickering.
    shadow->transform().setPosition(hit->point + wg::Vec3(0, 0.01f, 0));
}

void PlayerMotor::lateUpdate() { followCamera(time().deltaTime); }

namespace {

constexpr float kCameraRadius = 0.35f;  // how close the camera may come to what it would look through
constexpr float kCameraClosest = 0.8f;  // never closer to the hero's head than this
constexpr float kCameraPullIn = 25;     // per second: in front of a wall within a few frames
constexpr float kCameraLetOut = 3;      // per second: back out gently once the view is free
constexpr std::uint32_t kEnemyLayerBit = 1u << 7;

}  // namespace

// Returns how far from pivot toward goal the camera may stand. With the goal 6 away, a hit at 3
// gives 3 - 0.35 = 2.65, and a hit at 1 gives 0.8, the closest allowed; no hit gives the full 6.
float PlayerMotor::clearCameraDistance(const wg::Vec3& pivot, const wg::Vec3& goal) const {
    const wg::Vec3 toGoal = goal - pivot;
    const float full = glm::length(toGoal);
    // Leaves before the division below, which needs a length above zero.
    if (full < 1e-4f) return full;
    const wg::Vec3 dir = toGoal / full;
    // A sphere swept from the head toward the camera, as a bundle of its centre and rim rays.
    const wg::Vec3 side = glm::normalize(glm::cross(dir, std::fabs(dir.y) > 0.99f ? wg::kVecForward : wg::kVecUp));
    // side and dir are perpendicular unit vectors, so this one has unit length as well. side is
    // taken from the forward axis when dir is nearly vertical, because a cross product with a
    // parallel vector would vanish.
    const wg::Vec3 up = glm::cross(side, dir);
    // Neither the hero nor the enemies block the view: only the level's walls, rocks and crates.
    const std::uint32_t mask = wg::kDefaultLayers & ~(1u << gameObject()->layer()) & ~kEnemyLayerBit;
    const auto& physics = scene().system<wg::PhysicsWorld>();
    float nearest = full;
    for (const wg::Vec3 offset : {wg::Vec3(0), side, -side, up, -up}) {
        const wg::Vec3 from = pivot + offset * kCameraRadius;
        // The nearest hit of the five parallel rays decides, so an edge that misses the centre ray
        // still counts.
        if (auto hit = physics.raycast(from, dir, full, mask)) nearest = std::min(nearest, hit->distance);
    }
    return nearest >= full ? full : std::max(kCameraClosest, nearest - kCameraRadius);
}

void PlayerMotor::followCamera(float dt) {
    if (cameraMain) {
        wg::Transform& cam = cameraMain->transform();
        const wg::Vec3 hero = transform().position();
        // The offset is swung about the vertical axis through the hero: at a CameraAngle of 90, an
        // offset of (0, 4, -6) becomes (-6, 4, 0).
        wg::Vec3 goal = hero + glm::angleAxis(glm::radians(CameraAngle), wg::kVecUp) * wg::Vec3(0, z, v);
        // Pull the camera in front of whatever stands between it and the hero, smoothly both ways.
        const wg::Vec3 pivot = hero + wg::Vec3(0, 2, 0);
        const float full = glm::length(goal - pivot);
        const float clear = clearCameraDistance(pivot, goal);
        // A negative reach starts at the full distance, and a reach left over from a longer view
        // is cut to the present one.
        if (cameraReach_ < 0 || cameraReach_ > full) cameraReach_ = full;
        const float rate = clear < cameraReach_ ? kCameraPullIn : kCameraLetOut;
        // Closes a share of the gap each frame: at dt 0.02, half of it when pulling in and 6% when
        // letting out. The clamp stops a long frame from overshooting.
        cameraReach_ += (clear - cameraReach_) * std::clamp(dt * rate, 0.0f, 1.0f);
        const bool pulledIn = cameraReach_ < full - 1e-3f;
        // Slides the goal along the line to the pivot: a reach of 3 out of 6 puts it halfway.
        if (pulledIn) goal = pivot + (goal - pivot) * (cameraReach_ / full);
        // When pulled in, the position is set directly. The reach is already smoothed, and a
        // second smoothing could leave the camera behind the wall for longer.
        cam.setPosition(pulledIn ? goal : wg::slerpVector(cam.position(), goal, dt * 10));
        // Aims from the position just set at the same point above the hero that served as pivot,
        // so the move has to come first.
        const wg::Quat look = wg::lookRotation(hero + wg::Vec3(0, 2, 0) - cam.position(), wg::kVecUp);
        cam.setRotation(glm::slerp(cam.rotation(), look, std::clamp(dt * 40, 0.0f, 1.0f)));
    }
    // Added after the camera is placed, so a drag shows from the next frame on.
    if (tField) CameraAngle += tField->TouchDist.x * CameraAngleSpeed;
}

void PlayerMotor::Jump() {
    // The jump button calls this directly, so the ground test must be here and not only beside the
    // space key.
    if (openChest || actionAttack || !isGrounded) return;
    if (jumpPlayerAS) jumpPlayerAS->play();
    // The take-off speed that just reaches jumpHight. With a height of 2 and gravity -25 it is the
    // root of 100, which is 10; the root needs a negative gravity.
    velocity.y = std::sqrt(jumpHight * -2 * gravity);
    // No stepping up onto ledges in the air; probeGround restores 0.6 on landing.
    if (controller) controller->stepOffset = 0;
    if (tPAnim) {
        tPAnim->rebind();
        tPAnim->play("Jump");
    }
}

void PlayerMotor::AudioRun() {
    if (!stepPlayerAS) return;
    // Volume and pitch are drawn anew for each step, so a run does not repeat one identical sound.
    stepPlayerAS->volume = random().range(0.1f, 0.3f);
    stepPlayerAS->pitch = random().range(1.8f, 2.1f);
    stepPlayerAS->play();
}

// The repeating calls in start use these method names as strings, so a rename here must be made
// there too. Internal state such as cameraReach_, muzzleRest_ and pickAxeBlades_ is not
// registered.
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
        .field("pickChest", &PlayerMotor::pickChest)
        .field("targetTimeToOpen", &PlayerMotor::targetTimeToOpen)
        .field("typeReward", &PlayerMotor::typeReward)
        .field("typeQualityStaff", &PlayerMotor::typeQualityStaff)
        .field("triggerChest", &PlayerMotor::triggerChest)
        .field("chestAnim", &PlayerMotor::chestAnim)
        .field("chestGo", &PlayerMotor::chestGo)
        .field("oldChestGo", &PlayerMotor::oldChestGo)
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
        .method("ContinueAdGame", &PlayerMotor::ContinueAdGame)
        .method("FindChests", &PlayerMotor::FindChests)
        .method("OpenChestCour", &PlayerMotor::OpenChestCour)
        .method("GetAmmoNotChest", &PlayerMotor::GetAmmoNotChest)
        .method("ChestAnimPlay", &PlayerMotor::ChestAnimPlay)
        .method("DropItemASPlay", &PlayerMotor::DropItemASPlay)
        .method("GetAmmoAsPlay", &PlayerMotor::GetAmmoAsPlay);
}
