// AnimatorBool: lets a button or an animation event raise the "Action" parameter of an animator.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

class AnimatorBool : public wg::Component {
public:
    wg::Ref<wg::Animator> anim;

    void AnimAction();
};
