// Process-wide table of live objects: slot index + generation. A slot is reused after its object
// dies with the generation bumped, so old handles resolve to null. Not thread-safe (one thread).
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace wg {

class HandleTable {
public:
    static HandleId acquire(Object* object);
    static void release(HandleId id);

    static Object* resolve(HandleId id) {
        auto& s = slots();
        if (id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Looks up the live object in a slot regardless of generation (console "#17" addresses).
    static Object* resolveIndex(std::uint32_t index, HandleId* out = nullptr);

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    // Constant-initialised (no guard on the hot resolve path); slot 0 is added on first acquire.
    static inline std::vector<Slot> slots_;
    static std::vector<Slot>& slots() { return slots_; }
    static std::vector<std::uint32_t>& freeList();
};

}  // namespace wg
