// DestroyGO: lets an animation event (or a button) remove the object it sits on — pop-ups and
// effects end themselves this way at the end of their clip.
#pragma once

#include "engine/scene/Component.h"

class DestroyGO : public wg::Component {
public:
    void DestroyGo();
};
