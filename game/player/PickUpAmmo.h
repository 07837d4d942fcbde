// PickUpAmmo: a box of rounds taken by walking over it; its type picks the material and the count.
#pragma once

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

class GameController;

class PickUpAmmo : public wg::Component {
public:
    int ammoCount = 0;
    int ammoType = 0;
    wg::Ref<GameController> gc;
    wg::Ref<wg::BoxCollider> bcTrigger;
    std::vector<wg::AssetRef<wg::Material>> ammoMat;
    wg::Ref<wg::MeshRenderer> thisMat;
    bool currentAmmo = false;

    void start() override;
    void onTriggerEnter(wg::Collider& other) override;

private:
    void applyType();
    wg::Routine armTrigger();
};
