// InventorySlot: one of the HUD's item slots. Holds an item kind (1..6) with a quality; a click puts
// the item in the hero's hand and onto the action button.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

class GameController;
class PlayerMotor;

class InventorySlot : public wg::Component {
public:
    std::vector<wg::Color> colorsOfSlot = std::vector<wg::Color>(5, wg::Color::white());
    std::vector<wg::AssetRef<wg::Sprite>> weaponsSprites;
    std::vector<wg::AssetRef<wg::Sprite>> ammoSprites;
    wg::Ref<wg::Image> slotImage;
    wg::Ref<wg::Image> weaponImageOnSlot;
    wg::Ref<wg::Image> ammoImageSlot;
    wg::AssetRef<wg::Sprite> emptyImgWeapon;
    int slotNumber = 0;
    int typeOfWeaponUse = 0;
    int typeOfQualityStaff = 0;
    bool notEmpty = false;
    wg::Ref<wg::Button> btnOfThisSlot;
    wg::Ref<PlayerMotor> pm;
    wg::Ref<GameController> gc;

    void awake() override;

    // A kind outside 1..6 leaves the slot empty and a quality outside 0..4 is clamped (each with a
    // log line), so a damaged save or a bad call never holds an unusable or over-strong item.
    void SetInventorySlot(int _typeQualityStaff, int _typeOfWeapon);
    void DeliteInventorySlot();
    void DeliteInventorySlotInventory();

    static constexpr int kFirstItemKind = 1;
    static constexpr int kLastItemKind = 6;
    static constexpr int kTopQuality = 4;
    static bool isItemKind(int kind) { return kind >= kFirstItemKind && kind <= kLastItemKind; }
    // `quality` clamped into 0..4; a value that needed it is logged, naming `where` it came from.
    static int usableQuality(int quality, const std::string& where);
};
