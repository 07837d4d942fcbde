/*
 * Gives each object a numbered slot on construction and takes it back on destruction. A handle
 * carries its slot's generation, which moves on at both acquire and release, so a handle kept past
 * its object's death no longer matches.
 */
#include "engine/core/HandleTable.h"

namespace wg {

std::vector<std::uint32_t>& HandleTable::freeList() {
    static std::vector<std::uint32_t> list;
    return list;
}

HandleId HandleTable::acquire(Object* object) {
    auto& s = slots();
    if (s.empty()) s.emplace_back();  // slot 0 is never live
    auto& free = freeList();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.push_back({});
    }
    Slot& slot = s[index];
    // A fresh slot goes to 1, its release makes that 2, and the next owner gets 3.
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;  // generation 0 never matches a live object
    slot.object = object;
    return {index, slot.generation};
}

void HandleTable::release(HandleId id) {
    auto& s = slots();
    // A stale or repeated release stops here; otherwise the slot would be listed as free twice and
    // two objects could share it.
    if (id.index == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
    s[id.index].object = nullptr;
    ++s[id.index].generation;
    freeList().push_back(id.index);
}

Object* HandleTable::resolveIndex(std::uint32_t index, HandleId* out) {
    auto& s = slots();
    if (index == 0 || index >= s.size() || !s[index].object) return nullptr;
    if (out) *out = {index, s[index].generation};
    return s[index].object;
}

Object::Object() : handle_(HandleTable::acquire(this)) {}
Object::~Object() { HandleTable::release(handle_); }

}  // namespace wg
