#include "engine/scene/DrawnList.h"

#include <algorithm>

namespace wg {

void DrawnList::add(std::uint64_t objectSerial, Component* component) {
    const Key key{objectSerial, added_++};
    // Nearly always the newest object's: the end of the list.
    const auto at =
        keys_.empty() || keys_.back() < key ? keys_.end() : std::upper_bound(keys_.begin(), keys_.end(), key);
    const auto offset = at - keys_.begin();
    keys_.insert(at, key);
    components_.insert(components_.begin() + offset, component);
}

void DrawnList::remove(std::vector<Freed> freed) {
    std::vector<std::size_t> at;
    for (const Freed& f : freed) {
        auto i = static_cast<std::size_t>(std::lower_bound(keys_.begin(), keys_.end(), Key{f.objectSerial, 0}) -
                                          keys_.begin());
        for (; i < keys_.size() && keys_[i].object == f.objectSerial; ++i)
            if (components_[i] == f.component) {
                at.push_back(i);
                break;
            }
    }
    if (at.empty()) return;
    std::sort(at.begin(), at.end());
    std::size_t kept = at.front(), next = 0;
    for (std::size_t i = at.front(); i < keys_.size(); ++i) {
        if (next < at.size() && at[next] == i) {
            ++next;
            continue;
        }
        keys_[kept] = keys_[i];
        components_[kept++] = components_[i];
    }
    keys_.resize(kept);
    components_.resize(kept);
}

}  // namespace wg
