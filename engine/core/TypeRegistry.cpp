/*
 * Keeps one entry per C++ type and fills in its fields and methods on demand. Declaring a type
 * during static initialisation stores its name, factory functions and build function; the first
 * lookup that needs the contents runs that build function once. Lookups by name, by type and
 * through of<T>() all reach the same entries. They belong after static initialisation, because a
 * type already built is not built again when a later declaration arrives.
 */
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace wg {
namespace {

// The build function stays null for a type known only through of<T>(); such a type has a name but
// no registered members.
struct Entry {
    TypeInfo info;
    TypeRegistry::BuildFn build = nullptr;
    bool built = false;
    bool building = false;
};

// byType owns the entries, while byName and order only point to them. Each entry has its own heap
// allocation, so those pointers hold as the containers grow.
struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<Entry>> byType;
    std::unordered_map<std::string, Entry*> byName;
    std::vector<Entry*> order;
};

// A function-local static is made on first use, so declarations from other files' static
// initialisers find it ready in whatever order they run.
Registry& registry() {
    static Registry r;
    return r;
}

std::string demangle(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free. If it fails, the raw name
    // is used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    std::string s = status == 0 && d ? d.get() : name;
    // Types are known by their bare class name.
    auto colon = s.rfind("::");
    // "wg::PlayerMotor" has its last "::" at 2, so the text from 4 on is kept: "PlayerMotor".
    return colon == std::string::npos ? s : s.substr(colon + 2);
}

Entry& entryFor(std::type_index type) {
    auto& r = registry();
    auto it = r.byType.find(type);
    if (it != r.byType.end()) return *it->second;
    auto e = std::make_unique<Entry>();
    e->info.type = type;
    // Taken before the move below, which leaves e null.
    Entry& ref = *e;
    r.byType.emplace(type, std::move(e));
    r.order.push_back(&ref);
    return ref;
}

void build(Entry& e) {
    // The building flag stops endless recursion when a build function looks up its own type; that
    // inner lookup sees the members added so far.
    if (e.built || e.building) return;
    e.building = true;
    if (e.build) e.build(e.info);
    e.building = false;
    e.built = true;
}

}  // namespace

std::string TypeDesc::describe() const {
    // Indexed by FieldKind, so the order here must match the enumerators.
    static const char* names[] = {"bool", "int", "float", "string", "vec2", "vec3", "vec4",
                                  "color", "rotation", "reference", "template", "asset"};
    std::string s = names[static_cast<int>(kind)];
    if (kind == FieldKind::ObjectRef) s = "reference to " + TypeRegistry::nameOf(target);
    if (kind == FieldKind::Asset && assetKind) s = std::string(assetKind) + " asset";
    if (isEnum) s = "enum (int)";
    return isArray ? "array of " + s : s;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

bool TypeRegistry::declare(std::type_index type, std::string name, Object* (*create)(), void (*destroy)(Object*),
                           BuildFn buildFn) {
    Entry& e = entryFor(type);
    e.info.name = std::move(name);
    e.info.create = create;
    e.info.destroy = destroy;
    e.build = buildFn;
    // Assignment lets the latest declaration own a name, whereas the emplace in ensure never takes
    // a name from another type.
    registry().byName[e.info.name] = &e;
    return true;
}

TypeInfo& TypeRegistry::ensure(std::type_index type, const char* fallbackName, Object* (*create)(),
                               void (*destroy)(Object*)) {
    Entry& e = entryFor(type);
    if (e.info.name.empty()) {
        e.info.name = demangle(fallbackName);
        registry().byName.emplace(e.info.name, &e);
    }
    if (!e.info.create) {
        e.info.create = create;
        e.info.destroy = destroy;
    }
    build(e);
    return e.info;
}

// An unknown name gives null and adds no entry, unlike of<T>().
const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(std::string(name));
    if (it == r.byName.end()) return nullptr;
    build(*it->second);
    return &it->second->info;
}

const TypeInfo* TypeRegistry::find(std::type_index type) {
    auto& r = registry();
    auto it = r.byType.find(type);
    if (it == r.byType.end()) return nullptr;
    build(*it->second);
    return &it->second->info;
}

std::vector<const TypeInfo*> TypeRegistry::all() {
    std::vector<const TypeInfo*> out;
    for (Entry* e : registry().order) {
        if (!e->build) continue;  // only types registered with WG_REGISTER
        build(*e);
        out.push_back(&e->info);
    }
    return out;
}

// Neither builds nor adds an entry, so it also works for types nobody registered.
std::string TypeRegistry::nameOf(std::type_index type) {
    auto& r = registry();
    auto it = r.byType.find(type);
    if (it != r.byType.end() && !it->second->info.name.empty()) return it->second->info.name;
    return demangle(type.name());
}

}  // namespace wg
