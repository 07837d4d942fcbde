// DeathZone: a kill zone (pit, water). Enemies falling in are removed with their full payout; the
// hero takes a fixed fall damage past the armour and is put back at the zone's return point.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/render/ParticleBurst.h"
#include "engine/scene/Component.h"

class PlayerMotor;

class DeathZone : public wg::Component {
public:
    static constexpr float kFallDamage = 20;
    static constexpr float kSplashLife = 1;

    wg::TemplateRef imactPref;
    wg::Ref<wg::GameObject> teleportator;
    wg::Ref<PlayerMotor> pm;
    wg::Ref<wg::ParticleBurst> ps;
    wg::Ref<wg::AudioSource> asWater;

    void start() override;
    void onTriggerEnter(wg::Collider& other) override;

    void PortalPoint();

private:
    void swallowEnemy(wg::Collider& enemy);
};
