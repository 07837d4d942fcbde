// Ref<T>: the only way to hold on to an object or component across frames. Resolves to nullptr
// (and tests false) once the target has been destroyed.
#pragma once

#include <type_traits>

#include "engine/core/HandleTable.h"

namespace wg {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->handle() : HandleId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    T* get() const { return static_cast<T*>(HandleTable::resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    HandleId id() const { return id_; }
    void reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

    // For reflection: builds a Ref from an id whose target is already known to be a T.
    static Ref fromId(HandleId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

private:
    HandleId id_;
};

}  // namespace wg
