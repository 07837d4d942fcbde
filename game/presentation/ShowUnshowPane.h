// ShowUnshowPane: a button toggles a group of panels on and off together. `visible` starts as the
// scene sets it and is trusted to match the panels' state.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

class ShowUnshowPane : public wg::Component {
public:
    std::vector<wg::Ref<wg::GameObject>> panelGO;
    bool visible = false;

    void SetActiveOrUnActive();
};
