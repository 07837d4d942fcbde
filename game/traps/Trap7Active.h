// Trap7Active: the bomb. The first enemy to stand on it sets it off; the blast itself comes from
// the "Attack" animation through Trap7Helper. The trap never re-arms.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"

class PlayerMotor;

class Trap7Active : public wg::Component {
public:
    wg::Ref<wg::Animator> anim;
    wg::Ref<wg::BoxCollider> bc;
    wg::Ref<PlayerMotor> pm;

    void start() override;
    // Fires on every physics step of contact, the first included.
    void onTriggerEnter(wg::Collider& other) override { onContact(other); }
    void onTriggerStay(wg::Collider& other) override { onContact(other); }

    // Sets the bomb off. The blast event of the "Attack" clip reaches this method too (it shares
    // the name with Trap7Helper's): once spent, it does nothing.
    void AttackTrap();

private:
    void onContact(wg::Collider& other);

    bool spent_ = false;
};
