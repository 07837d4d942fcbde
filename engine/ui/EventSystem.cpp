/*
 * Finds the widget under a pointer and sends it the events of one press. pointerDown() hit-tests,
 * climbs to the nearest object with a handler and records it as that pointer's capture;
 * pointerMove() and pointerUp() then go to the captured object wherever the pointer is. Captures
 * sit in one static map keyed by pointer id, so separate fingers can hold separate widgets.
 */
#include "engine/ui/EventSystem.h"

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace wg {

namespace {

struct Capture {
    // Reads as null once the widget is destroyed, which ends the press without further events.
    Ref<GameObject> target;
    Vec2 pressPosition{0};
    Vec2 lastPosition{0};
};

std::map<int, Capture>& captures() {
    static std::map<int, Capture> c;
    return c;
}

std::vector<PointerHandler*> handlersOn(GameObject& object) {
    std::vector<PointerHandler*> out;
    for (Component* c : object.components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<PointerHandler*>(c)) out.push_back(h);
    return out;
}

bool catchesPointer(GameObject& object) {
    for (Component* c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        // A raycast graphic stops the pointer even with no handler on it: the press then goes to
        // an ancestor or, if none handles it, to nobody. Widgets beneath are not tried.
        if (auto* g = dynamic_cast<Graphic*>(c); g && g->raycastTarget) return true;
        if (dynamic_cast<PointerHandler*>(c)) return true;
    }
    return false;
}

// The press bubbles from the object hit to the nearest ancestor that handles pointer events.
GameObject* handlerFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (!handlersOn(*o).empty()) return o;
    return nullptr;
}

template <class Fn>
void deliver(GameObject& target, Fn fn) {
    Ref<GameObject> guard(&target);
    for (PointerHandler* h : handlersOn(target)) {
        if (!guard) return;  // a handler destroyed the widget
        fn(*h);
    }
}

}  // namespace

GameObject* EventSystem::hitTest(const Scene& scene, Vec2 position) {
    const auto order = Canvas::drawOrder(scene);
    // The draw order runs bottom to top, so walking it backwards meets the topmost widget first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = (*it)->gameObject();
        if (catchesPointer(*o) && (*it)->containsScreenPoint(position)) return o;
    }
    return nullptr;
}

bool EventSystem::pointerCaptured(int pointerId) {
    auto it = captures().find(pointerId);
    return it != captures().end() && it->second.target;
}

void EventSystem::pointerDown(Scene& scene, int pointerId, Vec2 position) {
    GameObject* target = handlerFor(hitTest(scene, position));
    if (!target) {
        captures().erase(pointerId);
        return;
    }
    captures()[pointerId] = Capture{Ref<GameObject>(target), position, position};
    PointerEvent e{pointerId, position, position, Vec2(0)};
    deliver(*target, [&](PointerHandler& h) { h.onPointerDown(e); });
}

void EventSystem::pointerMove(Scene&, int pointerId, Vec2 position) {
    auto it = captures().find(pointerId);
    if (it == captures().end()) return;
    Capture& c = it->second;
    GameObject* target = c.target.get();
    if (!target) return;
    PointerEvent e{pointerId, position, c.pressPosition, position - c.lastPosition};
    // Updated before delivery, since a handler may drop the capture that c refers to. Each delta
    // counts from the previous event: a press at x 100 moved to 110 and then 125 gives 10, then
    // 15.
    c.lastPosition = position;
    deliver(*target, [&](PointerHandler& h) { h.onDrag(e); });
}

void EventSystem::pointerUp(Scene& scene, int pointerId, Vec2 position) {
    auto it = captures().find(pointerId);
    if (it == captures().end()) return;
    // Copied and erased before delivery, so handlers see the pointer as free and may change the
    // captures.
    Capture c = it->second;
    captures().erase(it);
    GameObject* target = c.target.get();
    if (!target) return;
    PointerEvent e{pointerId, position, c.pressPosition, position - c.lastPosition};
    deliver(*target, [&](PointerHandler& h) { h.onPointerUp(e); });
    // A click needs the release to climb to the same object as the press: down on a button's label
    // and up on its icon still clicks, sliding off the button does not.
    if (c.target && handlerFor(hitTest(scene, position)) == target)
        deliver(*target, [&](PointerHandler& h) { h.onPointerClick(e); });
}

void EventSystem::press(GameObject& widget, bool down, int pointerId) {
    Vec2 at(0);
    if (auto* rt = widget.getComponent<RectTransform>()) at = rt->screenRect().center();
    if (down) {
        captures()[pointerId] = Capture{Ref<GameObject>(&widget), at, at};
        PointerEvent e{pointerId, at, at, Vec2(0)};
        deliver(widget, [&](PointerHandler& h) { h.onPointerDown(e); });
        return;
    }
    auto it = captures().find(pointerId);
    // Worked out before the capture is erased. A release with no press on this widget still
    // delivers onPointerUp(), but no click.
    const bool pressedHere = it != captures().end() && it->second.target.get() == &widget;
    const Vec2 from = pressedHere ? it->second.pressPosition : at;
    if (it != captures().end()) captures().erase(it);
    PointerEvent e{pointerId, at, from, Vec2(0)};
    deliver(widget, [&](PointerHandler& h) { h.onPointerUp(e); });
    if (pressedHere) deliver(widget, [&](PointerHandler& h) { h.onPointerClick(e); });
}

void EventSystem::reset() { captures().clear(); }

}  // namespace wg
