// ObjectAddress: how the console names an object — "#17" (an id from `find`, stable for the
// object's life), a path of names from a root ("HUD/Coins/Text"), or "tag:Player" (the first
// active object with that tag).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace wg {

class GameObject;
class Object;
class Scene;

class ObjectAddress {
public:
    // The object addressed, or null with `error` saying why. An id of a component gives its object.
    static GameObject* resolve(Scene& scene, const nlohmann::json& address, std::string& error);
    // The live object or component behind "#17" (for reference-typed values), or null.
    static Object* resolveId(const std::string& address);
    static std::string idOf(const Object& object);
};

}  // namespace wg
