// Per-type block allocator: objects of one type live side by side in 64-object chunks, so walking
// all components of a kind touches memory close to an array instead of scattered heap blocks.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace wg {

template <class T>
class ObjectPool {
public:
    static ObjectPool& instance() {
        static ObjectPool pool;
        return pool;
    }

    template <class... Args>
    T* create(Args&&... args) {
        if (free_.empty()) grow();
        void* slot = free_.back();
        free_.pop_back();
        return new (slot) T(std::forward<Args>(args)...);
    }

    void destroy(T* p) {
        p->~T();
        free_.push_back(p);
    }

private:
    static constexpr std::size_t kChunk = 64;
    struct alignas(T) Storage {
        std::byte bytes[sizeof(T)];
    };

    void grow() {
        auto chunk = std::make_unique<Storage[]>(kChunk);
        // Pushed in reverse so that the first object created sits at the chunk's start.
        for (std::size_t i = kChunk; i-- > 0;) free_.push_back(&chunk[i]);
        chunks_.push_back(std::move(chunk));
    }

    std::vector<std::unique_ptr<Storage[]>> chunks_;
    std::vector<void*> free_;
};

}  // namespace wg
