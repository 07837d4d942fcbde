/*
 * Converts between JSON and reflection values. fromJson deals with the array layer and hands each
 * element to readScalar, where the declared kind decides which JSON shapes are accepted;
 * references go on to the caller's resolvers. A failed read returns false with a message saying
 * what was expected and what was found, or which limit was broken. toJson goes the other way by
 * the type the value holds, writing numbers, colours and rotations in forms that readScalar takes
 * back.
 */
#include "engine/scene/ValueJson.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/ToolchainCompat.h"
#include "engine/scene/Template.h"

namespace wg {
namespace {

using Json = nlohmann::json;

// A JSON number that a float holds without turning into infinity (a double past FLT_MAX would).
bool readFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

// The length must match exactly, so [1,2] is refused for three floats. On false, out may already
// hold the items before the bad one.
bool readFloats(const Json& j, std::size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!readFloat(j[i], out[i])) return false;
    return true;
}

// Whole numbers only, and only those an int holds: 5e9 or 2^64-1 are refused, not wrapped.
bool readInt(const Json& j, int& out, std::string& error) {
    // Tested first because nlohmann's is_number_integer is true for unsigned numbers too: read as
    // int64, 2^64-1 would wrap to -1 and pass the range check below.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
            return error = "integer " + j.dump() + " is out of range (" + std::to_string(INT32_MIN) + ".." +
                           std::to_string(INT32_MAX) + ")",
                   false;
        out = static_cast<int>(j.get<std::uint64_t>());
        return true;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < INT32_MIN || i > INT32_MAX)
            return error = "integer " + j.dump() + " is out of range (" + std::to_string(INT32_MIN) + ".." +
                           std::to_string(INT32_MAX) + ")",
                   false;
        out = static_cast<int>(i);
        return true;
    }
    // A float with no fraction counts, so 3.0 reads as 3. Both int limits are exact as doubles, so
    // the cast after the range check cannot overflow.
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (std::floor(d) != d) return false;  // not whole: the usual "expected an integer"
        if (d < INT32_MIN || d > INT32_MAX)
            return error = "number " + j.dump() + " is out of range for an integer", false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

const char* expected(const TypeDesc& t) {
    switch (t.kind) {
        case FieldKind::Bool:
            return "true or false";
        case FieldKind::Int:
            return t.isEnum ? "an enum value (integer)" : "an integer";
        case FieldKind::Float:
            return "a number";
        case FieldKind::String:
            return "a string";
        case FieldKind::Vec2:
            return "[x,y]";
        case FieldKind::Vec3:
            return "[x,y,z]";
        case FieldKind::Vec4:
            return "[x,y,z,w]";
        case FieldKind::Color:
            return "[r,g,b,a], [r,g,b] or \"#rrggbb\"";
        case FieldKind::Quat:
            return "Euler degrees [x,y,z]";
        case FieldKind::ObjectRef:
            return "an object reference";
        case FieldKind::Template:
            return "a template name";
        case FieldKind::Asset:
            return "an asset name";
    }
    return "a value";
}

// Reads one value that is not an array. There are two ways to fail: break leads to the general
// expected/got message at the end, for JSON of the wrong shape; return false keeps a more exact
// message already in error, such as an out-of-range number or a resolver's own.
bool readScalar(const Json& j, const TypeDesc& t, const ValueJson::Resolvers& r, Value& out, std::string& error) {
    float f[4];
    switch (t.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) break;
            out = Value(j.get<bool>());
            return true;
        case FieldKind::Int: {
            int i = 0;
            // readInt leaves error empty when the shape is wrong and fills it when the range is,
            // so text left over from an earlier call has to go first, or "abc" would be reported
            // with it.
            error.clear();
            if (readInt(j, i, error)) return out = Value(i), true;
            if (!error.empty()) return false;
            break;
        }
        case FieldKind::Float:
            if (!readFloat(j, f[0])) {
                if (j.is_number()) return error = "number " + j.dump() + " is out of range for a float", false;
                break;
            }
            out = Value(f[0]);
            return true;
        case FieldKind::String:
            if (!j.is_string()) break;
            out = Value(j.get<std::string>());
            return true;
        case FieldKind::Vec2:
            if (!readFloats(j, 2, f)) break;
            out = Value(Vec2(f[0], f[1]));
            return true;
        case FieldKind::Vec3:
            if (!readFloats(j, 3, f)) break;
            out = Value(Vec3(f[0], f[1], f[2]));
            return true;
        case FieldKind::Vec4:
            if (!readFloats(j, 4, f)) break;
            out = Value(Vec4(f[0], f[1], f[2], f[3]));
            return true;
        case FieldKind::Color: {
            Color c;
            // A string that is no hex colour falls through: readFloats refuses anything but an
            // array, so it ends at the general message. Three numbers get alpha 1.
            if (j.is_string() && ValueJson::parseHexColor(j.get<std::string>(), c)) return out = Value(c), true;
            if (readFloats(j, 4, f)) return out = Value(Color{f[0], f[1], f[2], f[3]}), true;
            if (readFloats(j, 3, f)) return out = Value(Color{f[0], f[1], f[2], 1}), true;
            break;
        }
        case FieldKind::Quat:
            if (!readFloats(j, 3, f)) break;
            out = Value(quatFromEulerDegrees(Vec3(f[0], f[1], f[2])));
            return true;
        case FieldKind::ObjectRef:
            // null is tested before the resolver, so a reference can be cleared even where the
            // caller supplies none. Calling an empty std::function would throw, hence the check
            // that follows.
            if (j.is_null()) return out = Value(ObjectRefValue{}), true;
            if (!r.object) return error = "object references are not accepted here", false;
            return r.object(j, t, out, error);
        case FieldKind::Template:
            if (j.is_null()) return out = Value(TemplateRefValue{}), true;
            if (!j.is_string()) break;
            if (!r.templ) return error = "template references are not accepted here", false;
            return r.templ(j.get<std::string>(), out, error);
        case FieldKind::Asset:
            if (j.is_null()) return out = Value(AssetRefValue{}), true;
            if (!j.is_string()) break;
            if (!r.asset) return error = "asset references are not accepted here", false;
            return r.asset(j.get<std::string>(), t.assetKind ? t.assetKind : "", out, error);
    }
    error = std::string("expected ") + expected(t) + ", got " + ValueJson::describe(j);
    return false;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Takes "#" plus three or four pairs of hex digits, with alpha 1 when there is no fourth:
