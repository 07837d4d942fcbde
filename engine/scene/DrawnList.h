// DrawnList: the scene's components of the types that draw (TypeInfo::drawn), in the order a walk
// over every object and its components would meet them. The renderer and the interface read it every
// frame; in a horde of 1,000 the scene holds 13,000 objects of which a sixth draw, and walking all of
// them to find those cost the windowed horde about a millisecond a frame. Dead and inactive components
// stay listed until freed: readers check isActiveAndEnabled as the walk did.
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
    // The owners' serials, beside components_ so that a reader's walk reads only the pointers. An
    // object's own components follow one another in the order added, as in its component list.
    std::vector<std::uint64_t> serials_;
    std::vector<Component*> components_;
};

}  // namespace wg
