/*
 * Steers one enemy frame by frame and carries it out of play. A frame first settles the cases that
 * forbid steering (no hero, round finished, dying, off the mesh, held by an effect), then moves by
 * the mode chosen in the previous frame, and only then chooses the mode for the next. Movement
 * goes through the nav agent's destination and speed, turning is done by hand. Attacks start here
 * but are carried on by methods called by name, which share the agent's speed and the animator's
 * Attack flag with the steering. The endings meet in leavePlay, which marks the enemy dead, and
 * DieLast, which counts it out and destroys it.
 */
#include "game/enemies/ZombieMotor.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/enemies/EnemyHp.h"
#include "game/level/GameController.h"
#include "game/player/PlayerMotor.h"

namespace {

// Asked before the agent's mesh or stop state is touched. Bear trap, portal trap and knock-back
// switch the agent off, so a component that exists is not enough.
bool agentOn(const wg::Ref<wg::NavAgent>& agent) { return agent && agent->enabled(); }

}  // namespace

// Hero and controller are found by tag, the rest on the enemy itself. wayPoints must be filled
// before this for the first destination to be set here; otherwise walkPath sets it later.
void ZombieMotor::start() {
    gc = scene().findComponentWithTag<GameController>("GameController");
    if (wg::GameObject* hero = scene().findWithTag("Player")) {
        target = hero;
        pm = hero->getComponent<PlayerMotor>();
    }
    eHp = getComponent<EnemyHp>();
    _agent = getComponent<wg::NavAgent>();
    rb = getComponent<wg::Rigidbody>();
    if (_agent) {
        if (wayCounter < static_cast<int>(wayPoints.size())) _agent->setDestination(wayPointPosition());
        // The speed field is the full, unslowed value. Effects and attacks change only the agent's
        // copy, which is how they can restore it from here.
        _agent->speed = speed;
    }
}

void ZombieMotor::update() {
    // Stands before the early returns, so the marker follows the hero even while the enemy is
    // dying or held.
    aimAtHero();
    if (!pm || pm->finish) return;
    if (dieBool) {
        // A dying enemy plays its death to the end, whatever an effect did to the animator.
        if (_animator) {
            _animator->setEnabled(true);
            _animator->speed = 1;
        }
        return;
    }
    // This must come after the dieBool test and needs an enabled agent: an enemy in the air from a
    // knock-back has its agent off and is left alone until it lands.
    if (agentOn(_agent) && !_agent->isOnNavMesh()) {
        DieDieZone();
        return;
    }
    // A held enemy neither walks nor turns, and its mode stays as it was.
    if (spell || !agentOn(_agent)) return;
    // Moves by the mode left from the last frame; the radius test below decides the next one.
    // walkPath may end the enemy here, and the calls after it cope: returnToPath sets no
    // destination past the last way point and FaceTarget returns on dieBool.
    if (agressiveMode)
        chaseHero();
    else
        walkPath();
    if (heroWithin(kAggroRadius))
        SetTarget();
    else
        returnToPath();
    FaceTarget();
}

void ZombieMotor::walkPath() {
    // An enemy without way points stops here and so never counts as having reached the portal.
    if (wayCounter >= static_cast<int>(wayPoints.size())) return;
    _agent->setDestination(wayPointPosition());
    if (glm::distance(transform().position(), wayPointPosition()) <= kWayPointReached) {
        wayCounter += 1;
        // Passing the last point means the portal is reached: with 3 points the counter goes from
        // 2 to 3, which equals the size, and DiePortal runs.
        if (wayCounter >= static_cast<int>(wayPoints.size())) DiePortal();
    }
}

void ZombieMotor::chaseHero() {
    _agent->setDestination(heroPosition());
    // The agent stands still for the attack. Its speed comes back in EndHit, once the hero is
    // beyond the same distance.
    if (heroWithin(distanceAttack)) {
        _agent->speed = 0;
        setAttack(true);
    }
    // A hero on a ledge or in a pit is out of reach: the path wins.
    if (std::fabs(heroPosition().y - transform().position().y) >= distanceAttack) returnToPath();
}

// Leaves the chase without touching speed or the Attack flag; a running attack is ended by EndHit.
void ZombieMotor::returnToPath() {
    agressiveMode = false;
    if (_agent && wayCounter < static_cast<int>(wayPoints.size())) _agent->setDestination(wayPointPosition());
}

