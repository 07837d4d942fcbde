/*
 * Tracks whether a trap preview may stand where it is and turns it into a working trap. Trigger
 * callbacks keep cantBuind and the material up to date; BuildITTrap then ends that tracking and
 * adds the behaviour by its registered name.
 */
#include "game/traps/BuildTrap.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kFirstBehaviourType = 1;
constexpr int kLastBehaviourType = 9;

}  // namespace

// Type 3 gives "Trap3Active"; 0 and 10 lie outside the range and give an empty name.
std::string BuildTrap::behaviourTypeName(int typeOfTrap) {
    if (typeOfTrap < kFirstBehaviourType || typeOfTrap > kLastBehaviourType) return {};
    return "Trap" + std::to_string(typeOfTrap) + "Active";
}

bool BuildTrap::blocksPlacement(const wg::Collider& other) {
    const wg::GameObject* o = other.gameObject();
    return o && (o->compareTag("Trap") || o->compareTag("Wall") || o->compareTag("Floor"));
}

// Repeats for as long as the contact lasts. With two blockers touching, leaving one clears the
// flag in onTriggerExit and the other sets it again here, so no contact count is needed.
void BuildTrap::onTriggerStay(wg::Collider& other) {
    if (!alreadyBuild && blocksPlacement(other)) CantBuild();
}

void BuildTrap::onTriggerExit(wg::Collider& other) {
    if (!alreadyBuild && blocksPlacement(other)) CanBuild();
}

void BuildTrap::CantBuild() {
    cantBuind = true;
    if (mr) mr->material = error;
}

void BuildTrap::CanBuild() {
    cantBuind = false;
    if (mr) mr->material = normal;
}

void BuildTrap::BuildITTrap() {
    const std::string behaviour = behaviourTypeName(typeOfTrap);
    if (!behaviour.empty() && mainTrap) addRegisteredComponent(*mainTrap, behaviour);
    // Freezes cantBuind at its value on release, since both trigger callbacks test this flag
    // first.
    alreadyBuild = true;
    if (anim) anim->setEnabled(true);
    // Deferred to the end of the frame: the controller still reads cantBuind after this call.
    scene().destroy(this);
}

wg::Component* BuildTrap::addRegisteredComponent(wg::GameObject& target, const std::string& typeName) {
    const wg::TypeInfo* type = wg::TypeRegistry::find(typeName);
    // A type can be registered without a way to create it; that is treated like an unknown name.
    if (!type || !type->create) {
        wg::Log::warning("BuildTrap: no component type " + typeName + " to add to " + target.path() +
                         "; the trap is placed without it");
        return nullptr;
    }
    return target.addComponent(*type);
}

WG_REGISTER(BuildTrap) {
    type.field("normal", &BuildTrap::normal)
        .field("error", &BuildTrap::error)
        .field("mr", &BuildTrap::mr)
        .field("anim", &BuildTrap::anim)
        .field("mainTrap", &BuildTrap::mainTrap)
        .field("alreadyBuild", &BuildTrap::alreadyBuild)
        .field("cantBuind", &BuildTrap::cantBuind)
        .field("typeOfTrap", &BuildTrap::typeOfTrap)
        .method("CantBuild", &BuildTrap::CantBuild)
        .method("CanBuild", &BuildTrap::CanBuild)
        .method("BuildITTrap", &BuildTrap::BuildITTrap);
}
