// BulletMotorEnemy: a ranged enemy's projectile. Flies straight along its forward axis, hurts the
// hero it meets (or sticks in it), sticks in walls, passes through everything else, and removes
// itself when its life time runs out.
#pragma once

#include "engine/core/Asset.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleBurst.h"
#include "engine/scene/Component.h"

class PlayerMotor;

class BulletMotorEnemy : public wg::Component {
public:
    static constexpr float kSpinPerFrame = -10;  // degrees, deliberately not scaled by time
    static constexpr float kImpactLife = 2;

    float speed = 0;
    float lifeTimer = 0;
    wg::TemplateRef imactPref;
    bool rotateIt = false;
    float damage = 0;
    wg::Ref<wg::BoxCollider> bc;
    wg::Ref<wg::GameObject> instImpactPrefPoint;
    bool destroyIt = false;
    wg::Ref<PlayerMotor> pm;
    // Our engine has no trail renderer: the trail is a looping particle burst on the projectile.
    wg::Ref<wg::ParticleBurst> tr;

    void start() override;
    void update() override;
    void onTriggerEnter(wg::Collider& other) override;

private:
    void hitHero(wg::Collider& hero);
    void hitWall(wg::Collider& wall);
    void stickTo(wg::Transform& holder);
    bool hitHeroOnce_ = false;
};
