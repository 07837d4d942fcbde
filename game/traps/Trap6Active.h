// Trap6Active: the portal trap. It draws one enemy into its portal (coins at once) and counts it
// off a second later; a boss resists and only takes a heavy hit.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/script/Routine.h"

class PlayerMotor;
class Trap6Helper;

class Trap6Active : public wg::Component {
public:
    static constexpr float kBossHit = 80;
    static constexpr float kCaptureTime = 1;
    static constexpr float kCoolDown = 5;

    wg::Ref<wg::Animator> anim;
    bool attackDelay = false;
    wg::Ref<wg::BoxCollider> bc;
    wg::Ref<PlayerMotor> pm;
    wg::Ref<Trap6Helper> trapHelper;
    wg::Ref<wg::GameObject> cubePortal;
    wg::Ref<wg::GameObject> inTrapEnemy;

    void start() override;
    // Fires on every physics step of contact, the first included.
    void onTriggerEnter(wg::Collider& other) override { onContact(other); }
    void onTriggerStay(wg::Collider& other) override { onContact(other); }
    // The captured enemy hangs under the trap's own portal and would go with the trap uncounted:
    // a trap undone during the capture counts it off now.
    void onDestroy() override;

    // Starts the capture cycle; ignored while one runs.
    void AttackTrap();

private:
    void onContact(wg::Collider& other);
    void releaseCaptured();
    wg::Routine cycle();
};
