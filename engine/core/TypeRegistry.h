// The reflection registry: per type a name, a factory, data fields and methods callable by name.
// Scene files, button bindings, animation events, timers by name and the console all go through it.
//
// Register next to the class, in its .cpp:
//   WG_REGISTER(PlayerMotor) {
//       type.field("speed", &PlayerMotor::speed).method("Jump", &PlayerMotor::Jump);
//   }
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace wg {

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Color, Quat, ObjectRef, Template, Asset };

// The declared type of a field or method parameter.
struct TypeDesc {
    FieldKind kind = FieldKind::Int;
    bool isArray = false;
    bool isEnum = false;
    // ObjectRef: accepts a live object if it is of the referenced class (GameObject or a component type).
    Object* (*accepts)(Object*) = nullptr;
    std::type_index target = typeid(void);
    // Asset: the asset kind ("sprite", "material", "mesh", "sound", "animator", "font").
    const char* assetKind = nullptr;

    std::string describe() const;
};

struct FieldInfo {
    std::string name;
    TypeDesc type;
    std::function<Value(const Object*)> get;
    // Returns an empty string on success, otherwise why the value does not fit.
    std::function<std::string(Object*, const Value&)> set;
};

struct MethodInfo {
    std::string name;
    std::vector<TypeDesc> params;
    // Returns an empty string on success, otherwise why the arguments do not fit.
    std::function<std::string(Object*, const ValueList&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    Object* (*create)() = nullptr;  // null for abstract types
    void (*destroy)(Object*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Listed by each scene as it is added (Scene::drawnComponents): the renderer's types, read every
    // frame without walking every object.
    bool drawn = false;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

class TypeRegistry {
public:
    // Every registered type, built on first use (so registration order across files never matters).
    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index type);
    static std::vector<const TypeInfo*> all();
    // The name a type is known by: its registered name, else its C++ name.
    static std::string nameOf(std::type_index type);

    template <class T>
    static const TypeInfo& of();

    using BuildFn = void (*)(TypeInfo&);
    static bool declare(std::type_index type, std::string name, Object* (*create)(), void (*destroy)(Object*),
                        BuildFn build);

private:
    static TypeInfo& ensure(std::type_index type, const char* fallbackName, Object* (*create)(),
                            void (*destroy)(Object*));
};

}  // namespace wg

#include "engine/core/TypeBuilder.h"
