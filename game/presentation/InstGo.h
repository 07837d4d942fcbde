// InstGo: a one-shot spawner for buttons and animation events — builds `prefGo` where
// `goPointInst` stands and, with `destroyItAfter`, clears it away again after a few seconds.
#pragma once

#include "engine/core/Asset.h"
#include "engine/scene/Component.h"

class InstGo : public wg::Component {
public:
    bool destroyItAfter = false;
    wg::TemplateRef prefGo;
    wg::Ref<wg::GameObject> goPointInst;

    static constexpr float kLifeSeconds = 3;

    void InstantGO();
};
