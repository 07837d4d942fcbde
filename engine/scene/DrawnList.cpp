/*
 * Keeps drawn components in two parallel vectors ordered by their owner's serial. Adding and
 * removing change both at the same indexes, and the ascending order of serials_ is what lets
 * either find its place by binary search.
 */
#include "engine/scene/DrawnList.h"

#include <algorithm>

namespace wg {

void DrawnList::add(std::uint64_t objectSerial, Component* component) {
    // After everything of its object and of older ones: nearly always the newest object's, the end.
    const auto at = serials_.empty() || serials_.back() <= objectSerial
                        ? serials_.end()
                        : std::upper_bound(serials_.begin(), serials_.end(), objectSerial);
    components_.insert(components_.begin() + (at - serials_.begin()), component);
    serials_.insert(at, objectSerial);
}

void DrawnList::remove(std::vector<Freed> freed) {
    std::vector<std::size_t> at;
    for (const Freed& f : freed) {
        auto i = static_cast<std::size_t>(std::lower_bound(serials_.begin(), serials_.end(), f.objectSerial) -
                                          serials_.begin());
        for (; i < serials_.size() && serials_[i] == f.objectSerial; ++i)
            if (components_[i] == f.component) {
                at.push_back(i);
                break;
            }
    }
    if (at.empty()) return;
    std::sort(at.begin(), at.end());
    // For at = {2, 5} of seven entries, 3 and 4 move to 2 and 3, 6 moves to 4, and kept ends as
    // the new size, 5. An index must not repeat in at, or next would stop matching.
    std::size_t kept = at.front(), next = 0;
    for (std::size_t i = at.front(); i < serials_.size(); ++i) {
        if (next < at.size() && at[next] == i) {
            ++next;
            continue;
        }
        serials_[kept] = serials_[i];
        components_[kept++] = components_[i];
    }
    serials_.resize(kept);
    components_.resize(kept);
}

}  // namespace wg
