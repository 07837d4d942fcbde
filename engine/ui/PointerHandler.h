// PointerHandler: the interface a component adds (next to Component) to receive pointer events
// from the EventSystem. The press goes to the topmost widget under the pointer (bubbling up to the
// nearest object with a handler); drag and release go to the object that got the press; a click
// follows a release over that same object.
#pragma once

#include "engine/ui/PointerEvent.h"

namespace wg {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
};

}  // namespace wg
