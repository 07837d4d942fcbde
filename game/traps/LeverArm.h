// LeverArm: a lever of the level that the hero works with the pickaxe. A strike plays the lever's
// and the driven object's "Action", and 0.8 s later freezes and hurts every enemy in a 12-unit box
// around the action point; the label then counts down and the lever re-arms. It works whether or
// not play is stopped.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/script/Routine.h"
#include "engine/ui/TextLabel.h"

class LeverArm : public wg::Component {
public:
    static constexpr float kEffectDelay = 0.8f;
    static constexpr float kEffectHalfSize = 6;
    static constexpr float kEffectDamage = 10;
    static constexpr float kCountStep = 1;

    wg::Ref<wg::Animator> _anim;
    bool actionAct = false;
    wg::Ref<wg::AudioSource> actionBeginAs;
    wg::Ref<wg::Animator> actorObjectAnim;
    int countDownTimer = 0;
    int startCountDown = 0;
    wg::Ref<wg::TextLabel> portalLifeTmp;
    wg::Ref<wg::GameObject> actionPoint;
    std::vector<wg::Ref<wg::Collider>> colliders;
    bool notFroze = false;

    void start() override;
    void onTriggerEnter(wg::Collider& other) override;

    // Starts the action cycle; ignored while one runs.
    void ActionMake();

private:
    wg::Routine actionCycle();
    void strikeEnemies();
    void show(const std::string& text);
    void playBoth(const std::string& state);
    void playSound();
};
