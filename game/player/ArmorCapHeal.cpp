/*
 * A contact with the hero adds armor and raises buff, which turns further contacts away until
 * refillStep clears it 0.1 s later, so armor comes at most about ten times a second however often
 * the overlap is reported.
 */
#include "game/player/ArmorCapHeal.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/player/PlayerMotor.h"

namespace {
constexpr float kStepSeconds = 0.1f;
}

void ArmorCapHeal::start() {
    pm = scene().findComponentWithTag<PlayerMotor>("Player");
}

void ArmorCapHeal::onTriggerStay(wg::Collider& other) {
    if (buff || other.gameObject()->tag() != "Player") return;
    buff = true;
    if (pm) pm->AddArmorByCap();
    startRoutine(refillStep());
}

wg::Routine ArmorCapHeal::refillStep() {
    co_await wg::seconds(kStepSeconds);
    buff = false;
}

WG_REGISTER(ArmorCapHeal) { type.field("pm", &ArmorCapHeal::pm).field("buff", &ArmorCapHeal::buff); }
