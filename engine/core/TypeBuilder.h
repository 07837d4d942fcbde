// The short declarative block that registers a type's fields and methods (see TypeRegistry.h).
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/ObjectPool.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/TypeTraits.h"

namespace wg {

// Fills one TypeInfo through chained calls. A pointer to a member declared in a base class does
// not match field() or method(), because C is fixed: register it on that base and pull it in with
// base<B>().
template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(const char* name, F C::*member) {
        FieldInfo f;
        f.name = name;
        ValueTraits<F>::describe(f.type);
        f.get = [member](const Object* o) { return ValueTraits<F>::toValue(static_cast<const C*>(o)->*member); };
        // The value is converted into a temporary first, so a refused value leaves the field as it
        // was. The name is captured as a pointer, so it must live as long as the registry, as a
        // string literal does.
        f.set = [member, name](Object* o, const Value& v) -> std::string {
            F tmp{};
            if (!ValueTraits<F>::fromValue(v, tmp)) return std::string("cannot set ") + name + " from " + v.kindName();
            static_cast<C*>(o)->*member = std::move(tmp);
            return {};
        };
        replace(info_.fields, std::move(f));
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& method(const char* name, R (C::*fn)(A...)) {
        MethodInfo m;
        m.name = name;
        (m.params.push_back(describeParam<A>()), ...);
        // The count is checked before callWith indexes args. The cast to C is unchecked, so the
        // caller must pass an object of this type.
        m.invoke = [fn, name](Object* o, const ValueList& args) -> std::string {
            if (args.size() != sizeof...(A))
                return std::string(name) + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                       std::to_string(args.size());
            return callWith(static_cast<C*>(o), fn, args, std::index_sequence_for<A...>{});
        };
        replace(info_.methods, std::move(m));
        return *this;
    }

    // Each scene lists the type's components as they are added (TypeInfo::drawn).
    TypeBuilder& drawn() {
        info_.drawn = true;
        return *this;
    }

    // Inherits the fields and methods a base class registered.
    template <class B>
    TypeBuilder& base() {
        // of<B>() builds B, so its lists are filled before they are copied. Copies replace entries
        // of the same name, so call base() ahead of the type's own field() and method() calls if
        // those are to win. The drawn flag is not copied.
        const TypeInfo& b = TypeRegistry::of<B>();
        for (const auto& f : b.fields) replace(info_.fields, f);
        for (const auto& m : b.methods) replace(info_.methods, m);
        return *this;
    }

private:
    template <class A>
    static TypeDesc describeParam() {
        TypeDesc d;
        ValueTraits<std::decay_t<A>>::describe(d);
        return d;
    }

    template <class R, class... A, std::size_t... I>
    static std::string callWith(C* self, R (C::*fn)(A...), const ValueList& args, std::index_sequence<I...>) {
        // The tuple holds the converted arguments until the call returns, so reference parameters
        // bind to its elements. The method runs only if every argument converted, and its return
        // value is dropped.
        std::tuple<std::decay_t<A>...> converted;
        std::string error;
        (convertArg<I>(args[I], std::get<I>(converted), error), ...);
        if (!error.empty()) return error;
        (self->*fn)(std::get<I>(converted)...);
        return {};
    }

    template <std::size_t I, class T>
    static void convertArg(const Value& v, T& out, std::string& error) {
        // Arguments convert from left to right and the first error is kept: if 1 and 2 are both
        // bad, only argument 1 is reported.
        if (!error.empty()) return;
        if (!ValueTraits<T>::fromValue(v, out))
            error = "argument " + std::to_string(I + 1) + " cannot be read from " + v.kindName();
    }

    template <class Info>
    static void replace(std::vector<Info>& list, Info item) {
        for (auto& existing : list)
            if (existing.name == item.name) return void(existing = std::move(item));
        list.push_back(std::move(item));
    }

    TypeInfo& info_;
};

template <class T>
Object* poolCreate() {
    return ObjectPool<T>::instance().create();
}
template <class T>
void poolDestroy(Object* o) {
    ObjectPool<T>::instance().destroy(static_cast<T*>(o));
}

template <class T>
constexpr auto creatorFor() -> Object* (*)() {
    // A type that cannot be made gets null, and poolCreate<T> is never instantiated for it.
    // destroyerFor tests the same condition, so a type has both functions or neither.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) return &poolCreate<T>;
    else return nullptr;
}
template <class T>
constexpr auto destroyerFor() -> void (*)(Object*) {
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) return &poolDestroy<T>;
    else return nullptr;
}

template <class T>
const TypeInfo& TypeRegistry::of() {
    // Looked up once per T, then served from this pointer, which relies on registry entries never
    // moving or being removed.
    static const TypeInfo* cached = [] {
        return &ensure(typeid(T), typeid(T).name(), creatorFor<T>(), destroyerFor<T>());
    }();
    return *cached;
}

}  // namespace wg

// Static initialisation only stores the build function; the block's calls run at the first lookup.
// The macro ends in a function header, so the braces written after it become the body. Class is
// pasted into identifiers and must be a single unqualified name.
#define WG_REGISTER_AS(Class, Name)                                                                  \
    static void wgDescribe_##Class(::wg::TypeBuilder<Class>& type);                                  \
    [[maybe_unused]] static const bool wgRegistered_##Class = ::wg::TypeRegistry::declare(           \
        typeid(Class), Name, ::wg::creatorFor<Class>(), ::wg::destroyerFor<Class>(),                 \
        [](::wg::TypeInfo& info) {                                                                   \
            ::wg::TypeBuilder<Class> builder(info);                                                  \
            wgDescribe_##Class(builder);                                                             \
        });                                                                                          \
    static void wgDescribe_##Class([[maybe_unused]] ::wg::TypeBuilder<Class>& type)

#define WG_REGISTER(Class) WG_REGISTER_AS(Class, #Class)
