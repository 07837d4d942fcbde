#include "engine/scene/TagIndex.h"

#include <algorithm>

namespace wg {
namespace {
bool bySerial(const TagIndex::Entry& e, std::uint64_t serial) { return e.serial < serial; }
}  // namespace

void TagIndex::add(std::string_view tag, std::uint64_t serial, GameObject* object) {
    if (!keeps(tag)) return;
    auto it = lists_.find(tag);
    if (it == lists_.end()) it = lists_.emplace(std::string(tag), std::vector<Entry>{}).first;
    auto& list = it->second;
    // New objects are tagged as they are built, so nearly every add lands at the end.
    if (list.empty() || list.back().serial < serial) {
        list.push_back({serial, object});
        return;
    }
    list.insert(std::lower_bound(list.begin(), list.end(), serial, bySerial), {serial, object});
}

void TagIndex::remove(std::string_view tag, std::uint64_t serial) {
    if (!keeps(tag)) return;
    const auto it = lists_.find(tag);
    if (it == lists_.end()) return;
    auto& list = it->second;
    const auto at = std::lower_bound(list.begin(), list.end(), serial, bySerial);
    if (at == list.end() || at->serial != serial) return;
    // An emptied list stays: the tags of a game are few, and a tag whose last object just died
    // (the only bullet in flight) is usually given out again soon.
    list.erase(at);
}

const std::vector<TagIndex::Entry>& TagIndex::entries(std::string_view tag) const {
    static const std::vector<Entry> kNone;
    const auto it = lists_.find(tag);
    return it == lists_.end() ? kNone : it->second;
}

}  // namespace wg
