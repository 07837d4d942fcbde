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

void DrawnList::remove(const PointerSet<Component>& freed) {
    if (freed.empty()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (freed.contains(components_[i])) continue;
        keys_[kept] = keys_[i];
        components_[kept++] = components_[i];
    }
    keys_.resize(kept);
    components_.resize(kept);
}

}  // namespace wg
