/*
 * A contact with a "PickAxe" collider uses up one hit, adds one to the controller's res at
 * resNumber and plays the hit clip. CheckPickCount is a separate step, registered by name, that
 * shows the effect and plays the end clip once the hits are used up.
 */
#include "game/player/PickAxeGo.h"

#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/level/GameController.h"

void PickAxeGo::awake() {
    gc = scene().findComponentWithTag<GameController>("GameController");
    anim = getComponent<wg::Animator>();
}

void PickAxeGo::onTriggerEnter(wg::Collider& other) {
    if (other.gameObject()->tag() != "PickAxe") return;
    countOfPick -= 1;
    if (GameController* hub = gc.get()) {
        // A wrong index is logged and adds nothing, but the hit is still counted and its clip
        // still plays.
        if (resNumber >= 0 && resNumber < static_cast<int>(hub->res.size()))
            hub->res[static_cast<std::size_t>(resNumber)] =
                wg::saturatingAdd(hub->res[static_cast<std::size_t>(resNumber)], 1);
        else
            wg::Log::error("PickAxeGo on '" + gameObject()->name() + "': resNumber " + std::to_string(resNumber) +
                           " is not a resource index");
        hub->UpdateResText();
    }
    if (anim) anim->play("PickAxeGO");
}

void PickAxeGo::CheckPickCount() {
    if (LevelUpTmpPref && headPs) {
        const float turn = static_cast<float>(random().range(0, 360));
        scene().instantiate(LevelUpTmpPref.get(), headPs->transform().position(),
                            wg::quatFromEulerDegrees({90, turn, 0}));
    }
    // Zero or below, because several contacts may lower the count past zero before this check
    // runs.
    if (countOfPick <= 0 && anim) anim->play("PickAxeGOEnd");
}

WG_REGISTER(PickAxeGo) {
    type.field("gc", &PickAxeGo::gc)
        .field("countOfPick", &PickAxeGo::countOfPick)
        .field("resNumber", &PickAxeGo::resNumber)
        .field("LevelUpTmpPref", &PickAxeGo::LevelUpTmpPref)
        .field("headPs", &PickAxeGo::headPs)
        .field("anim", &PickAxeGo::anim)
        .method("CheckPickCount", &PickAxeGo::CheckPickCount);
}
