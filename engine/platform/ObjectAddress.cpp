/*
 * Turns an address such as #17, a path of names or a tag: form into a live object of one scene,
 * and writes the # form back out. The first characters of the text pick the lookup, and a lookup
 * that finds nothing gives null with an error that repeats the address.
 */
#include "engine/platform/ObjectAddress.h"

#include <charconv>

#include "engine/core/HandleTable.h"
#include "engine/scene/Scene.h"

namespace wg {

std::string ObjectAddress::idOf(const Object& object) {
    std::string id("#");  // appended, not "#" + temporary: GCC 12 warns falsely on that form
    id += std::to_string(object.instanceId());
    return id;
}

Object* ObjectAddress::resolveId(const std::string& address) {
    if (address.size() < 2 || address[0] != '#') return nullptr;
    std::uint32_t index = 0;
    const char* end = address.data() + address.size();
    // from_chars takes digits only and has to stop at the very end: #17 passes, while #17x, #-1
    // and a number past 32 bits give null.
    auto [p, ec] = std::from_chars(address.data() + 1, end, index);
    if (ec != std::errc() || p != end) return nullptr;
    return HandleTable::resolveIndex(index);
}

GameObject* ObjectAddress::resolve(Scene& scene, const nlohmann::json& address, std::string& error) {
    if (!address.is_string() || address.get_ref<const std::string&>().empty()) {
        error = "an object address is a string: \"#17\", \"Path/To/Object\" or \"tag:Name\"";
        return nullptr;
    }
    const std::string& text = address.get_ref<const std::string&>();
    GameObject* found = nullptr;
    if (text[0] == '#') {
        Object* o = resolveId(text);
        found = dynamic_cast<GameObject*>(o);
        if (!found)
            if (auto* c = dynamic_cast<Component*>(o)) found = c->gameObject();
        // The id lookup knows nothing of scenes, so an object that belongs to another one becomes
        // not found here.
        if (found && &found->scene() != &scene) found = nullptr;
    } else if (text.rfind("tag:", 0) == 0) {
        found = scene.findWithTag(std::string_view(text).substr(4));
    } else {
        found = scene.find(text);
    }
    if (!found) error = "no object " + text;
    return found;
}

}  // namespace wg
