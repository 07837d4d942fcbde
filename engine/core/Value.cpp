/*
 * Reads numbers out of a Value and turns a Value into text. The two number readers define which
 * conversions between int and float are allowed, and the reflection traits rely on them for fields
 * and parameters. kindName() gives the bare kind for error messages, while describe() writes out
 * the contents, calling itself for the items of an array.
 */
#include "engine/core/Value.h"

#include <cmath>

#include "engine/core/NumberFormat.h"

namespace wg {

// An int is always accepted but may be rounded, since a float holds whole numbers exactly only up
// to 16777216: 16777217 becomes 16777216. On failure out is not touched.
bool Value::toFloat(float& out) const {
    if (auto* f = as<float>()) return out = *f, true;
    if (auto* i = as<int>()) return out = static_cast<float>(*i), true;
    return false;
}

bool Value::toInt(int& out) const {
    if (auto* i = as<int>()) return out = *i, true;
    if (auto* f = as<float>()) {
        // Only whole floats pass, so nothing is cut off silently: -4.0 gives -4, while 2.5 fails.
        // NaN fails too, as it never equals itself.
        if (std::floor(*f) != *f) return false;
        out = static_cast<int>(*f);
        return true;
    }
    return false;
}

const char* Value::kindName() const {
    // Indexed by the variant's index, so a kind added or moved there needs the same change here.
    static const char* names[] = {"null",     "bool",  "int",        "float",    "string",        "vec2",
                                  "vec3",     "vec4",  "color",      "rotation", "object reference",
                                  "template", "asset", "path reference", "array"};
    return names[v.index()];
}

namespace {

// Joins parts with commas inside the given brackets. Appending (instead of chains of operator+ on
// temporaries) also keeps GCC 12's false -Wrestrict report away.
std::string bracketed(const char* open, std::initializer_list<std::string> parts, const char* close) {
    // The separator goes before each part but the first, so "1" and "2" in square brackets give
    // [1,2] and no parts give []. An empty close turns the opening text into a prefix, as in
    // asset:name.
    std::string s(open);
    bool first = true;
    for (const auto& p : parts) {
        if (!first) s += ',';
        s += p;
        first = false;
    }
    s += close;
    return s;
}

// Shows only the index part of the id, such as #12.
std::string hashId(std::uint32_t index) {
    std::string s("#");
    s += std::to_string(index);
    return s;
}

}  // namespace

std::string Value::describe() const {
    // One overload per kind: std::visit must be able to call V with each alternative, so a new
    // kind needs its own overload here.
    struct V {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return formatNumber(i); }
        std::string operator()(float f) const { return formatNumber(f); }
        std::string operator()(const std::string& s) const { return bracketed("\"", {s}, "\""); }
        std::string operator()(const Vec2& x) const { return bracketed("[", {formatNumber(x.x), formatNumber(x.y)}, "]"); }
        std::string operator()(const Vec3& x) const {
            return bracketed("[", {formatNumber(x.x), formatNumber(x.y), formatNumber(x.z)}, "]");
        }
        std::string operator()(const Vec4& x) const {
            return bracketed("[", {formatNumber(x.x), formatNumber(x.y), formatNumber(x.z), formatNumber(x.w)}, "]");
        }
        std::string operator()(const Color& c) const {
            return bracketed("rgba(", {formatNumber(c.r), formatNumber(c.g), formatNumber(c.b), formatNumber(c.a)}, ")");
        }
        std::string operator()(const Quat& q) const {
            // Written with w first, then x, y and z.
            return bracketed("quat(", {formatNumber(q.w), formatNumber(q.x), formatNumber(q.y), formatNumber(q.z)}, ")");
        }
        // References without a target read "null", the same text as a null value; templates and
        // assets below do likewise.
        std::string operator()(const ObjectRefValue& r) const { return r.id ? hashId(r.id.index) : "null"; }
        std::string operator()(const TemplateRefValue& t) const { return t.tpl ? "template" : "null"; }
        std::string operator()(const AssetRefValue& a) const { return a.asset ? bracketed("asset:", {a.asset->name}, "") : "null"; }
        std::string operator()(const PathRefValue& p) const { return bracketed("path:", {p.path}, ""); }
        std::string operator()(const ValueList& l) const {
            std::string s("[");
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (i) s += ',';
                // Nested arrays keep their own brackets: true followed by an array holding one
                // null gives [true,[null]].
                s += l[i].describe();
            }
            s += ']';
            return s;
        }
    };
    return std::visit(V{}, v);
}

}  // namespace wg
