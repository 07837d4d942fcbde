// ValueJson: reflection values to and from JSON, shared by content files and the console. Reading
// is driven by the declared TypeDesc, so a value of the wrong shape is an error naming what was
// expected. References are read by caller-supplied resolvers (content files refer by path and
// name, the console by id and path).
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"

namespace wg {

class ValueJson {
public:
    using Json = nlohmann::json;

    // Each returns false with `error` set when the JSON does not name something usable.
    struct Resolvers {
        std::function<bool(const Json& j, const TypeDesc& type, Value& out, std::string& error)> object;
        std::function<bool(const std::string& name, Value& out, std::string& error)> templ;
        std::function<bool(const std::string& name, const char* kind, Value& out, std::string& error)> asset;
    };

    static bool fromJson(const Json& j, const TypeDesc& type, const Resolvers& resolvers, Value& out,
                         std::string& error);
    // Object references as "#id" (null when empty), rotations as Euler degrees, colours as
    // [r,g,b,a], templates and assets by name.
    static nlohmann::ordered_json toJson(const Value& v);

    // A float as the double its shortest decimal form reads as (clean numbers in answers).
    static double shortest(float f);
    static nlohmann::ordered_json vec3(const Vec3& v);

    // What a JSON value is, for error messages ("string", "array of 2", ...).
    static std::string describe(const Json& j);
    // Parses "#rrggbb" / "#rrggbbaa".
    static bool parseHexColor(const std::string& text, Color& out);
};

}  // namespace wg
