// BulletMotor: a projectile of the hero (or of a trap). Flies straight along its forward axis, hits
// an enemy's head or body once, provokes it and applies its special effect, then vanishes or
// sticks in what it hit; removes itself when its life runs out.
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"

class GameController;
class ZombieMotor;

class BulletMotor : public wg::Component {
public:
    float speed = 0;
    float lifeTimer = 0;
    wg::TemplateRef imactPref;
    bool rotateIt = false;
    float damage = 0;
    wg::Ref<wg::BoxCollider> bc;
    wg::Ref<wg::GameObject> instImpactPrefPoint;
    bool destroyIt = false;
    bool arrow = false;
    bool shotgun = false;
    bool pistols = false;
    wg::Ref<GameController> gc;
    bool trapPref = false;
    wg::Ref<ZombieMotor> zm;

    void start() override;
    void update() override;
    void onTriggerEnter(wg::Collider& other) override;

private:
    void hitEnemy(wg::Collider& other, bool head);
    void hitWall(wg::Collider& other);
    void spawnImpact();
    void stickOrVanish(wg::GameObject& into);
};
