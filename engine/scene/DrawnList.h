// DrawnList: the scene's components of the types that draw (TypeInfo::drawn), in the order a walk
// over every object and its components would meet them. The renderer and the interface read it every
// frame; in a horde of 1,000 the scene holds 13,000 objects of which a sixth draw, and the walk over
// all of them to find those was most of the renderer's own time. Dead and inactive components stay
// listed until freed: readers check isActiveAndEnabled as the walk did.
#pragma once

#include <cstdint>
#include <vector>

namespace wg {

class Component;

class DrawnList {
public:
    // `objectSerial` is the owner's creation order; a component added to an older object later still
    // comes before every component of the objects created after it, and after its object's others.
    void add(std::uint64_t objectSerial, Component* component);
    struct Freed {
        std::uint64_t objectSerial;
        Component* component;
    };
    // Takes out the components about to be freed. A horde loses a few enemies most frames: each is
    // found by its object's place, so the list is not searched whole.
    void remove(std::vector<Freed> freed);

    const std::vector<Component*>& components() const { return components_; }

private:
    struct Key {
        std::uint64_t object, added;
        bool operator<(const Key& o) const { return object != o.object ? object < o.object : added < o.added; }
    };

    std::vector<Key> keys_;  // beside components_, so that a reader's walk reads only the pointers
    std::vector<Component*> components_;
    std::uint64_t added_ = 0;
};

}  // namespace wg
