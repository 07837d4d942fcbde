// BuildTrap: sits on a trap template and lives from the placement preview until the trap is
// placed. Its trigger volume decides whether the spot is free (red `error` look when it touches
// something tagged "Trap", "Wall" or "Floor"); on placement it gives `mainTrap` the behaviour its
// type number names and removes itself.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

class BuildTrap : public wg::Component {
public:
    wg::AssetRef<wg::Material> normal;
    wg::AssetRef<wg::Material> error;
    wg::Ref<wg::MeshRenderer> mr;
    wg::Ref<wg::Animator> anim;
    wg::Ref<wg::GameObject> mainTrap;
    bool alreadyBuild = false;
    bool cantBuind = false;
    int typeOfTrap = 0;

    void onTriggerStay(wg::Collider& other) override;
    void onTriggerExit(wg::Collider& other) override;

    void CantBuild();
    void CanBuild();
    void BuildITTrap();

    // The registered behaviour type that activation adds for a type number; empty for none.
    static std::string behaviourTypeName(int typeOfTrap);
    // Whether a collider's object blocks placement ("Trap", "Wall" or "Floor").
    static bool blocksPlacement(const wg::Collider& other);
    // Adds the component registered under `typeName` to `target`; a name nobody registered is
    // logged and adds nothing (behaviours register themselves when their code is linked in).
    static wg::Component* addRegisteredComponent(wg::GameObject& target, const std::string& typeName);
};
