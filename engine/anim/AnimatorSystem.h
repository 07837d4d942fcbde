// AnimatorSystem: advances every live Animator of a scene in frame phase 6, by the scene's scaled
// frame time times each animator's speed. Animators join when enabled and leave when disabled or
// destroyed; joining or leaving during an event of this pass is safe (new ones start next frame).
#pragma once

#include <vector>

#include "engine/scene/SceneSystem.h"

namespace wg {

class Animator;

class AnimatorSystem : public SceneSystem {
public:
    void animate(Scene& scene, float dt) override;

    void add(Animator& animator);
    void remove(Animator& animator);
    int count() const { return live_; }

private:
    std::vector<Animator*> animators_;  // holes (null) left by removals are compacted after a pass
    int live_ = 0;
    bool iterating_ = false;
    bool holes_ = false;

    void compact();
};

}  // namespace wg
