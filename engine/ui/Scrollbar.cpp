/*
 * Maps the value to a handle rectangle on the track and a pointer position back to a value. Both
 * directions must use the same clamped size and free length, or the handle would drift from the
 * pointer.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace wg {

WG_REGISTER(Scrollbar) {
    type.field("value", &Scrollbar::value)
        .field("size", &Scrollbar::size)
        .field("direction", &Scrollbar::direction)
        .field("handleColor", &Scrollbar::handleColor)
        .field("interactable", &Scrollbar::interactable)
        .method("setValue", &Scrollbar::setValue);
}

void Scrollbar::setValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Listeners hear only real changes, so one that sets the same value again does not loop.
    if (v == value) return;
    value = v;
    // The copy lets a listener add others during the calls.
    const auto snapshot = listeners_;
    for (auto& fn : snapshot) fn(value);
}

UiRect Scrollbar::handleScreenRect() const {
    auto* rt = gameObject()->getComponent<RectTransform>();
    if (!rt) return {};
    const UiRect track = rt->screenRect();
    const float s = std::clamp(size, 0.02f, 1.0f);
    // The field is public and may be written without setValue, hence the second clamp.
    const float v = std::clamp(value, 0.0f, 1.0f);
    UiRect h = track;
    if (direction == ScrollbarDirection::LeftToRight) {
        const float len = track.size().x * s;
        // A track from 100 to 300 with size 0.2 has a handle 40 long; value 0.5 puts it at
        // 180..220.
        h.min.x = track.min.x + (track.size().x - len) * v;
        h.max.x = h.min.x + len;
    } else {
        const float len = track.size().y * s;  // screen y grows downward: value 1 is the top
        h.max.y = track.max.y - (track.size().y - len) * v;
        h.min.y = h.max.y - len;
    }
    return h;
}

void Scrollbar::dragTo(Vec2 screen) {
    if (!interactable) return;
    auto* rt = gameObject()->getComponent<RectTransform>();
    if (!rt) return;
    const UiRect track = rt->screenRect();
    const float s = std::clamp(size, 0.02f, 1.0f);
    float t;
    if (direction == ScrollbarDirection::LeftToRight) {
        const float free = track.size().x * (1 - s);
        // Centres the handle on the pointer: 200 on that track gives (200 - 100 - 20) / 160 = 0.5.
        // A handle as long as the track has no room to move and yields 0.
        t = free > 0 ? (screen.x - track.min.x - track.size().x * s * 0.5f) / free : 0;
    } else {
        const float free = track.size().y * (1 - s);
        t = free > 0 ? (track.max.y - screen.y - track.size().y * s * 0.5f) / free : 0;
    }
    setValue(t);
}

}  // namespace wg
