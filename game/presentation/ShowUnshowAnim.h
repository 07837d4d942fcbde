// ShowUnshowAnim: a panel that opens and closes through its animator's "Open" and "Close" states.
// `visible` starts as the scene sets it and is trusted to match what is on screen.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

class ShowUnshowAnim : public wg::Component {
public:
    wg::Ref<wg::Animator> animGo;
    bool visible = false;

    void SetActiveOrUnActive();
    void SetUnvisible();  // closes an open panel; a closed one is left alone
};
