// ShowUnshowArrayGO: two lists of objects for buttons — one to switch on, one to switch off
// (a tab that shows its page and hides the others).
#pragma once

#include <vector>

#include "engine/scene/Component.h"

class ShowUnshowArrayGO : public wg::Component {
public:
    std::vector<wg::Ref<wg::GameObject>> showItemArray;
    std::vector<wg::Ref<wg::GameObject>> unShowItemArray;

    void ShowItems();
    void UnShowItems();
};