// "#ff8000" gives 1, 128/255 (about 0.502), 0, 1. out is written only once all the digits have
// proved valid, so a failed parse leaves it alone.
bool ValueJson::parseHexColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, p = 0; i < text.size(); i += 2, ++p) {
        const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        parts[p] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

std::string ValueJson::describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer " + j.dump();
        case Json::value_t::number_float:
            return "number " + j.dump();
        case Json::value_t::string:
            // dump throws on invalid UTF-8 by default; replacing the bad bytes lets such a string
            // still be reported.
            return "string " + j.dump(-1, ' ', false, Json::error_handler_t::replace);
        case Json::value_t::array:
            return "array of " + std::to_string(j.size());
        case Json::value_t::object:
            return "object";
        default:
            return "value";
    }
}

// Array elements go straight to readScalar, so an array inside an array is not read as a list. out
// is assigned after the last item has been read: a bad third item gives "item 2: ..." and leaves
// out as it was.
bool ValueJson::fromJson(const Json& j, const TypeDesc& type, const Resolvers& resolvers, Value& out,
                         std::string& error) {
    if (!type.isArray) return readScalar(j, type, resolvers, out, error);
    if (!j.is_array()) {
        error = std::string("expected an array of ") + expected(type) + ", got " + describe(j);
        return false;
    }
    // readScalar does not look at isArray itself but passes the type on to the object resolver,
    // which this way sees the type of a single element.
    TypeDesc element = type;
    element.isArray = false;
    ValueList items;
    items.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        Value v;
        if (!readScalar(j[i], element, resolvers, v, error)) {
            error = "item " + std::to_string(i) + ": " + error;
            return false;
        }
        items.push_back(std::move(v));
    }
    out = Value(std::move(items));
    return true;
}

double ValueJson::shortest(float f) {
    // The shortest text that reads back as the same float, as a double: 0.1f prints as 0.1, not
    // 0.10000000149011612, and a round trip through JSON keeps the exact float. A value that is
    // not finite becomes the nearest float JSON can hold (JSON would otherwise get null).
    if (!std::isfinite(f)) f = static_cast<float>(std::isnan(f) ? 0.0f : (f > 0 ? FLT_MAX : -FLT_MAX));
    char buf[32];
    // end is just past the last character, where strtod needs a terminator. If the conversion
    // fails, the float is widened as it is.
    auto [end, ec] = toChars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return f;
    *end = '\0';
    return std::strtod(buf, nullptr);
}

nlohmann::ordered_json ValueJson::vec3(const Vec3& v) {
    return nlohmann::ordered_json::array({shortest(v.x), shortest(v.y), shortest(v.z)});
}

nlohmann::ordered_json ValueJson::toJson(const Value& value) {
    using OJ = nlohmann::ordered_json;
    // std::visit needs a call for each alternative the value can hold, so a new alternative means
    // a new overload here.
    struct V {
        static double shortest(float f) { return ValueJson::shortest(f); }
        OJ operator()(std::monostate) const { return nullptr; }
        OJ operator()(bool b) const { return b; }
        OJ operator()(int i) const { return i; }
        OJ operator()(float f) const { return shortest(f); }
        OJ operator()(const std::string& s) const { return s; }
        OJ operator()(const Vec2& x) const { return OJ::array({shortest(x.x), shortest(x.y)}); }
        OJ operator()(const Vec3& x) const { return ValueJson::vec3(x); }
        OJ operator()(const Vec4& x) const {
            return OJ::array({shortest(x.x), shortest(x.y), shortest(x.z), shortest(x.w)});
        }
        OJ operator()(const Color& c) const {
            return OJ::array({shortest(c.r), shortest(c.g), shortest(c.b), shortest(c.a)});
        }
        OJ operator()(const Quat& q) const { return ValueJson::vec3(eulerDegreesFromQuat(q)); }
        OJ operator()(const ObjectRefValue& r) const {
            // An id that no longer resolves is written as null, just like an empty one, so a
            // destroyed object does not show up as a reference. A live one with index 12 becomes
            // "#12".
            if (!r.id || !HandleTable::resolve(r.id)) return nullptr;
            std::string id("#");
            id += std::to_string(r.id.index);
            return id;
        }
        OJ operator()(const TemplateRefValue& t) const { return t.tpl ? OJ(t.tpl->name) : OJ(nullptr); }
        OJ operator()(const AssetRefValue& a) const { return a.asset ? OJ(a.asset->name) : OJ(nullptr); }
        // Each inner pair starts with a string, which makes nlohmann build an object rather than
        // an array of arrays; being ordered, it keeps ref before component.
        OJ operator()(const PathRefValue& p) const { return OJ{{"ref", p.path}, {"component", p.component}}; }
        OJ operator()(const ValueList& l) const {
            // Starts as an array, since a default OJ is null and an empty list would then be
            // written as null instead of [].
            OJ out = OJ::array();
            for (const auto& item : l) out.push_back(ValueJson::toJson(item));
            return out;
        }
    };
    return std::visit(V{}, value.v);
}

}  // namespace wg
