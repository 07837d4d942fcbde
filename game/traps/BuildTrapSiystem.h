// BuildTrapSiystem: the level's trap placement controller. Each frame it runs the press-drag-release
// gesture of the build button: refuse (level, then coins), charge and create a preview under the
// camera's gaze, let the preview follow a point a third of the screen above the finger on a half-unit
// grid, and on release place the trap (or take it back at once when the spot is blocked). The trap
// placed last can be undone for 3 s of game time, for the price that was charged.
#pragma once

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

class BuildTrap;
class ButtonIsPressed;
class GameController;
class PlayerMotor;

class BuildTrapSiystem : public wg::Component {
public:
    // The level's controller while its scene is loaded; cleared when the scene unloads.
    static wg::Ref<BuildTrapSiystem> BTC;

    wg::TemplateRef toBuildPrefub;
    wg::Ref<wg::GameObject> preBuildedTrapGO;
    wg::Ref<PlayerMotor> pm;
    wg::Ref<wg::GameObject> destroyLastTrap;
    int lm = 0;
    wg::Vec3 gridPoint{0};
    wg::Vec3 oldGridPoint{0};
    wg::Ref<ButtonIsPressed> bPress;
    wg::Ref<wg::GameObject> lastBuildedTrap;
    wg::Ref<wg::AudioSource> asTickGrid;
    wg::Ref<wg::AudioSource> asBrokeTrap;
    wg::Ref<wg::AudioSource> asTrapBuilded;
    bool asPlay = false;
    wg::Ref<GameController> gc;
    wg::Ref<BuildTrap> bTrap;
    int priceAmountOfCurrentTrap = 0;
    int buildedTrapPrice = 0;
    int needLvlForTrap = 0;
    wg::RoutineHandle lastRoutine;

    void start() override;
    void update() override;

    void DestroyCreatedTrap();
    void DestroyLAstTrap();
    void AudioTick();

    // One coordinate on the half-unit grid: round(2v) / 2 with exact halves to the even neighbour.
    static float snapToGrid(float v);
    static wg::Vec3 snapToGrid(const wg::Vec3& v);
    // How far above the finger the preview sits, in pixels: a third of the screen height.
    static int previewLift(int screenHeight);

private:
    bool roundStopped();
    void startPlacement();
    void movePreview();
    void confirmPlacement();
    bool chosenTemplateUsable();
    std::optional<wg::RaycastHit> castFromCamera() const;
    std::optional<wg::RaycastHit> castThroughPointer() const;
    void createPreview(const wg::RaycastHit& hit);
    void discardPreview();
    void refund(int amount);
    static void play(const wg::Ref<wg::AudioSource>& source);
    wg::Routine undoWindow();
    wg::Routine tick();

    // What the press that made the current preview charged; the refund of a stopped round
    // returns this, not what the chooser shows by then.
    int chargedForPreview_ = 0;
};