void ZombieMotor::aimAtHero() {
    wg::GameObject* marker = aimPoint.get();
    if (marker && marker->activeInHierarchy() && target) marker->transform().lookAt(heroPosition() + wg::Vec3(0, 3, 0));
}

// Tests the radius again because it can also be called by name, outside update. An enemy with
// notAgressiveEver set keeps to its path however close the hero comes.
void ZombieMotor::SetTarget() {
    if (heroWithin(kAggroRadius) && !notAgressiveEver) agressiveMode = true;
}

void ZombieMotor::FaceTarget() {
    if (dieBool) return;
    wg::Vec3 look;
    // A random attack turns the enemy to the hero even when it isn't chasing.
    if (agressiveMode || randomAttackBool)
        look = heroPosition();
    else if (!wayPoints.empty())
        look = wayPointPosition();
    else
        return;
    wg::Vec3 d = look - transform().position();
    const float length = glm::length(d);
    // On top of the target the direction becomes zero instead of a division by almost nothing, and
    // the heading test below then leaves the rotation alone.
    d = length > 0.00001f ? d / length : wg::Vec3(0);
    const wg::Vec3 flat(d.x, 0, d.z);
    if (glm::length(flat) <= 0) return;  // straight above or below: no heading to turn to
    const wg::Quat wanted = wg::lookRotation(flat);
    // Turns by a share of the remaining angle: a frame of 0.02 s gives 0.1 of it, and frames of
    // 0.2 s or longer finish the turn. The cap keeps slerp from overshooting.
    const float t = std::min(1.0f, time().deltaTime * kTurnRate);
    transform().setRotation(glm::slerp(transform().rotation(), wanted, t));
}

// ---------------------------------------------------------------- attack cycle

void ZombieMotor::DamageToPlayer() {
    if (!pm || pm->finish) return;
    // Range is measured at the moment of the hit, not when the swing began, so a hero who has
    // stepped back to distanceToHit or beyond is spared.
    if (heroDistance() < distanceToHit) pm->DamageToPlayer(damage, false);
}

void ZombieMotor::instBullet() {
    wg::GameObject* muzzle = bulletInstPoint.get();
    if (!muzzle || !bullet) return;
    // The muzzle is turned first because the bullet takes its rotation from it. The aim is 1 above
    // the hero's position.
    muzzle->transform().lookAt(heroPosition() + wg::Vec3(0, 1, 0), wg::kVecUp);
    scene().instantiate(bullet.get(), muzzle->transform().position(), muzzle->transform().rotation());
}

// Unlike instBullet this doesn't aim: the copy takes the point's rotation as it stands.
void ZombieMotor::BulletEnemy() {
    wg::GameObject* point = prefCastPoint.get();
    if (!point || !prefCast) return;
    scene().instantiate(prefCast.get(), point->transform().position(), point->transform().rotation());
}

// With the hero still within distanceAttack the Attack flag and the zero speed stay, so the attack
// goes on. Beyond it the enemy gets its full speed back and returns to the path.
void ZombieMotor::EndHit() {
    if (dieBool || spell || !agentOn(_agent)) return;
    randomAttackBool = false;
    if (heroDistance() > distanceAttack) {
        _agent->speed = speed;
        setAttack(false);
        agressiveMode = false;
        if (wayCounter < static_cast<int>(wayPoints.size())) _agent->setDestination(wayPointPosition());
    }
}

void ZombieMotor::RandomAttack() {
    if (!agentOn(_agent)) return;
    // Only a roll of 10 starts the attack. It needs no hero in range, and randomAttackBool keeps
    // FaceTarget on the hero until EndHit clears it.
    if (random().range(0, 11) == 10) {
        randomAttackBool = true;
        _agent->speed = 0;
        setAttack(true);
    }
}

void ZombieMotor::RandomBool() { randomAttackBool = true; }

// Drops the chase once the hero is farther than kAggroRadius; at exactly 5 the enemy keeps
// chasing.
void ZombieMotor::CheckDistance() {
    if (dieBool || spell || !agentOn(_agent) || heroDistance() <= kAggroRadius) return;
    if (wayCounter < static_cast<int>(wayPoints.size())) _agent->setDestination(wayPointPosition());
    agressiveMode = false;
}

