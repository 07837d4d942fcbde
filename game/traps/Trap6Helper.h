// Trap6Helper: the portal trap's template-side data — the small portal inside the trap into which
// captured enemies are drawn.
#pragma once

#include "engine/scene/Component.h"

class Trap6Helper : public wg::Component {
public:
    wg::Ref<wg::GameObject> cubePortal;
};
