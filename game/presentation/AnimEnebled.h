// AnimEnebled: switches on an animator that the scene keeps disabled until this object first
// becomes active (a prop that starts moving only once it is shown).
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

class AnimEnebled : public wg::Component {
public:
    wg::Ref<wg::Animator> anim;

    void start() override;
};
