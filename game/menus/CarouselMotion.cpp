/*
 * Holds no state: callers keep the positions that spread fills, ask entryAt for the focus, then
 * call glide and scaleEntries each frame. Motion closes a fixed share of the remaining gap per
 * call, so it slows as it nears the target.
 */
#include "game/menus/CarouselMotion.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Scrollbar.h"

namespace {

// From 0 to 1 with a share of 0.3, repeated calls give 0.3, 0.51, 0.657.
float toward(float from, float to, float share) { return from + (to - from) * share; }

}  // namespace

bool CarouselMotion::spread(std::vector<float>& pos, int entries) {
    pos.resize(static_cast<std::size_t>(entries > 0 ? entries : 0), 0.0f);
    // A single entry would make the step below divide by zero.
    if (entries < 2) return false;
    const float step = 1.0f / static_cast<float>(entries - 1);
    for (int i = 0; i < entries; ++i) pos[static_cast<std::size_t>(i)] = step * static_cast<float>(i);
    return true;
}

int CarouselMotion::entryAt(const std::vector<float>& pos, float scrollPos) {
    if (pos.size() < 2) return -1;
    // Half of spread's step. With five entries it is 0.125, so 0.3 lies in 0.125..0.375 and gives
    // entry 1, while exactly 0.125 lies in no band and gives -1.
    const float half = 1.0f / static_cast<float>(pos.size() - 1) / 2;
    int found = -1;
    for (std::size_t i = 0; i < pos.size(); ++i)
        if (pos[i] - half < scrollPos && scrollPos < pos[i] + half) found = static_cast<int>(i);
    return found;
}

void CarouselMotion::glide(wg::GameObject* scrollbar, float to) {
    wg::Scrollbar* bar = scrollbar ? scrollbar->getComponent<wg::Scrollbar>() : nullptr;
    if (bar) bar->setValue(toward(bar->value, to, kScrollbarGlide));
}

void CarouselMotion::scaleEntries(wg::Transform& entries, int focus) {
    for (int c = 0; c < entries.childCount(); ++c) {
        wg::Transform* entry = entries.child(c);
        if (!entry) continue;
        const float target = c == focus ? kFocusScale : kOtherScale;
        const wg::Vec3 s = entry->localScale();
        entry->setLocalScale({toward(s.x, target, kEntryGrowth), toward(s.y, target, kEntryGrowth), 0});
    }
}
