// PickUpChest: a chest, weapon pick-up or fixed reward (heal kit, armor) the hero can reach. Its
// first activation rolls the reward and quality of a weapon pick-up; its "Action" clip calls
// OpenChest and InstPref.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

class PlayerMotor;

class PickUpChest : public wg::Component {
public:
    int typereward = 0;
    int targetTimeToOpen = 0;
    wg::Ref<wg::BoxCollider> bc;
    std::string nameObject;
    std::string rusNameEnemy;
    wg::Ref<wg::Animator> anim;
    wg::Ref<wg::GameObject> selectPoint;
    bool chest = false;
    bool staticReward = false;
    bool currentQuality = false;
    wg::TemplateRef weaponPrefub;
    wg::Ref<wg::GameObject> pointOfIns;
    std::vector<wg::Ref<wg::GameObject>> weaponInChest;
    wg::Ref<PlayerMotor> pm;
    std::vector<wg::AssetRef<wg::Material>> lvlCircleMats;
    std::vector<wg::AssetRef<wg::Material>> shineMaterials;
    std::vector<wg::AssetRef<wg::Material>> shineMaterials1;
    wg::Ref<wg::MeshRenderer> lvlCircleMat;
    wg::Ref<wg::MeshRenderer> shineMaterial;
    wg::Ref<wg::MeshRenderer> shineMaterial1;
    int typeQualityStaff = 0;
    int staticRewardNumber = 0;
    int craftReward = 0;

    void start() override;

    void OpenChest();
    void InstPref();

    // Quality for a roll of 0..100; 100 keeps `sceneQuality`.
    static int qualityForRoll(int roll, int sceneQuality);

private:
    void rollWeapon();
    void nameStaticReward();
    void showQuality();
};
