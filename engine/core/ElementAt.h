// elementAt: the element at an int index (as game data numbers its slots and kinds), or null when
// the index is outside the list — so content with short arrays is skipped, not read past.
#pragma once

#include <cstddef>
#include <vector>

namespace wg {

template <class T, class A>
T* elementAt(std::vector<T, A>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

template <class T, class A>
const T* elementAt(const std::vector<T, A>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

// A copy of the element at `index`, or `fallback` outside the list.
template <class T, class A>
T elementOr(const std::vector<T, A>& list, int index, T fallback) {
    const T* e = elementAt(list, index);
    return e ? *e : fallback;
}

}  // namespace wg
