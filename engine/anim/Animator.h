// Animator: plays the states of an AnimatorController on its object — samples the current clip
// onto child transforms (by name path) and fires the clip's events, which call a method by name
// on every component of this object that has it. Advanced by the AnimatorSystem in frame phase 6
// with scaled game time × `speed`; a disabled animator (or inactive object) freezes its pose and
// fires nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace wg {

class Animator : public Component {
public:
    AssetRef<AnimatorController> controller;
    float speed = 1;  // 0 freezes the pose and the events; negative counts as 0

    // Switches to `state`. A negative normalizedTime keeps the current time when `state` is already
    // playing (so calling it every frame does not restart it); 0..1 starts at that point of the clip.
    // Rebind first to restart the current state. An unknown state is logged and ignored.
    void play(const std::string& state, float normalizedTime);
    void play(const std::string& state) { play(state, -1); }
    void setBool(const std::string& name, bool value);  // an unknown name is logged once and ignored
    bool getBool(const std::string& name) const;
    // Back to the default state at time 0 with every parameter at its default; limbs animated so far
    // return to the pose they had when first bound, and child paths are looked up again.
    void rebind();

    // "" without a controller.
    const std::string& currentState() const;
    bool isPlaying(std::string_view state) const { return currentState() == state; }
    // Clip time / duration: stays at 1 at the end of a one-shot; grows past 1 per pass of a loop.
    float normalizedTime() const;

    // Moves the animator on by dt seconds of its own time (already multiplied by speed). The system
    // calls this; tests may call it to step one animator.
    void advance(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AnimatorSystem;

    struct BoundTarget {
        Ref<GameObject> object;
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
        // The channels some clip animates: only these go back to the bind pose on a rebind.
        bool animatesPosition = false;
        bool animatesRotation = false;
        bool animatesScale = false;
    };

    bool ensureBound();
    void bindController();
    void bindTracks();
    void restoreBindPose();
    void enter(int state, float time);
    const AnimatorTransition* immediateTransition() const;
    const AnimatorTransition* endTransition() const;
    bool conditionsHold(const AnimatorTransition& t) const;
    bool fireEvents(const AnimationClip& clip, float from, float to);
    void invokeEvent(const AnimationEvent& ev);
    void applyPose();
    void warnOnce(const std::string& message);

    std::shared_ptr<AnimatorController> bound_;
    int state_ = -1;
    float time_ = 0;            // clip time in the current pass
    int passes_ = 0;            // completed passes of a looping clip
    bool fresh_ = true;         // events at the current time have not fired yet (state just entered or wrapped)
    std::uint32_t serial_ = 0;  // bumped on every state entry, so events can tell the state moved on
    std::vector<char> params_;
    std::vector<BoundTarget> targets_;
    // Per state, per track: the object it moves, or none. The handles themselves and not an index
    // into targets_: posing reads them every frame, and targets_ (bind poses) spans several lines.
    std::vector<std::vector<Ref<GameObject>>> trackTargets_;
    std::vector<std::string> warned_;
    int systemSlot_ = -1;
};

}  // namespace wg
