/*
 * Finds the hero when it wakes, publishes itself through the static instance, and creates a pet on
 * request. InstantiatePet checks the number, the template and the hero in turn, and logs the first
 * that fails.
 */
#include "game/pets/PetController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"

wg::Ref<PetController> PetController::instance;

void PetController::awake() {
    playerGO = scene().findWithTag("Player");
    instance = this;
    // The next level's controller must not find this one through the static.
    const wg::HandleId self = handle();
    // The hook captures the id instead of this, so it does not touch the controller, which may be
    // gone by then. If another controller has already taken over instance, the ids differ and it
    // is left alone.
    scene().addUnloadHook([self] {
        if (!instance || instance.id() == self) instance.reset();
    });
}

void PetController::InstantiatePet(int numberPet) {
    const std::string pet = "pet " + std::to_string(numberPet);
    // With 4 entries in petPref, numbers 1 to 3 pass; an empty list refuses every number.
    if (numberPet < 1 || numberPet >= static_cast<int>(petPref.size())) {
        wg::Log::warning("PetController: " + pet + " has no template (petPref holds 1.." +
                         std::to_string(static_cast<int>(petPref.size()) - 1) + "); no pet in this level");
        return;
    }
    const wg::TemplateRef& pref = petPref[static_cast<std::size_t>(numberPet)];
    if (!pref) {
        wg::Log::warning("PetController: the template of " + pet + " is missing; no pet in this level");
        return;
    }
    const wg::GameObject* hero = playerGO.get();
    if (!hero) {
        wg::Log::warning("PetController: no \"Player\" in this level to put " + pet + " beside");
        return;
    }
    const wg::Transform& at = hero->transform();
    // The offset ignores the hero's facing: a hero at x 5 gets the pet at x 7, turned the same way
    // as the hero.
    scene().instantiate(pref.get(), at.position() + wg::Vec3(kBesideHero, 0, 0), at.rotation());
}

WG_REGISTER(PetController) {
    type.field("petPref", &PetController::petPref)
        .field("playerGO", &PetController::playerGO)
        .method("InstantiatePet", &PetController::InstantiatePet);
}
