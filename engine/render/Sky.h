// Sky: the background gradient (zenith, horizon, below the horizon) scaled by `exposure`
// (0 black, 1 as authored, 2 twice as bright). The first active one is drawn.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace wg {

class Sky : public Component {
public:
    Color topColor{0.25f, 0.5f, 0.9f, 1};
    Color horizonColor{0.75f, 0.85f, 0.95f, 1};
    Color groundColor{0.35f, 0.35f, 0.38f, 1};
    float exposure = 1;

    void setExposure(float e) { exposure = e; }
    // The sky material's float by name ("_Exposure"), as level scripts address it.
    void setFloat(std::string name, float value);
};

}  // namespace wg
