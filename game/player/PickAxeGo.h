// PickAxeGo: a resource node; every pickaxe hit yields one resource until its hits run out.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

class GameController;

class PickAxeGo : public wg::Component {
public:
    wg::Ref<GameController> gc;
    int countOfPick = 0;
    int resNumber = 0;
    wg::TemplateRef LevelUpTmpPref;
    wg::Ref<wg::GameObject> headPs;
    wg::Ref<wg::Animator> anim;

    void awake() override;
    void onTriggerEnter(wg::Collider& other) override;

    void CheckPickCount();
};
