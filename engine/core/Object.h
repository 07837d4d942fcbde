// Base of everything a Ref can point at (scene objects and components): it owns a slot in the
// handle table, so references to it can tell when it has died.
#pragma once

#include <cstdint>

namespace wg {

struct HandleId {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(const HandleId&, const HandleId&) = default;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    HandleId handle() const { return handle_; }
    // Stable for the object's life; the console prints it as "#<id>".
    std::uint32_t instanceId() const { return handle_.index; }

private:
    HandleId handle_;
};

}  // namespace wg