// ---------------------------------------------------------------- ends of life

void ZombieMotor::leavePlay() {
    dieBool = true;
    gameObject()->setTag("Untagged");
    if (pm) {
        pm->FindArrayEnenmys();
        pm->followGO = {};
    }
}

// Starts a death that plays out on screen. Coins are paid now; the enemy count, the experience and
// the removal wait for DieLast.
void ZombieMotor::Die() {
    // Comes before the dieBool test, so even a repeated call cuts off a running effect. A freeze
    // leaves the animator off, and the death clip needs it on.
    stopAllRoutines();
    if (_animator) _animator->setEnabled(true);
    if (dieBool) return;
    leavePlay();
    if (agentOn(_agent)) {
        _agent->isStopped = true;
        _agent->speed = 0;
    }
    if (iceCristal) iceCristal->setActive(false);
    if (poisonedCube) poisonedCube->setActive(false);
    if (_animator) _animator->setBool("Die", true);
    if (gc) gc->PlusMinusCoins(coinsReward);
}

// Final step for every ending. It has no guard of its own: each call lowers enemyCount by one and
// pays expReward, so it must run once per enemy.
void ZombieMotor::DieLast() {
    if (gc) gc->enemyCount -= 1;
    if (pm) pm->PlusExp(expReward);
    scene().destroy(gameObject());
}

void ZombieMotor::DieDieZone() {
    if (dieBool) return;
    // A boss is not removed outright: it takes kBossInstantDamage (200) through EnemyHp and
    // remains in play if it survives.
    if (boss) {
        if (eHp) eHp->DamageToEnemy(kBossInstantDamage, false);
        return;
    }
    leavePlay();
    if (gc) gc->PlusMinusCoins(coinsReward);
    DieLast();
}

// Pays no coins and costs the portal damageToPortal lives, but the experience still comes through
// DieLast.
void ZombieMotor::DiePortal() {
    if (dieBool) return;
    leavePlay();
    if (agentOn(_agent)) _agent->isStopped = true;
    effectAt(diePortalPS, wg::Quat(1, 0, 0, 0));
    if (gc) gc->PortalLifeCountMinus(damageToPortal);
    DieLast();
}

// Shows the effect only; the enemy's state is untouched.
void ZombieMotor::DiePiggy() {
    effectAt(diePiggyPS, psEffectPoint ? psEffectPoint->transform().rotation() : transform().rotation());
}

void ZombieMotor::effectAt(const wg::TemplateRef& effect, const wg::Quat& rotation) {
    if (!effect) return;
    const wg::Vec3 at = psEffectPoint ? psEffectPoint->transform().position() : transform().position();
    // The copy is handed to destroy together with its lifetime, so no reference to it has to be
    // kept.
    scene().destroy(scene().instantiate(effect.get(), at, rotation), kEffectLife);
}

void ZombieMotor::PlayerDieWaiting() {
    // A dying enemy is left out so that its death clip isn't halted.
    if (dieBool) return;
    if (_agent) _agent->speed = 0;
    if (_animator) _animator->setEnabled(false);
}

void ZombieMotor::PlayerConinueGame() {
    if (_agent) _agent->speed = speed;
    if (_animator) _animator->setEnabled(true);
}

// ---------------------------------------------------------------- helpers

void ZombieMotor::setAttack(bool on) {
    if (_animator) _animator->setBool("Attack", on);
}

// The origin stands in for a missing hero, so range decisions must go through heroDistance, which
// answers infinity and fails every "within" test.
wg::Vec3 ZombieMotor::heroPosition() const { return target ? target->transform().position() : wg::Vec3(0); }

float ZombieMotor::heroDistance() const {
    if (!target) return INFINITY;
    return glm::distance(target->transform().position(), transform().position());
}

bool ZombieMotor::heroWithin(float distance) const { return heroDistance() <= distance; }

// Needs at least one way point: with an empty list the index would be -1. A counter past the end
// is held at the last point, so with 3 points a counter of 3 reads index 2. A lost point yields
// the enemy's own position, which walkPath sees as distance 0 and steps over.
wg::Vec3 ZombieMotor::wayPointPosition() const {
    const int last = static_cast<int>(wayPoints.size()) - 1;
    const wg::GameObject* point = wayPoints[static_cast<std::size_t>(std::min(wayCounter, last))].get();
    return point ? point->transform().position() : transform().position();
}

