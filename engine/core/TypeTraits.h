// Maps C++ field and parameter types onto reflection kinds and converts them to and from Value.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/HandleTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace wg {

struct TypeDesc;
enum class FieldKind;

// Left undefined, so registering a field or parameter of an unsupported type fails to compile. The
// specialisations share a contract: describe() sets only what its kind needs and expects a fresh
// TypeDesc, and fromValue() returns false on a mismatch, leaving out as it was.
template <class T>
struct ValueTraits;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Gives TypeDesc::accepts a plain function per class. The result is the same Object pointer or
// null, not a T pointer.
template <class T>
Object* acceptsAs(Object* o) {
    return dynamic_cast<T*>(o) ? o : nullptr;
}

// For kinds that are read only from their own kind: an int is not taken for a bool, for instance.
// int and float are written out separately below because each can be read from the other.
#define WG_SIMPLE_TRAIT(Type, Kind)                                                     \
    template <>                                                                         \
    struct ValueTraits<Type> {                                                          \
        static void describe(TypeDesc& d) { d.kind = FieldKind::Kind; }                 \
        static Value toValue(const Type& x) { return Value(x); }                        \
        static bool fromValue(const Value& v, Type& out) {                              \
            if (auto* p = v.as<Type>()) return out = *p, true;                          \
            return false;                                                               \
        }                                                                               \
    };

WG_SIMPLE_TRAIT(bool, Bool)
WG_SIMPLE_TRAIT(std::string, String)
WG_SIMPLE_TRAIT(Vec2, Vec2)
WG_SIMPLE_TRAIT(Vec3, Vec3)
WG_SIMPLE_TRAIT(Vec4, Vec4)
WG_SIMPLE_TRAIT(Color, Color)
WG_SIMPLE_TRAIT(Quat, Quat)
#undef WG_SIMPLE_TRAIT

template <>
struct ValueTraits<int> {
    static void describe(TypeDesc& d) { d.kind = FieldKind::Int; }
    static Value toValue(int x) { return Value(x); }
    // A float is taken if it is whole: 3.0 gives 3, 2.5 is refused.
    static bool fromValue(const Value& v, int& out) { return v.toInt(out); }
};

template <>
struct ValueTraits<float> {
    static void describe(TypeDesc& d) { d.kind = FieldKind::Float; }
    static Value toValue(float x) { return Value(x); }
    static bool fromValue(const Value& v, float& out) { return v.toFloat(out); }
};

template <class E>
    requires std::is_enum_v<E>
struct ValueTraits<E> {
    static void describe(TypeDesc& d) {
        d.kind = FieldKind::Int;
        d.isEnum = true;
    }
    static Value toValue(E x) { return Value(static_cast<int>(x)); }
    // The enumerators are not known here, so whatever whole number arrives is cast to E.
    static bool fromValue(const Value& v, E& out) {
        int i;
        if (!v.toInt(i)) return false;
        out = static_cast<E>(i);
        return true;
    }
};

template <class T>
struct ValueTraits<Ref<T>> {
    static void describe(TypeDesc& d) {
        d.kind = FieldKind::ObjectRef;
        d.accepts = &acceptsAs<T>;
        d.target = typeid(T);
    }
    // An empty Ref becomes an empty id, which fromValue reads back as a cleared Ref.
    static Value toValue(const Ref<T>& r) { return Value(ObjectRefValue{r ? r.id() : HandleId{}}); }
    // Null and an empty id both clear the Ref and succeed. An id that no longer resolves, or
    // resolves to another class, is refused and the old target stays.
    static bool fromValue(const Value& v, Ref<T>& out) {
        if (v.isNull()) return out.reset(), true;
        auto* r = v.as<ObjectRefValue>();
        if (!r) return false;
        if (!r->id) return out.reset(), true;
        Object* o = HandleTable::resolve(r->id);
        if (!o || !dynamic_cast<T*>(o)) return false;
        out = Ref<T>(static_cast<T*>(dynamic_cast<T*>(o)));
        return true;
    }
};

