// A small level for trap tests: navmesh ground, the hero far off the action, enemies that stand
// still where they are put (rewards and health set here, not taken from built-in values) and traps
// built as a placed trap is: trigger volume, animator with "Start" and "Attack", the template-side
// helper, and the behaviour added last by its registered type name, as activation adds it.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/SphereCollider.h"
#include "game/traps/Trap4Helper.h"
#include "game/traps/Trap6Helper.h"
#include "game/traps/Trap7Helper.h"
#include "game/traps/Trap9Helper.h"
#include "tests/game/support/WaveFixture.h"

namespace wgtest {

// "Start" loops; "Attack" is a one-second clip carrying the given events (a JSON array).
inline std::shared_ptr<wg::AnimatorController> trapController(const std::string& attackEvents = "[]") {
    const std::string def = R"({"default": "Start", "parameters": {"Attack": false}, "states": {
        "Start": {"clip": {"duration": 1, "loop": true}},
        "Attack": {"clip": {"duration": 1, "events": )" +
                            attackEvents + "}}}}";
    std::string error;
    auto c = wg::AnimatorController::fromJson(nlohmann::json::parse(def), error);
    EXPECT_TRUE(c) << error;
    if (c) c->name = "trap";
    return c;
}

struct TrapEnemy {
    wg::Ref<wg::GameObject> object;
    wg::Ref<ZombieMotor> zm;
    wg::Ref<EnemyHp> hp;
    wg::Ref<wg::NavAgent> agent;
    wg::Ref<wg::Collider> body;
};

class TrapEnemyLevel {
public:
    TrapEnemyLevel()
        : level([](LevelFixture& l) {
              l.hero->transform().setPosition({0, 0, -30});
              l.pm->nextLvlExp = 1000;
          }) {
        buildNavMesh(level);
        level.frames(1);
    }

    // Stands still (agent stopped) so that only the trap moves it; a boss carries a second root
    // collider, as a big body does, so queries find it twice.
    TrapEnemy enemy(const wg::Vec3& at, float health = 100, bool boss = false) {
        TestEnemy e = makeEnemy(level, at, {wayPoint(level, at + wg::Vec3(0, 0, 30))}, health);
        // Stated here rather than taken from the builder: the tests count these.
        e.zm->speed = 3;
        e.zm->coinsReward = 4;
        e.zm->expReward = 2;
        e.zm->boss = boss;
        e.agent->isStopped = true;
        if (boss) e.object->addComponent<wg::BoxCollider>()->center = {0, 1, 0};
        level.gc->enemyCount += 1;
        return {e.object, e.zm, e.hp, e.agent, e.object->getComponent<wg::CapsuleCollider>()};
    }

    // A placed trap of `type` (1..9) at `at`, turned by `yaw` degrees; started before it returns.
    wg::GameObject* trap(int type, const wg::Vec3& at, float yaw = 0, const std::string& attackEvents = "[]") {
        wg::GameObject* o = level.scene.createObject("Trap" + std::to_string(type));
        o->setTag("Trap");
        o->transform().setPosition(at);
        o->transform().setRotation(wg::quatFromEulerDegrees({0, yaw, 0}));
        auto* anim = o->addComponent<wg::Animator>();
        anim->controller = {trapController(attackEvents)};
        if (type == 5) {
            auto* volume = o->addComponent<wg::SphereCollider>();
            volume->isTrigger = true;
            volume->radius = 1;
        } else if (type != 4) {
            auto* volume = o->addComponent<wg::BoxCollider>();
            volume->isTrigger = true;
            volume->size = {2, 2, 2};
        }
        addHelper(type, o);
        const wg::TypeInfo* behaviour = wg::TypeRegistry::find("Trap" + std::to_string(type) + "Active");
        EXPECT_TRUE(behaviour);
        if (behaviour) o->addComponent(*behaviour);
        level.frames(1);
        return o;
    }

    // A template the arrow wall and the turret shoot: an empty object named "Arrow".
    static wg::TemplateRef arrowTemplate() {
        auto tpl = std::make_shared<wg::Template>();
        tpl->name = "Arrow";
        tpl->root.name = "Arrow";
        return wg::TemplateRef{tpl};
    }

    int countNamed(const std::string& name) const {
        int n = 0;
        for (wg::GameObject* o : level.scene.objects()) n += o->name() == name ? 1 : 0;
        return n;
    }

    float now() const { return level.scene.time().time; }
    void seconds(float s) { level.frames(static_cast<int>(std::lround(s / LevelFixture::kDt))); }
    // Steps frames until game time reaches `t`.
    void advanceTo(float t) {
        while (now() < t) level.frames(1);
    }
    // Steps frames until `done` holds (at most `limit` seconds); whether it came.
    bool stepUntil(const std::function<bool()>& done, float limit = 1) {
        const float end = now() + limit;
        while (!done()) {
            if (now() >= end) return false;
            level.frames(1);
        }
        return true;
    }

    LevelFixture level;

private:
    void addHelper(int type, wg::GameObject* o) {
        wg::Scene& s = level.scene;
        if (type == 4) {
            auto* helper = o->addComponent<Trap4Helper>();
            auto* sensor = o->addComponent<wg::BoxCollider>();
            sensor->isTrigger = true;
            sensor->size = wg::Vec3(0);
            helper->_sCol = sensor;
            helper->_shootPoint = s.createObject("Head", o);
            helper->_instPoint = s.createObject("Muzzle", helper->_shootPoint.get());
            helper->_shootPref = arrowTemplate();
        } else if (type == 6) {
            wg::GameObject* portal = s.createObject("Portal", o);
            portal->transform().setLocalPosition({0, -1, 0});
            o->addComponent<Trap6Helper>()->cubePortal = portal;
        } else if (type == 7) {
            o->addComponent<Trap7Helper>();
        } else if (type == 9) {
            auto* helper = o->addComponent<Trap9Helper>();
            for (int k = 0; k < 5; ++k) {
                wg::GameObject* point = s.createObject("Point" + std::to_string(k), o);
                point->transform().setLocalPosition({static_cast<float>(k) - 2, 1, 0});
                helper->instPoints.emplace_back(point);
            }
            helper->bulletPref = arrowTemplate();
        }
    }
};

}  // namespace wgtest
