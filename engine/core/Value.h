// A dynamically typed value: what reflection reads and writes, what content files and the console
// carry. Object and component references travel as handle ids; unresolved in-file references as paths.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace wg {

struct ObjectRefValue {
    HandleId id;  // a GameObject or a Component; null id = no reference
};

struct TemplateRefValue {
    std::shared_ptr<const Template> tpl;
};

struct AssetRefValue {
    std::shared_ptr<Asset> asset;
};

// A reference written in a scene or template file, resolved against the objects being built:
// `path` is a chain of names from the file's root ("" = the root itself), `component` optional.
struct PathRefValue {
    std::string path;
    std::string component;
};

struct Value;
using ValueList = std::vector<Value>;

struct Value {
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Vec4, Color, Quat,
                                 ObjectRefValue, TemplateRefValue, AssetRefValue, PathRefValue, ValueList>;
    Storage v;

    Value() = default;
    template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, Value>>>
    Value(T&& x) : v(std::forward<T>(x)) {}
    Value(const char* s) : v(std::string(s)) {}

    template <class T>
    bool is() const { return std::holds_alternative<T>(v); }
    template <class T>
    const T* as() const { return std::get_if<T>(&v); }
    bool isNull() const { return is<std::monostate>(); }

    // Numbers convert between int and float where no information is lost.
    bool toFloat(float& out) const;
    bool toInt(int& out) const;

    // Short human form for error messages and logs.
    std::string describe() const;
    const char* kindName() const;
};

}  // namespace wg
