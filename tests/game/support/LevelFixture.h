// A small level built in code: ground, hub, hero with a character mover, camera, touch field,
// joystick and shadow — what the hero and the hub look for when they are created.
#pragma once

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/level/GameController.h"
#include "game/player/FixedTouchField.h"
#include "game/player/PlayerMotor.h"

namespace wgtest {

// Everything is added deferred and woken together at the end of the constructor, so the hero and
// the hub can find each other and the tagged objects whatever order they were created in. The
// members are plain pointers into the scene, valid only while the fixture lives.
class LevelFixture {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    // The optional hook runs when all objects and default values are in place but nothing is awake
    // yet, so a test can change fields or add objects that the components read as they wake.
    explicit LevelFixture(std::function<void(LevelFixture&)> beforeAwake = {}) {
        wg::Input::reset();
        wg::GameObject* ground = scene.createObject("Ground");
        // The box is 1 high and centred at -0.5, which puts its top surface exactly at height 0.
        ground->transform().setPosition({0, -0.5f, 0});
        deferred<wg::BoxCollider>(ground)->size = {200, 1, 200};

        hubObject = scene.createObject("GameController");
        hubObject->setTag("GameController");
        gc = deferred<GameController>(hubObject);

        camera = scene.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->transform().setPosition({0, 3, -5});
        deferred<wg::Camera>(camera);

        touch = scene.createObject("TouchField");
        touch->setTag("TouchField");
        field = deferred<FixedTouchField>(touch);

        stick = scene.createObject("Joystick");
        stick->setTag("FloatingJoystick");
        joystick = deferred<wg::FloatingJoystick>(stick);

        shadow = scene.createObject("Shadow");
        shadow->setTag("Shadow");

        hero = scene.createObject("Hero");
        hero->setTag("Player");
        // Layer 8 lies outside the ground mask below, which has only bit 0 set, so the hero's own
        // body cannot count as ground.
        hero->setLayer(8);
        mover = deferred<wg::CharacterMover>(hero);
        wg::GameObject* feet = scene.createObject("GroundCheck", hero);
        pm = deferred<PlayerMotor>(hero);
        pm->groundCheck = feet;
        pm->groundMask = 1;  // layer 0: the ground
        pm->speed = 6;
        pm->z = 3;
        pm->v = -5;
        pm->hpPlayer = 100;
        if (beforeAwake) beforeAwake(*this);
        // Walks a copy of the root list, since a waking component may create root objects and so
        // change the list during the loop.
        for (wg::GameObject* root : std::vector<wg::GameObject*>(scene.roots())) scene.awakeTree(root);
    }

    // Input is shared by the whole process, so a held joystick or pressed key must not reach the
    // next test.
    ~LevelFixture() { wg::Input::reset(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Input is advanced before the scene, so the components see this frame's input when
            // they update.
            wg::Input::beginFrame(kDt);
            scene.frame(kDt);
        }
    }

    // Drags the joystick from its centre by `offset` screen pixels (x right).
    void holdJoystick(wg::Vec2 offset) {
        // Presses at a fixed point and then drags, without a release, so the stick stays held
        // through the frames that follow.
        wg::PointerEvent e;
        e.position = {500, 500};
        joystick->onPointerDown(e);
        e.position += offset;
        joystick->onDrag(e);
    }

    // Adds a component without waking it, leaving time to set its fields before awakeTree runs.
    template <class T>
    T* deferred(wg::GameObject* o) {
        return static_cast<T*>(o->addComponentDeferred(wg::TypeRegistry::of<T>()));
    }

    wg::Scene scene;
    wg::GameObject* hubObject = nullptr;
    wg::GameObject* camera = nullptr;
    wg::GameObject* touch = nullptr;
    wg::GameObject* stick = nullptr;
    wg::GameObject* shadow = nullptr;
    wg::GameObject* hero = nullptr;
    GameController* gc = nullptr;
    FixedTouchField* field = nullptr;
    wg::FloatingJoystick* joystick = nullptr;
    wg::CharacterMover* mover = nullptr;
    PlayerMotor* pm = nullptr;
};

}  // namespace wgtest
