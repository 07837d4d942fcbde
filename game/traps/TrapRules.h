// TrapRules: what the contact traps share — the trigger gate, the burst query around a trap and
// the rule that a query's enemy is treated once, however many of its colliders come back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace wg {
class Animator;
class Collider;
class Component;
class GameObject;
class Scene;
class Transform;
}  // namespace wg

class PlayerMotor;

class TrapRules {
public:
    static constexpr float kBurstHalfSize = 1.5f;
    static constexpr std::uint32_t kEnemyRootMask = 1u << 7;

    static PlayerMotor* findHero(const wg::Scene& scene);
    // Without a hero there is no play to take part in.
    static bool playStopped(const wg::Ref<PlayerMotor>& pm);
    // A contact may fire a trap: play runs and the contact is a living enemy's root collider.
    static bool gateOpen(const wg::Ref<PlayerMotor>& pm, const wg::Collider& other);

    // Box of half-size 1.5 centred on `at`, turned like it, against the enemies' root layer.
    static void burstQuery(const wg::Transform& at, std::vector<wg::Ref<wg::Collider>>& out);
    // The objects of the colliders, each once, in the order of their first collider.
    static std::vector<wg::GameObject*> distinctObjects(const std::vector<wg::Ref<wg::Collider>>& colliders);

    static void play(const wg::Ref<wg::Animator>& anim, const std::string& state);
    static void switchOn(wg::Collider* volume, bool on);
    // Each operation skips an enemy that lacks the component it needs.
    static void damage(wg::GameObject& enemy, float amount);
};
