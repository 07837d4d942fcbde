// Builders for wave and enemy tests on top of LevelFixture: walkable ground with a navmesh, enemy
// templates and enemies made in code, way points, and a director with its doors.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Template.h"
#include "game/enemies/EnemyHp.h"
#include "game/enemies/ZombieMotor.h"
#include "game/waves/ESpawnSysCurrentDoor.h"
#include "game/waves/EnemySpawnSystem.h"
#include "tests/game/support/LevelFixture.h"

namespace wgtest {

// The fixture's ground becomes walkable and the navmesh is built over it.
inline void buildNavMesh(LevelFixture& level) {
    auto* ground = level.scene.find("Ground")->getComponent<wg::BoxCollider>();
    ground->walkable = true;
    ground->size = {80, 1, 80};  // enough room, and a quick build
    level.scene.system<wg::NavMeshSystem>().build(level.scene);
}

// A template whose root is tagged "Enemy" and carries a bare ZombieMotor: enough for doors to
// release, count and hand paths to.
inline wg::TemplateRef bareEnemyTemplate(const std::string& name) {
    auto tpl = std::make_shared<wg::Template>();
    tpl->name = name;
    tpl->root.name = name;
    tpl->root.tag = "Enemy";
    tpl->root.components.push_back({&wg::TypeRegistry::of<ZombieMotor>(), true, {}});
    return wg::TemplateRef{tpl};
}

inline wg::GameObject* wayPoint(LevelFixture& level, const wg::Vec3& at, const std::string& name = "WayPoint") {
    wg::GameObject* p = level.scene.createObject(name);
    p->transform().setPosition(at);
    return p;
}

struct TestEnemy {
    wg::GameObject* object = nullptr;
    ZombieMotor* zm = nullptr;
    EnemyHp* hp = nullptr;
    wg::NavAgent* agent = nullptr;
    wg::GameObject* head = nullptr;
};

// A walking enemy on the ground at `at` with a path; health, rewards and ranges as given.
inline TestEnemy makeEnemy(LevelFixture& level, const wg::Vec3& at, std::vector<wg::GameObject*> path,
                           float health = 100) {
    TestEnemy e;
    e.object = level.scene.createObject("Enemy");
    e.object->setTag("Enemy");
    e.object->setLayer(7);
    e.object->transform().setPosition(at);
    e.object->addComponent<wg::CapsuleCollider>();
    e.object->addComponent<wg::Rigidbody>()->isKinematic = true;
    e.agent = e.object->addComponent<wg::NavAgent>();
    e.agent->updateRotation = false;
    e.head = level.scene.createObject("Head", e.object);
    e.head->setTag("HeadEnemy");
    e.head->transform().setLocalPosition({0, 1.6f, 0});
    e.head->addComponent<wg::BoxCollider>()->isTrigger = true;
    e.zm = e.object->addComponent<ZombieMotor>();
    e.zm->speed = 3;
    e.zm->distanceAttack = 1.5f;
    e.zm->distanceToHit = 2;
    e.zm->coinsReward = 4;
    e.zm->expReward = 2;
    e.zm->damageToPortal = 3;
    e.zm->damage = 7;
    for (wg::GameObject* p : path) e.zm->wayPoints.emplace_back(p);
    e.hp = e.object->addComponent<EnemyHp>();
    e.hp->hpEnemy = health;
    e.hp->bodyPoints.emplace_back(e.head);
    return e;
}

// Door schedule for one wave, repeated for all three.
struct DoorSchedule {
    std::vector<int> counts{3, 3, 3};
    std::vector<int> kinds{1, 1, 1};
    float spacing = 2;
    float packPause = 8;
    float packSize = 3;
};

struct WaveSetup {
    EnemySpawnSystem* ess = nullptr;
    std::vector<ESpawnSysCurrentDoor*> doors;
    wg::Text* caption = nullptr;
    wg::Button* button = nullptr;
    wg::GameObject* buttonObject = nullptr;
};

// Called from LevelFixture's before-awake hook: a director and one door per schedule (the first is
// the main door), each door with two one-point paths and the given kind templates.
inline WaveSetup addWaves(LevelFixture& level, const std::vector<DoorSchedule>& schedules,
                          const std::vector<int>& doorsPerWave, const std::vector<wg::TemplateRef>& kinds) {
    WaveSetup w;
    wg::GameObject* director = level.scene.createObject("Waves");
    w.ess = level.deferred<EnemySpawnSystem>(director);
    w.ess->doorNamerOnCurrentWave = doorsPerWave;
    w.buttonObject = level.scene.createObject("StartWave");
    w.button = level.deferred<wg::Button>(w.buttonObject);
    w.caption = level.deferred<wg::Text>(level.scene.createObject("Caption", w.buttonObject));
    w.ess->startWaveBtn = w.button;
    w.ess->startWaveBtnGo = w.buttonObject;
    w.ess->tmpTextStartWave = w.caption;
    for (std::size_t i = 0; i < schedules.size(); ++i) {
        const DoorSchedule& s = schedules[i];
        wg::GameObject* doorObject = level.scene.createObject("Door" + std::to_string(i));
        doorObject->transform().setPosition({20.0f * static_cast<float>(i), 0, 20});
        auto* door = level.deferred<ESpawnSysCurrentDoor>(doorObject);
        door->mainDoor = i == 0;
        door->ess = w.ess;
        door->waveEnemyCount = s.counts;
        door->typeEnemyOnEachWave = s.kinds;
        door->timerSpawnOnEachWave = {s.spacing, s.spacing, s.spacing};
        door->timeBetweenPackEnemy = {s.packPause, s.packPause, s.packPause};
        door->CountOfEachPack = {s.packSize, s.packSize, s.packSize};
        door->arrayOfEnemyPrefs = kinds;
        door->pointsOf1SP = {wayPoint(level, doorObject->transform().position() + wg::Vec3(-2, 0, 0), "Path1")};
        door->pointsOf2SP = {wayPoint(level, doorObject->transform().position() + wg::Vec3(2, 0, 0), "Path2")};
        door->waveAndEnemyText = level.deferred<wg::TextLabel>(level.scene.createObject("Sign", doorObject));
        w.ess->eSdoor.emplace_back(door);
        w.doors.push_back(door);
    }
    return w;
}

}  // namespace wgtest
