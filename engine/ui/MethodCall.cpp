/*
 * Looks the method up on the target's type, turns the argument text into a Value by the kind of
 * its one parameter, and calls it. Object parameters take a separate path because they need the
 * target's scene. Each failure found on the way comes back as a sentence for the caller to report.
 */
#include "engine/ui/MethodCall.h"

#include <charconv>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace wg {

namespace {

bool parseArgument(const TypeDesc& param, std::string_view text, Value& out) {
    switch (param.kind) {
        case FieldKind::Int: {
            int i = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), i);
            // The whole text must be the number: "12" reads, while "12px", "+12", " 12", an empty
            // text and values beyond int fail.
            if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
            out = Value(i);
            return true;
        }
        case FieldKind::Float: {
            // stof throws on text without a number and on values out of range; both end as false.
            // It skips leading blanks, so " 1.5" reads but "1.5 " does not.
            try {
                std::size_t used = 0;
                const float f = std::stof(std::string(text), &used);
                if (used != text.size()) return false;
                out = Value(f);
                return true;
            } catch (...) {
                return false;
            }
        }
        case FieldKind::Bool:
            if (text != "true" && text != "false") return false;
            out = Value(text == "true");
            return true;
        case FieldKind::String:
            out = Value(std::string(text));
            return true;
        default:
            return false;
    }
}

// An object parameter is written as the object's path in the target's scene ("Cameras/Top"): the
// object itself, or its first component of the parameter's type. Empty text is no object.
bool parseObjectArgument(const Component& target, const TypeDesc& param, std::string_view path, Value& out) {
    // Succeeds with a null reference, so the method is still called.
    if (path.empty()) return out = Value(ObjectRefValue{}), true;
    GameObject* object = target.scene().find(path);
    if (!object || !param.accepts) return false;
    // The object is tried before its components, so a parameter that accepts both gets the object.
    if (param.accepts(object)) return out = Value(ObjectRefValue{object->handle()}), true;
    for (Component* c : object->components())
        if (param.accepts(c)) return out = Value(ObjectRefValue{c->handle()}), true;
    return false;
}

}  // namespace

std::string MethodCall::invoke(Component& target, std::string_view method, std::string_view argument) {
    const MethodInfo* m = target.type().method(method);
    if (!m) return target.type().name + " has no method " + std::string(method);
    ValueList args;
    // A method without parameters skips both branches and is called with an empty list; its
    // argument text is ignored.
    if (m->params.size() == 1) {
        Value v;
        const bool read = m->params[0].kind == FieldKind::ObjectRef
                              ? parseObjectArgument(target, m->params[0], argument, v)
                              : parseArgument(m->params[0], argument, v);
        if (!read)
            return std::string(method) + ": cannot read \"" + std::string(argument) + "\" as " + m->params[0].describe();
        args.push_back(std::move(v));
    } else if (m->params.size() > 1) {
        return std::string(method) + " takes more than one argument";
    }
    // The result of callMethod is passed on as it is, so its error text reaches the caller too.
    return target.callMethod(method, args);
}

}  // namespace wg
