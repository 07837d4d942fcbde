// A small level for trap placement built in code on top of LevelFixture: a camera looking straight
// down on the ground, a wall and a non-buildable floor patch, the build button, the undo control,
// the placement controller with its three sounds, and a trap template whose preview turns red.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/traps/BuildTrap.h"
#include "game/traps/BuildTrapSiystem.h"
#include "game/traps/ButtonIsPressed.h"
#include "tests/game/support/LevelFixture.h"

namespace wgtest {

// A trap template like the shipped ones: root tagged "Trap" with a box trigger, a renderer, a
// disabled animator and a BuildTrap that points at all three.
inline wg::TemplateRef trapTemplate(const std::string& name, int typeOfTrap, const wg::AssetRef<wg::Material>& normal,
                                    const wg::AssetRef<wg::Material>& error) {
    auto tpl = std::make_shared<wg::Template>();
    tpl->name = name;
    wg::ObjectDesc& root = tpl->root;
    root.name = name;
    root.tag = "Trap";
    root.layer = 2;
    const auto field = [](const wg::TypeInfo& t, const char* n) { return t.field(n); };
    const wg::TypeInfo& box = wg::TypeRegistry::of<wg::BoxCollider>();
    root.components.push_back({&box, true, {{field(box, "isTrigger"), wg::Value(true)}}});
    const wg::TypeInfo& renderer = wg::TypeRegistry::of<wg::MeshRenderer>();
    root.components.push_back(
        {&renderer, true, {{field(renderer, "material"), wg::Value(wg::AssetRefValue{normal.asset})}}});
    root.components.push_back({&wg::TypeRegistry::of<wg::Animator>(), false, {}});
    const wg::TypeInfo& bt = wg::TypeRegistry::of<BuildTrap>();
    const wg::Value self(wg::PathRefValue{"", ""});
    root.components.push_back({&bt,
                               true,
                               {{field(bt, "normal"), wg::Value(wg::AssetRefValue{normal.asset})},
                                {field(bt, "error"), wg::Value(wg::AssetRefValue{error.asset})},
                                {field(bt, "mr"), self},
                                {field(bt, "anim"), self},
                                {field(bt, "mainTrap"), self},
                                {field(bt, "typeOfTrap"), wg::Value(typeOfTrap)}}});
    return wg::TemplateRef{tpl};
}

class TrapLevelFixture {
public:
    static constexpr int kScreenW = 1280;
    static constexpr int kScreenH = 720;
    static constexpr int kLift = kScreenH / 3;

    TrapLevelFixture() {
        build(level);
        // The hero's follow camera would move the view; these tests aim with a fixed one.
        level.pm->cameraMain.reset();
        level.frames(1);
    }

    ~TrapLevelFixture() {
        wg::EventSystem::reset();
        wg::Screen::setSize(savedW_, savedH_);
    }

    // --- the gesture, as a finger on the build button (what the console's pointer command does) ---
    void press() {
        const wg::Vec2 at = buttonCentre();
        wg::Input::setMousePosition(at);
        wg::EventSystem::pointerDown(level.scene, 0, at);
    }
    void release() { wg::EventSystem::pointerUp(level.scene, 0, wg::Input::mousePosition()); }
    // Where a finger goes so that the preview's ray, a third of the screen above it, meets `world`.
    wg::Vec2 fingerFor(const wg::Vec3& world) const {
        const wg::Vec3 s = cameraComponent()->worldToScreenPoint(world, kScreenW, kScreenH);
        return {s.x, s.y + static_cast<float>(kLift)};
    }
    wg::Vec2 buttonCentre() const { return buttonObject->getComponent<wg::RectTransform>()->screenRect().center(); }
    void pointAt(const wg::Vec3& world) {
        const wg::Vec2 finger = fingerFor(world);
        wg::Input::setMousePosition(finger);
        wg::EventSystem::pointerMove(level.scene, 0, finger);
    }
    // Press, one frame to create the preview, then drag over `world` for a few frames.
    void holdOver(const wg::Vec3& world) {
        press();
        level.frames(1);
        pointAt(world);
        level.frames(3);
    }
    void placeAt(const wg::Vec3& world) {
        holdOver(world);
        release();
        level.frames(1);
    }
    void seconds(float s) { level.frames(static_cast<int>(s * 60.0f + 0.5f)); }

