/*
 * Runs one timed cycle per lever strike. A "PickAxe" trigger or an outside ActionMake call starts
 * actionCycle, which animates, waits, strikes around actionPoint and counts down on the label.
 * actionAct spans the whole cycle and turns further strikes away until the last step clears it.
 */
#include "game/traps/LeverArm.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/traps/TrapRules.h"

void LeverArm::start() {
    // Keeps the configured count, because the cycle uses countDownTimer itself as its running
    // counter and restores it from here.
    startCountDown = countDownTimer;
    _anim = getComponent<wg::Animator>();
}

void LeverArm::onTriggerEnter(wg::Collider& other) {
    if (!actionAct && other.compareTag("PickAxe")) ActionMake();
}

void LeverArm::ActionMake() {
    if (actionAct) return;
    startRoutine(actionCycle());
}

wg::Routine LeverArm::actionCycle() {
    actionAct = true;
    show("!");
    TrapRules::play(_anim, "Action");
    playSound();
    TrapRules::play(actorObjectAnim, "Action");
    co_await wg::seconds(kEffectDelay);
    // With notFroze set, only the strike is skipped; the countdown and re-arming still run.
    if (!notFroze) strikeEnemies();
    // Zero is counted too: from 3 the label shows 3, 2, 1, 0 after one wait each, so the loop
    // takes 4 s. A negative start skips it.
    while (countDownTimer >= 0) {
        co_await wg::seconds(kCountStep);
        show(std::to_string(countDownTimer));
        countDownTimer -= 1;
    }
    playSound();
    show("+");
    countDownTimer = startCountDown;
    playBoth("Start");
    actionAct = false;
}

void LeverArm::strikeEnemies() {
    // Without an action point there is nowhere to strike; the cycle goes on regardless.
    if (!actionPoint) return;
    const wg::Transform& at = actionPoint->transform();
    colliders.clear();
    // The query takes half sizes, so 6 gives a box 12 units wide, turned with the action point.
    for (wg::Collider* c : scene().system<wg::PhysicsWorld>().overlapBox(at.position(), wg::Vec3(kEffectHalfSize),
                                                                         at.rotation(), TrapRules::kEnemyRootMask))
        colliders.emplace_back(c);
    for (wg::GameObject* enemy : TrapRules::distinctObjects(colliders)) {
        // An object without a ZombieMotor is not frozen but still takes the damage.
        if (ZombieMotor* zm = enemy->getComponent<ZombieMotor>()) zm->IceSpell();
        TrapRules::damage(*enemy, kEffectDamage);
    }
}

void LeverArm::show(const std::string& text) {
    if (portalLifeTmp) portalLifeTmp->text = text;
}

void LeverArm::playBoth(const std::string& state) {
    TrapRules::play(_anim, state);
    TrapRules::play(actorObjectAnim, state);
}

void LeverArm::playSound() {
    if (actionBeginAs) actionBeginAs->play();
}

WG_REGISTER(LeverArm) {
    type.field("_anim", &LeverArm::_anim)
        .field("actionAct", &LeverArm::actionAct)
        .field("actionBeginAs", &LeverArm::actionBeginAs)
        .field("actorObjectAnim", &LeverArm::actorObjectAnim)
        .field("countDownTimer", &LeverArm::countDownTimer)
        .field("startCountDown", &LeverArm::startCountDown)
        .field("portalLifeTmp", &LeverArm::portalLifeTmp)
        .field("actionPoint", &LeverArm::actionPoint)
        .field("colliders", &LeverArm::colliders)
        .field("notFroze", &LeverArm::notFroze)
        .method("ActionMake", &LeverArm::ActionMake);
}
