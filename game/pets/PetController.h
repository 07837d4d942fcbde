// PetController: one per level. Creates the hero's selected pet beside the hero when the level
// controller asks on level start. `instance` points at the loaded level's controller and is
// cleared when that level unloads.
#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/scene/Component.h"

class PetController : public wg::Component {
public:
    static wg::Ref<PetController> instance;
    std::vector<wg::TemplateRef> petPref;  // by pet number; element 0 is never used
    wg::Ref<wg::GameObject> playerGO;

    // Where a pet stands beside the hero: 2 units along the world's x axis.
    static constexpr float kBesideHero = 2;

    void awake() override;

    // A number without a template, or a level without a hero, is logged and creates nothing.
    void InstantiatePet(int numberPet);
};
