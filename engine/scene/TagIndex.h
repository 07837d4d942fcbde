// TagIndex: the scene's objects by tag, each list in creation order, so that finding the hero, the
// camera or every enemy reads only the objects with that tag instead of every object of the scene.
// "Untagged", which nearly every object has, is not kept: a list of thousands that every death
// erases from would cost more than the walk it saves, and nothing asks for it in a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wg {

class GameObject;

class TagIndex {
public:
    struct Entry {
        std::uint64_t serial;  // the object's creation order: lists stay sorted by it
        GameObject* object;
    };

    static bool keeps(std::string_view tag) { return tag != "Untagged"; }

    // Both do nothing for a tag that is not kept. `serial` orders the list, so an object retagged
    // long after it was created still comes before everything created after it.
    void add(std::string_view tag, std::uint64_t serial, GameObject* object);
    void remove(std::string_view tag, std::uint64_t serial);

    // Every object holding the tag, dead and inactive ones too (the scene filters), in creation
    // order; empty for a tag no object has.
    const std::vector<Entry>& entries(std::string_view tag) const;

private:
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::unordered_map<std::string, std::vector<Entry>, TagHash, std::equal_to<>> lists_;
};

}  // namespace wg
