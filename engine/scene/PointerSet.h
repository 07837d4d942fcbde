// PointerSet: a few pointers, asked about many times (is this one of the scene's dead objects?).
// A bit per hashed address answers most "no"s without a search, and no answer reads the pointee:
// walking a scene of thousands of objects to find a handful costs no cache miss per object.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace wg {

template <class T>
class PointerSet {
public:
    explicit PointerSet(std::vector<T*> items) : items_(std::move(items)) {
        std::sort(items_.begin(), items_.end());
        items_.erase(std::unique(items_.begin(), items_.end()), items_.end());
        for (T* p : items_) bits_[bucket(p) / 64] |= std::uint64_t{1} << (bucket(p) % 64);
    }

    bool contains(const T* p) const {
        if (!(bits_[bucket(p) / 64] & (std::uint64_t{1} << (bucket(p) % 64)))) return false;
        return std::binary_search(items_.begin(), items_.end(), p);
    }
    bool empty() const { return items_.empty(); }

private:
    static constexpr std::size_t kBits = 1024;
    // Heap blocks are at least 64 bytes apart here, so the low bits tell nothing.
    static std::size_t bucket(const T* p) { return (reinterpret_cast<std::uintptr_t>(p) >> 6) % kBits; }

    std::vector<T*> items_;
    std::array<std::uint64_t, kBits / 64> bits_{};
};

}  // namespace wg
