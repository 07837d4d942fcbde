// ShopItemNumber: the data of one shop carousel entry — which item it sells, its price (negative:
// what buying adds to the purse), and for a pet its model and descriptions.
#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

class ShopItemNumber : public wg::Component {
public:
    int shopId = 0;
    int costItem = 0;
    bool petBlock = false;
    wg::AssetRef<wg::Sprite> itemSprite;
    wg::Ref<wg::GameObject> petPref;
    std::string petDiscription;
    std::string rusPetDiscription;
};