    int coins() const { return level.gc->coinScoreForTraps; }
    wg::GameObject* preview() const { return bts->preBuildedTrapGO.get(); }
    int count(const std::string& name) const {
        int n = 0;
        for (wg::GameObject* o : level.scene.objects())
            if (o->name() == name) ++n;
        return n;
    }
    wg::Camera* cameraComponent() const { return level.camera->getComponent<wg::Camera>(); }
    void lookUp() { level.camera->transform().setEulerAngles({-90, 0, 0}); }
    void lookDown() { level.camera->transform().setEulerAngles({90, 0, 0}); }

    // Kept before `level`, whose construction sets the test screen size.
    int savedW_ = wg::Screen::width();
    int savedH_ = wg::Screen::height();
    LevelFixture level;
    wg::GameObject* buttonObject = nullptr;
    ButtonIsPressed* button = nullptr;
    wg::GameObject* undo = nullptr;
    BuildTrapSiystem* bts = nullptr;
    wg::AudioSource* tick = nullptr;
    wg::AudioSource* broke = nullptr;
    wg::AudioSource* built = nullptr;
    wg::AssetRef<wg::Material> normal;
    wg::AssetRef<wg::Material> error;
    wg::TemplateRef trap;
    wg::Vec3 wallAt{4, 0.5f, 4};
    wg::Vec3 floorPatchAt{-4, 0.05f, 4};

private:
    static void pressOn(wg::GameObject& widget, bool down) {
        wg::PointerEvent e;
        auto* handler = widget.getComponent<ButtonIsPressed>();
        if (down)
            handler->onPointerDown(e);
        else
            handler->onPointerUp(e);
    }

    wg::AudioSource* sound(wg::GameObject* owner) {
        auto clip = std::make_shared<wg::AudioClip>();
        clip->samples.assign(wg::AudioClip::kSampleRate * 5, 0.0f);  // long enough to stay "playing"
        auto* source = level.scene.createObject("Sound", owner)->addComponent<wg::AudioSource>();
        source->clip.asset = clip;
        return source;
    }

    void block(const std::string& tag, const wg::Vec3& at, const wg::Vec3& size) {
        wg::GameObject* o = level.scene.createObject(tag);
        o->setTag(tag);
        o->transform().setPosition(at);
        o->addComponent<wg::BoxCollider>()->size = size;
    }

    void build(LevelFixture& l) {
        wg::Screen::setSize(kScreenW, kScreenH);
        l.camera->transform().setPosition({0, 20, 0});
        l.camera->transform().setEulerAngles({90, 0, 0});

        normal.asset = std::make_shared<wg::Material>();
        error.asset = std::make_shared<wg::Material>();
        error.asset->color = wg::Color::red();
        trap = trapTemplate("TestTrap", 0, normal, error);

        // The refusal notices, so a test can count them.
        l.pm->headPs = l.scene.createObject("HeadPs", l.hero);
        l.pm->noLvlForPraf = bareTemplate("NoLvlNotice");
        l.pm->noCoinsPref = bareTemplate("NoCoinsNotice");

        block("Wall", wallAt, {1, 1, 1});
        block("Floor", floorPatchAt, {2, 0.1f, 2});

        wg::EventSystem::reset();
        wg::GameObject* hud = l.scene.createObject("HUD");
        hud->addComponent<wg::Canvas>();
        hud->addComponent<wg::RectTransform>();
        buttonObject = l.scene.createObject("BuildTrapBtn", hud);
        buttonObject->addComponent<wg::RectTransform>()->place({1, 0}, {160, 160}, {-200, 200});
        buttonObject->addComponent<wg::Image>();
        button = buttonObject->addComponent<ButtonIsPressed>();
        undo = l.scene.createObject("DestroyLastTrap");
        undo->setActive(false);

        wg::GameObject* controller = l.scene.createObject("BuildTrapSystem");
        bts = controller->addComponent<BuildTrapSiystem>();
        bts->lm = 1;  // layer 0: ground, wall and floor patch
        bts->bPress = button;
        bts->destroyLastTrap = undo;
        bts->toBuildPrefub = trap;
        tick = sound(controller);
        broke = sound(controller);
        built = sound(controller);
        bts->asTickGrid = tick;
        bts->asBrokeTrap = broke;
        bts->asTrapBuilded = built;
        bts->priceAmountOfCurrentTrap = -10;
        bts->needLvlForTrap = 0;
        l.gc->coinScoreForTraps = 100;
    }

    static wg::TemplateRef bareTemplate(const std::string& name) {
        auto tpl = std::make_shared<wg::Template>();
        tpl->name = name;
        tpl->root.name = name;
        return wg::TemplateRef{tpl};
    }
};

}  // namespace wgtest
