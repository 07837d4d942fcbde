/*
 * start decides what the object offers: a weapon pick-up goes through rollWeapon, a static reward
 * through nameStaticReward, and a chest that is neither keeps its scene values. rollWeapon settles
 * type, model, name and quality, and only then lets showQuality paint the result.
 */
#include "game/player/PickUpChest.h"

#include "engine/scene/Scene.h"
#include "game/localization/LocalizedString.h"
#include "game/player/PlayerMotor.h"

namespace {

void setMaterial(const wg::Ref<wg::MeshRenderer>& renderer, const std::vector<wg::AssetRef<wg::Material>>& mats,
                 int quality) {
    // A quality with no entry in the list leaves the renderer's present material in place.
    if (!renderer || quality < 0 || quality >= static_cast<int>(mats.size())) return;
    renderer->material = mats[static_cast<std::size_t>(quality)];
}

}  // namespace

void PickUpChest::start() {
    // Comes before the naming steps below, which hand the current nameObject to localized.
    if (LocalizationManager::GameLanguage == Languages::Russian) nameObject = rusNameEnemy;
    pm = scene().findComponentWithTag<PlayerMotor>("Player");
    if (!chest && !staticReward) rollWeapon();
    if (staticReward) nameStaticReward();
}

// Of the 101 rolls, 35 give quality 0, 25 give 1, 15 each give 2 and 3, 10 give 4, and one keeps
// the scene's. The tests run upwards, so a roll of 60 fails the first two and returns 2.
int PickUpChest::qualityForRoll(int r, int sceneQuality) {
    if (r <= 34) return 0;
    if (r <= 59) return 1;
    if (r <= 74) return 2;
    if (r <= 89) return 3;
    if (r <= 99) return 4;
    return sceneQuality;
}

void PickUpChest::rollWeapon() {
    // A non-zero craftReward fixes the weapon. Types count from 1 while the list counts from 0, so
    // type 3 shows weaponInChest[2] and is named as the shotgun.
    typereward = craftReward != 0 ? craftReward : random().range(1, 5);
    if (typereward >= 1 && typereward <= static_cast<int>(weaponInChest.size()))
        if (wg::GameObject* model = weaponInChest[static_cast<std::size_t>(typereward - 1)].get())
            model->setActive(true);
    // The hand button shows these to the player: words of the game language, not internal names.
    switch (typereward) {
        case 1:
            nameObject = localized("Лук", "Bow", nameObject);
            break;
        case 2:
            nameObject = localized("Пистолеты", "Pistols", nameObject);
            break;
        case 3:
            nameObject = localized("Дробовик", "Shotgun", nameObject);
            break;
        case 4:
            nameObject = localized("Автомат", "Rifle", nameObject);
            break;
        // A type outside 1..4 keeps the name it already had.
        default:
            break;
    }
    // With currentQuality set, the scene's quality stands and no roll is made.
    if (!currentQuality) typeQualityStaff = qualityForRoll(random().range(0, 101), typeQualityStaff);
    showQuality();
}

// Sets the name and the quality number only; the renderers keep their materials. Numbers other
// than 1 and 2 change nothing.
void PickUpChest::nameStaticReward() {
    if (staticRewardNumber == 2) {
        nameObject = localized("Броня", "Armor", nameObject);
        typeQualityStaff = 3;
    } else if (staticRewardNumber == 1) {
        nameObject = localized("Аптечка", "Heal kit", nameObject);
        typeQualityStaff = 0;
    }
}

void PickUpChest::showQuality() {
    setMaterial(lvlCircleMat, lvlCircleMats, typeQualityStaff);
    setMaterial(shineMaterial, shineMaterials, typeQualityStaff);
    setMaterial(shineMaterial1, shineMaterials1, typeQualityStaff);
}

void PickUpChest::OpenChest() {
    if (selectPoint) selectPoint->setActive(false);
}

// The new object takes the place and rotation of pointOfIns; without the template or the point
// nothing is created.
void PickUpChest::InstPref() {
    if (!weaponPrefub || !pointOfIns) return;
    const wg::Transform& at = pointOfIns->transform();
    scene().instantiate(weaponPrefub.get(), at.position(), at.rotation());
}

WG_REGISTER(PickUpChest) {
    type.field("typereward", &PickUpChest::typereward)
        .field("targetTimeToOpen", &PickUpChest::targetTimeToOpen)
        .field("bc", &PickUpChest::bc)
        .field("nameObject", &PickUpChest::nameObject)
        .field("rusNameEnemy", &PickUpChest::rusNameEnemy)
        .field("anim", &PickUpChest::anim)
        .field("selectPoint", &PickUpChest::selectPoint)
        .field("chest", &PickUpChest::chest)
        .field("staticReward", &PickUpChest::staticReward)
        .field("currentQuality", &PickUpChest::currentQuality)
        .field("weaponPrefub", &PickUpChest::weaponPrefub)
        .field("pointOfIns", &PickUpChest::pointOfIns)
        .field("weaponInChest", &PickUpChest::weaponInChest)
        .field("pm", &PickUpChest::pm)
        .field("lvlCircleMats", &PickUpChest::lvlCircleMats)
        .field("shineMaterials", &PickUpChest::shineMaterials)
        .field("shineMaterials1", &PickUpChest::shineMaterials1)
        .field("lvlCircleMat", &PickUpChest::lvlCircleMat)
        .field("shineMaterial", &PickUpChest::shineMaterial)
        .field("shineMaterial1", &PickUpChest::shineMaterial1)
        .field("typeQualityStaff", &PickUpChest::typeQualityStaff)
        .field("staticRewardNumber", &PickUpChest::staticRewardNumber)
        .field("craftReward", &PickUpChest::craftReward)
        .method("OpenChest", &PickUpChest::OpenChest)
        .method("InstPref", &PickUpChest::InstPref);
}
