/*
 * Supplies coroutine frames from free lists by size and logs exceptions that end a routine.
 * operator new takes a frame from its class's list, cutting a new block when that is empty, and
 * operator delete puts it back. Blocks stay allocated until the pool is destroyed.
 */
#include "engine/script/Routine.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace wg {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 16;  // frames up to 1 KiB are pooled; bigger ones use the heap
constexpr std::size_t kPerBlock = 64;

struct FramePool {
    std::vector<void*> free[kClasses];
    std::vector<std::unique_ptr<std::byte[]>> blocks;

    void* take(std::size_t cls) {
        auto& list = free[cls];
        if (list.empty()) {
            const std::size_t bytes = (cls + 1) * kGranule;
            blocks.push_back(std::make_unique<std::byte[]>(bytes * kPerBlock));
            std::byte* base = blocks.back().get();
            // Pushed from last to first, so that pop_back hands out rising addresses.
            for (std::size_t i = kPerBlock; i-- > 0;) list.push_back(base + i * bytes);
        }
        void* p = list.back();
        list.pop_back();
        return p;
    }
};

FramePool& framePool() {
    static FramePool pool;
    return pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    // Rounds up to whole granules, less one: 1 to 64 bytes give class 0, 65 gives 1, 1024 gives
    // 15, and 1025 gives 16, which goes to the heap.
    const std::size_t cls = (size + kGranule - 1) / kGranule - 1;
    if (cls >= kClasses) return ::operator new(size);
    return framePool().take(cls);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    // Must match the sum in operator new, or a frame would land in a list of another size.
    const std::size_t cls = (size + kGranule - 1) / kGranule - 1;
    if (cls >= kClasses) return ::operator delete(p);
    framePool().free[cls].push_back(p);
}


void Routine::promise_type::unhandled_exception() {
    // Game logic does not throw; if a routine does, it ends here and the frame goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error(std::string("routine ended by exception: ") + e.what());
    } catch (...) {
        Log::error("routine ended by an unknown exception");
    }
    wait = WaitKind::None;
}

}  // namespace wg