// The strings are the names by which fields and methods are looked up, so renaming a member must
// not change its string. The effect methods are registered here too, though their bodies live in
// ZombieMotorEffects.cpp.
WG_REGISTER(ZombieMotor) {
    type.field("target", &ZombieMotor::target)
        .field("distanceToHit", &ZombieMotor::distanceToHit)
        .field("distanceAttack", &ZombieMotor::distanceAttack)
        .field("eHp", &ZombieMotor::eHp)
        .field("_agent", &ZombieMotor::_agent)
        .field("speed", &ZombieMotor::speed)
        .field("pm", &ZombieMotor::pm)
        .field("gc", &ZombieMotor::gc)
        .field("agressiveMode", &ZombieMotor::agressiveMode)
        .field("dieBool", &ZombieMotor::dieBool)
        .field("bearTrap", &ZombieMotor::bearTrap)
        .field("_animator", &ZombieMotor::_animator)
        .field("damage", &ZombieMotor::damage)
        .field("prefCastPoint", &ZombieMotor::prefCastPoint)
        .field("prefCast", &ZombieMotor::prefCast)
        .field("iceCristal", &ZombieMotor::iceCristal)
        .field("poisonedCube", &ZombieMotor::poisonedCube)
        .field("spell", &ZombieMotor::spell)
        .field("boss", &ZombieMotor::boss)
        .field("shadow", &ZombieMotor::shadow)
        .field("aimPoint", &ZombieMotor::aimPoint)
        .field("expReward", &ZombieMotor::expReward)
        .field("wayPoints", &ZombieMotor::wayPoints)
        .field("wayCounter", &ZombieMotor::wayCounter)
        .field("diePortalPS", &ZombieMotor::diePortalPS)
        .field("diePiggyPS", &ZombieMotor::diePiggyPS)
        .field("psEffectPoint", &ZombieMotor::psEffectPoint)
        .field("damageToPortal", &ZombieMotor::damageToPortal)
        .field("coinsReward", &ZombieMotor::coinsReward)
        .field("rb", &ZombieMotor::rb)
        .field("bullet", &ZombieMotor::bullet)
        .field("bulletInstPoint", &ZombieMotor::bulletInstPoint)
        .field("randomAttackBool", &ZombieMotor::randomAttackBool)
        .field("notAgressiveEver", &ZombieMotor::notAgressiveEver)
        .field("slimePref", &ZombieMotor::slimePref)
        .method("SetTarget", &ZombieMotor::SetTarget)
        .method("FaceTarget", &ZombieMotor::FaceTarget)
        .method("DamageToPlayer", &ZombieMotor::DamageToPlayer)
        .method("instBullet", &ZombieMotor::instBullet)
        .method("BulletEnemy", &ZombieMotor::BulletEnemy)
        .method("EndHit", &ZombieMotor::EndHit)
        .method("RandomAttack", &ZombieMotor::RandomAttack)
        .method("RandomBool", &ZombieMotor::RandomBool)
        .method("CheckDistance", &ZombieMotor::CheckDistance)
        .method("Die", &ZombieMotor::Die)
        .method("DieLast", &ZombieMotor::DieLast)
        .method("DieDieZone", &ZombieMotor::DieDieZone)
        .method("DiePortal", &ZombieMotor::DiePortal)
        .method("DiePiggy", &ZombieMotor::DiePiggy)
        .method("PlayerDieWaiting", &ZombieMotor::PlayerDieWaiting)
        .method("PlayerConinueGame", &ZombieMotor::PlayerConinueGame)
        .method("IceSpell", &ZombieMotor::IceSpell)
        .method("FreezTrapVoid", &ZombieMotor::FreezTrapVoid)
        .method("Poisoned", &ZombieMotor::Poisoned)
        .method("WindSpell", &ZombieMotor::WindSpell)
        .method("BearTrap", &ZombieMotor::BearTrap)
        .method("PortalTrap", &ZombieMotor::PortalTrap)
        .method("SlimeTransformation", &ZombieMotor::SlimeTransformation);
}