// Raw pointers are accepted as method parameters only (fields hold Refs).
template <class T>
struct ValueTraits<T*> {
    static void describe(TypeDesc& d) { ValueTraits<Ref<T>>::describe(d); }
    static Value toValue(T* p) { return ValueTraits<Ref<T>>::toValue(Ref<T>(p)); }
    // Goes through a local Ref to share its null and class checks. The bare pointer outlives that
    // Ref, so use it at once, as TypeBuilder's callWith does.
    static bool fromValue(const Value& v, T*& out) {
        Ref<T> r;
        if (!ValueTraits<Ref<T>>::fromValue(v, r)) return false;
        out = r.get();
        return true;
    }
};

template <>
struct ValueTraits<TemplateRef> {
    static void describe(TypeDesc& d) { d.kind = FieldKind::Template; }
    static Value toValue(const TemplateRef& t) { return Value(TemplateRefValue{t.tpl}); }
    static bool fromValue(const Value& v, TemplateRef& out) {
        // Null is a valid value here and clears the reference; other kinds are refused.
        if (v.isNull()) return out.tpl.reset(), true;
        auto* t = v.as<TemplateRefValue>();
        if (!t) return false;
        out.tpl = t->tpl;
        return true;
    }
};

template <class T>
struct ValueTraits<AssetRef<T>> {
    static void describe(TypeDesc& d) {
        d.kind = FieldKind::Asset;
        // Only the pointer is stored, so kAssetKind must be a string that lives as long as the
        // description.
        d.assetKind = T::kAssetKind;
    }
    static Value toValue(const AssetRef<T>& a) { return Value(AssetRefValue{a.asset}); }
    static bool fromValue(const Value& v, AssetRef<T>& out) {
        if (v.isNull()) return out.asset.reset(), true;
        auto* a = v.as<AssetRefValue>();
        if (!a) return false;
        // Must come before the cast: casting an empty pointer also gives an empty one, which would
        // then be refused as the wrong asset type.
        if (!a->asset) return out.asset.reset(), true;
        // The cast shares ownership with the value and is empty if the asset is of another class.
        auto typed = std::dynamic_pointer_cast<T>(a->asset);
        if (!typed) return false;
        out.asset = std::move(typed);
        return true;
    }
};

template <class T, class A>
struct ValueTraits<std::vector<T, A>> {
    static void describe(TypeDesc& d) {
        // The element type fills in the kind first, so an array of Ref<T> keeps its target and
        // accepts function and just gains the array flag.
        ValueTraits<T>::describe(d);
        d.isArray = true;
    }
    static Value toValue(const std::vector<T, A>& xs) {
        ValueList list;
        list.reserve(xs.size());
        for (const auto& x : xs) list.push_back(ValueTraits<T>::toValue(x));
        return Value(std::move(list));
    }
    static bool fromValue(const Value& v, std::vector<T, A>& out) {
        auto* list = v.as<ValueList>();
        if (!list) return false;
        // Elements are read into a separate vector, so one bad element changes nothing: reading
        // [1, 2.5] as ints stops at 2.5 and out keeps its old contents. T must be default
        // constructible.
        std::vector<T, A> result(list->size());
        for (std::size_t i = 0; i < list->size(); ++i)
            if (!ValueTraits<T>::fromValue((*list)[i], result[i])) return false;
        out = std::move(result);
        return true;
    }
};

// std::vector<bool> has no addressable elements; fields of flags use it, so give it a path.
template <class A>
struct ValueTraits<std::vector<bool, A>> {
    static void describe(TypeDesc& d) {
        ValueTraits<bool>::describe(d);
        d.isArray = true;
    }
    static Value toValue(const std::vector<bool, A>& xs) {
        ValueList list;
        for (bool x : xs) list.push_back(Value(x));
        return Value(std::move(list));
    }
    static bool fromValue(const Value& v, std::vector<bool, A>& out) {
        auto* list = v.as<ValueList>();
        if (!list) return false;
        // Grown with push_back, since result[i] would be a proxy object that cannot bind to the
        // bool& that ValueTraits<bool>::fromValue takes.
        std::vector<bool, A> result;
        for (const auto& item : *list) {
            auto* b = item.as<bool>();
            if (!b) return false;
            result.push_back(*b);
        }
        out = std::move(result);
        return true;
    }
};

}  // namespace wg
