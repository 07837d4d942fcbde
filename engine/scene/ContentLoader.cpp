/*
 * Turns JSON content files into object descriptions and gathers the problems in a list of
 * ContentErrors. A Parser reads one file's tree, noting references and method names on the way,
 * and checks them once the tree is complete, because a reference may point at an object further
 * on. Templates are loaded recursively while a file is read, and the loader caches each parsed
 * one, failed or not. Asset names resolve against what loadAssets has declared or AssetDb holds,
 * so assets have to be loaded before the templates and scenes that use them.
 */
#include "engine/scene/ContentLoader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/AssetDb.h"
#include "engine/scene/JsonLimits.h"
#include "engine/scene/ValueJson.h"

namespace fs = std::filesystem;

namespace wg {

using Json = nlohmann::json;

namespace {

// Says that on component `type` the field methodField holds one method name or a list of them, and
// targetField the objects they are called on. An empty targetField means the component's own
// object.
struct MethodField {
    std::string type, methodField, targetField;
};

// Shared by every loader in the process. Declaring the same field twice would check it, and report
// it, twice.
std::vector<MethodField>& methodFields() {
    static std::vector<MethodField> list;
    return list;
}

std::vector<ContentLoader::Check>& addedChecks() {
    static std::vector<ContentLoader::Check> list;
    return list;
}

}  // namespace

// Names come from content and from the console; they must stay inside their folder.
static bool safeName(std::string_view name) {
    // A backslash is a separator on some platforms, and a NUL would cut the path short in the
    // system calls that open the file.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    // The <= matters for a trailing slash: in "a/" the second round starts at 2, the size, and
    // finds the empty part that makes the name fail. "a/b" passes; "a//b" and "../a" do not.
    for (std::size_t start = 0; start <= name.size();) {
        const auto slash = name.find('/', start);
        const auto part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Checks run at the end of validateAll, in the order added; loading a single scene does not run
// them.
void ContentLoader::addCheck(Check check) { addedChecks().push_back(std::move(check)); }

void ContentLoader::declareMethodField(std::string type, std::string methodField, std::string targetField) {
    methodFields().push_back({std::move(type), std::move(methodField), std::move(targetField)});
}

// Reads one file's object descriptions, collecting every problem, then checks that references by
// path land on an object (and component) of the same file.
class ContentLoader::Parser {
public:
    // The caller's list may already hold problems of other files, so the size at the start is kept
    // and failed() counts from there.
    Parser(ContentLoader& loader, std::string file, bool scene, std::vector<ContentError>& errors)
        : loader_(loader), file_(std::move(file)), scene_(scene), errors_(errors), errorsAtStart_(errors.size()) {}

    // Problems passed up from a nested template count as well, so a file that places a broken
    // template fails too.
    bool failed() const { return errors_.size() > errorsAtStart_; }

    void error(const std::string& path, const std::string& field, const std::string& message) {
        errors_.push_back({file_, path, field, message});
    }

    void object(const Json& j, const std::string& parentPath, ObjectDesc& out) {
        if (!j.is_object())
            return error(parentPath, "", "an object must be a JSON object, got " + ValueJson::describe(j));
        // Files are depth-limited when parsed, but JSON built in memory is not: bound the recursion here too.
        if (depth_ >= kMaxObjectDepth)
            return error(parentPath, "children",
                         "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        // The early returns come before this line, which keeps the count balanced: depth_ is the
        // number of objects open around the current one, and siblings do not add up.
        ++depth_;
        readObject(j, parentPath, out);
        --depth_;
    }

    void readObject(const Json& j, const std::string& parentPath, ObjectDesc& out) {
        // Has to come before the other keys. Error paths and the children's paths are built from
        // the name, and nesting a template fills in tag, layer and active, which the instance's
        // own keys then overwrite. The loop below could not ensure this, as nlohmann::json walks
        // keys in sorted order, not file order.
        readName(j, parentPath, out);
        const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
        for (const auto& [key, value] : j.items()) {
            if (key == "name" || key == "template") continue;
            if (key == "tag")
                readString(value, path, key, out.tag, out.overrides.tag);
            else if (key == "layer")
                readLayer(value, path, out);
            else if (key == "active")
                readBool(value, path, key, out.active, out.overrides.active);
            else if (key == "position")
                readTyped(value, FieldKind::Vec3, path, key, out.position, out.overrides.position);
            else if (key == "rotation")
                readTyped(value, FieldKind::Quat, path, key, out.rotation, out.overrides.rotation);
            else if (key == "scale")
                readTyped(value, FieldKind::Vec3, path, key, out.scale, out.overrides.scale);
            else if (key == "components")
                components(value, path, out);
            else if (key == "children")
                children(value, path, out);
            else
                error(path, key,
                      "unknown key (expected name, tag, layer, active, position, rotation, scale, "
                      "components, children or template)");
        }
    }

    // Every reference by path must find its object, and the named component on it.
    void checkReferences(const std::vector<ObjectDesc>& roots) {
        // Runs after the whole tree is read, so a reference may point forward as well as back.
        for (const auto& r : refs_) {
            if (!scene_ && sceneRooted(r.ref.path)) continue;  // checked where the template is placed
            const ObjectDesc* target = find(roots, r.ref.path);
            if (!target) {
                error(r.path, r.field, "dangling reference to \"" + r.ref.path + "\"");
                continue;
            }
            if (!r.ref.component.empty() && !hasComponent(*target, r.ref.component))
                error(r.path, r.field, "\"" + r.ref.path + "\" has no component " + r.ref.component);
        }
        for (const auto& m : methods_) checkMethod(roots, m);
    }

    // A template's references that start at the scene root ("/HUD/StartWave") can only be checked
    // against the scene that places it: every instance in this scene file, at any depth.
    void checkSceneRootedReferences(const std::vector<ObjectDesc>& roots) {
        // A root's path is just its name; the walk appends one "/Name" per level.
        for (const auto& r : roots) checkPlacedTemplates(roots, r, r.name);
    }

    static bool sceneRooted(std::string_view path) { return !path.empty() && path.front() == '/'; }

private:
    struct PendingRef {
        std::string path, field;
        PathRefValue ref;
    };
    // A method name waiting for its check: path is the object holding the component and field the
    // label shown in the error.
    struct PendingMethod {
        std::string path, field, method;
        bool hasTarget = false;  // else: the component's own object
        PathRefValue target;
    };

    // Records the method names a component's declared method fields hold, with their targets.
    void collectMethods(const std::string& path, const ComponentDesc& c) {
        for (const auto& decl : methodFields()) {
            // Compares the exact type name, so a declaration for a base type does not cover the
            // types derived from it.
            if (decl.type != c.type->name) continue;
            const Value* names = nullptr;
            const Value* targets = nullptr;
            // The pointers lead into c.fields and are used only within this call; what must last
            // is copied into methods_. A field the file does not set leaves its pointer null, and
            // without names there is nothing to check.
            for (const auto& [f, v] : c.fields) {
                if (f->name == decl.methodField) names = &v;
                if (!decl.targetField.empty() && f->name == decl.targetField) targets = &v;
            }
            if (!names) continue;
            const std::string label = c.type->name + "." + decl.methodField;
            // Files one name with its target. An empty name means that nothing is bound, so it is
            // skipped without an error.
            auto add = [&](const Value& name, const Value* target) {
                const std::string* n = name.as<std::string>();
                if (!n || n->empty()) return;
                PendingMethod pm{path, label, *n, false, {}};
                if (target)
                    if (const auto* ref = target->as<PathRefValue>()) pm.hasTarget = true, pm.target = *ref;
                if (!decl.targetField.empty() && !pm.hasTarget) return;  // no target set: nothing to call
                methods_.push_back(std::move(pm));
            };
            if (const auto* list = names->as<ValueList>()) {
                const auto* targetList = targets ? targets->as<ValueList>() : nullptr;
                // Lists pair up by index. Names [Open, Close] with one target in the list check
                // Open against it; Close gets null and is dropped, as its target is not set. A
                // single target that is not a list serves all the names.
                for (std::size_t i = 0; i < list->size(); ++i)
                    add((*list)[i], targetList ? (i < targetList->size() ? &(*targetList)[i] : nullptr) : targets);
            } else {
                add(*names, targets);
            }
        }
    }

    // Looks for template instances among the scene's objects. The scene's own components are
    // passed over, since checkReferences has dealt with them, but the children an instance adds
    // may place further templates and are walked too.
    void checkPlacedTemplates(const std::vector<ObjectDesc>& roots, const ObjectDesc& d, const std::string& path) {
        if (d.nested) checkTemplateTree(roots, d.nested->root, path);
        for (const auto& c : d.children) checkPlacedTemplates(roots, c, path + "/" + c.name);
    }

    // Goes through everything a placed template holds. The path passed along is that of the
    // instance, so an error names the place in the scene and not the shared template file; two
    // instances of one template give two errors.
    void checkTemplateTree(const std::vector<ObjectDesc>& roots, const ObjectDesc& d, const std::string& path) {
        for (const auto& c : d.components)
            for (const auto& [field, value] : c.fields)
                checkSceneRootedValue(roots, value, path, c.type->name + "." + field->name);
        // The path stays the same because an instance and the root of its template become one
        // object.
        if (d.nested) checkTemplateTree(roots, d.nested->root, path);
        for (const auto& c : d.children) checkTemplateTree(roots, c, path + "/" + c.name);
    }

    // Works through lists, nested ones included, to the single references. Those not starting with
    // '/' are skipped, as they were checked when the template itself was parsed.
    void checkSceneRootedValue(const std::vector<ObjectDesc>& roots, const Value& v, const std::string& path,
                               const std::string& field) {
        if (const auto* list = v.as<ValueList>()) {
            for (const auto& item : *list) checkSceneRootedValue(roots, item, path, field);
            return;
        }
        const auto* ref = v.as<PathRefValue>();
        if (!ref || !sceneRooted(ref->path)) return;
        const ObjectDesc* target = find(roots, ref->path);
        if (!target)
            error(path, field, "dangling reference to \"" + ref->path + "\" (no such object in this scene)");
        else if (!ref->component.empty() && !hasComponent(*target, ref->component))
            error(path, field, "\"" + ref->path + "\" has no component " + ref->component);
    }

    void checkMethod(const std::vector<ObjectDesc>& roots, const PendingMethod& m) {
        if (!scene_ && m.hasTarget && sceneRooted(m.target.path)) {
            // The target lives in the scene that places this template: only a named component can be checked here.
            const TypeInfo* t = m.target.component.empty() ? nullptr : TypeRegistry::find(m.target.component);
            // With a component named, the type registry alone can answer, without the target
            // object.
            if (t && !t->method(m.method))
                error(m.path, m.field, "unknown method \"" + m.method + "\" of " + m.target.component);
            return;
        }
        // find() starts at a template's root, while m.path begins with the root's name, so that
        // first part is cut off: "Gate/Door" becomes "Door", and "Gate" becomes "", the root
        // itself. In a scene the path is used whole, because there the first part selects the root
        // object.
        std::string where = m.hasTarget ? m.target.path : m.path;
        if (!m.hasTarget && !scene_) {  // own paths start with the template root's name
            const auto slash = where.find('/');
            where = slash == std::string::npos ? "" : where.substr(slash + 1);
        }
        const ObjectDesc* target = find(roots, where);
        if (!target) return;  // a dangling target is reported as a reference problem
        // Whether the target carries this component is left to checkReferences, so that one
        // mistake is not reported twice.
        if (m.hasTarget && !m.target.component.empty()) {
            const TypeInfo* t = TypeRegistry::find(m.target.component);
            if (t && !t->method(m.method))
                error(m.path, m.field, "unknown method \"" + m.method + "\" of " + m.target.component);
            return;
        }
        // Without a named component it is enough that one component on the object has the method.
        if (!hasMethod(*target, m.method))
            error(
                m.path, m.field,
                "no component on \"" + (m.hasTarget ? m.target.path : m.path) + "\" has a method \"" + m.method + "\"");
    }

    // An instance has its template root's components besides those it adds, so the search follows
    // the chain of nested roots. Children do not count.
    static bool hasMethod(const ObjectDesc& d, const std::string& method) {
        for (const auto& c : d.components)
            if (c.type && c.type->method(method)) return true;
        return d.nested && hasMethod(d.nested->root, method);
    }

    void readName(const Json& j, const std::string& parentPath, ObjectDesc& out) {
        // The template is loaded before the name is read because its root's name is the default
        // for an instance without one.
        if (auto t = j.find("template"); t != j.end()) {
            if (!t->is_string())
                error(parentPath, "template", "expected a template name, got " + ValueJson::describe(*t));
            else
                nestTemplate(t->get<std::string>(), parentPath, out);
        }
        if (auto n = j.find("name"); n != j.end()) {
            // Paths are split at '/', so a name containing one could not be reached by a
            // reference, and neither could an empty name.
            if (!n->is_string() || n->get<std::string>().empty() ||
                n->get<std::string>().find('/') != std::string::npos)
                error(parentPath, "name", "expected a name without '/', got " + ValueJson::describe(*n));
            else {
                out.name = n->get<std::string>();
                // The overrides flags mark what this file sets itself, apart from values taken
                // over from a template.
                out.overrides.name = true;
            }
        } else if (out.nested) {
            out.name = out.nested->root.name;
        }
    }

    void nestTemplate(const std::string& name, const std::string& parentPath, ObjectDesc& out) {
        // A separate list shows whether loadTemplate gave a reason. If it returned null and said
        // nothing, the message below is added, so a missing template cannot slip through
        // unreported.
        std::vector<ContentError> nestedErrors;
        out.nested = loader_.loadTemplate(name, nestedErrors);
        for (auto& e : nestedErrors) errors_.push_back(std::move(e));
        if (!out.nested && nestedErrors.empty())
            error(parentPath, "template", "template \"" + name + "\" failed to load");
        if (out.nested) {
            // Taken over so that the description shows the values in effect, with the override
            // flags left unset. Position, rotation and scale are not copied here.
            out.tag = out.nested->root.tag;
            out.layer = out.nested->root.layer;
            out.active = out.nested->root.active;
        }
    }

    // On a wrong type neither out nor set is touched, so the default or the template's value stays
    // in place while reading goes on. readBool, readLayer and readTyped do the same.
    void readString(const Json& v, const std::string& path, const std::string& key, std::string& out, bool& set) {
        if (!v.is_string()) return error(path, key, "expected a string, got " + ValueJson::describe(v));
        out = v.get<std::string>();
        set = true;
    }

    void readBool(const Json& v, const std::string& path, const std::string& key, bool& out, bool& set) {
        if (!v.is_boolean()) return error(path, key, "expected true or false, got " + ValueJson::describe(v));
        out = v.get<bool>();
        set = true;
    }

    void readLayer(const Json& v, const std::string& path, ObjectDesc& out) {
        // The range is tested on the 64-bit value before narrowing: 4294967296 is refused here,
        // where a cast to int first could have turned it into 0. A number written as 3.0 is not an
        // integer to the parser and is refused as well.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 31)
            return error(path, "layer", "expected an integer 0..31, got " + ValueJson::describe(v));
        out.layer = v.get<int>();
        out.overrides.layer = true;
    }

    // Uses the same conversion as component fields, so "position" accepts whatever a Vec3 field
    // accepts. T must be the type that kind produces, since the result of as<T>() is dereferenced
    // without a test. No resolvers are passed, because these kinds hold no references.
    template <class T>
    void readTyped(const Json& v, FieldKind kind, const std::string& path, const std::string& key, T& out, bool& set) {
        TypeDesc type;
        type.kind = kind;
        Value value;
        std::string why;
        if (!ValueJson::fromJson(v, type, {}, value, why)) return error(path, key, why);
        out = *value.as<T>();
        set = true;
    }

    void children(const Json& v, const std::string& path, ObjectDesc& out) {
        if (!v.is_array())
            return error(path, "children", "expected an array of objects, got " + ValueJson::describe(v));
        // Sized once before the loop, so the element being filled does not move while its own
        // children are read. A bad entry leaves a default object in its slot, which does no harm
        // because the file then counts as failed.
        out.children.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) object(v[i], path, out.children[i]);
    }

    void components(const Json& v, const std::string& path, ObjectDesc& out) {
        if (!v.is_array()) return error(path, "components", "expected an array, got " + ValueJson::describe(v));
        for (const auto& c : v) {
            ComponentDesc desc;
            // A component without a usable type is left out, and the rest are still read so that
            // their problems show up in the same run.
            if (!component(c, path, desc)) continue;
            // Must come before the move below, which empties desc.
            collectMethods(path, desc);
            out.components.push_back(std::move(desc));
        }
    }

    // Returns false only when there is no type to work with. A bad field or an unknown key is
    // reported but still returns true; it is the parser's failed() that rejects the file in the
    // end.
    bool component(const Json& c, const std::string& path, ComponentDesc& out) {
        if (!c.is_object())
            return error(path, "components", "expected a component object, got " + ValueJson::describe(c)), false;
        auto t = c.find("type");
        if (t == c.end() || !t->is_string())
            return error(path, "components", "a component needs a \"type\" name"), false;
        const std::string typeName = t->get<std::string>();
        out.type = TypeRegistry::find(typeName);
        // A type registered without a create function cannot be built from a file, so it is
        // treated as unknown.
        if (!out.type || !out.type->create)
            return error(path, typeName, "unknown component \"" + typeName + "\""), false;
        for (const auto& [key, value] : c.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                // Components keep no override flag for enabled, but readBool wants somewhere to
                // write one.
                bool unused = false;
                readBool(value, path, typeName + ".enabled", out.enabled, unused);
            } else if (key == "fields") {
                fields(value, path, typeName, out);
            } else {
                error(path, typeName + "." + key, "unknown key (a component has type, enabled and fields)");
            }
        }
        return true;
    }

    void fields(const Json& v, const std::string& path, const std::string& typeName, ComponentDesc& out) {
        if (!v.is_object())
            return error(path, typeName + ".fields", "expected an object, got " + ValueJson::describe(v));
        for (const auto& [name, value] : v.items()) {
            const std::string label = typeName + "." + name;
            // Each field is converted by its declared type, which decides whether a JSON string is
            // text, an asset name or a template name. A field that fails is skipped and the others
            // go on.
            const FieldInfo* field = out.type->field(name);
            if (!field) {
                error(path, label, "unknown field \"" + name + "\" of " + typeName);
                continue;
            }
            Value converted;
            std::string why;
            if (!ValueJson::fromJson(value, field->type, resolvers(path, label), converted, why)) {
                error(path, label, why);
                continue;
            }
            out.fields.emplace_back(field, std::move(converted));
        }
    }

    // ValueJson converts plain values by itself and calls back here for references to objects,
    // templates and assets, which need this file or the loader. The callbacks hold the parser's
    // this, so they must not be kept after it is gone.
    ValueJson::Resolvers resolvers(const std::string& path, const std::string& label) {
        ValueJson::Resolvers r;
        r.object = [this, path, label](const Json& j, const TypeDesc&, Value& out, std::string& why) {
            return objectRef(j, path, label, out, why);
        };
        r.templ = [this](const std::string& name, Value& out, std::string& why) {
            // The template's problems go straight into the list under their own file, while `why`
            // adds one line for the field that uses it.
            std::vector<ContentError> nested;
            auto tpl = loader_.loadTemplate(name, nested);
            for (auto& e : nested) errors_.push_back(std::move(e));
            if (!tpl) return why = "template \"" + name + "\" cannot be used", false;
            out = Value(TemplateRefValue{tpl});
            return true;
        };
        r.asset = [this](const std::string& name, const char* kind, Value& out, std::string& why) {
            if (auto asset = AssetDb::find(kind, name)) return out = Value(AssetRefValue{asset}), true;
            // Reached when a name is declared in the asset files but absent from AssetDb: either
            // its kind has no loader in this build, or its definition failed and loadAssets
            // reported that. An empty reference avoids an error in each file that uses it.
            if (loader_.assetDeclared(kind, name)) return out = Value(AssetRefValue{}), true;
            why = std::string("unknown ") + kind + " asset \"" + name + "\"";
            return false;
        };
        return r;
    }

    // Checks the form and the component type at once, since neither needs the tree. Whether the
    // object exists waits for checkReferences. "component" is optional; without it the reference
    // means the object itself.
    bool objectRef(const Json& j, const std::string& path, const std::string& label, Value& out, std::string& why) {
        auto ref = j.is_object() ? j.find("ref") : j.end();
        if (!j.is_object() || ref == j.end() || !ref->is_string())
            return why =
                       "expected {\"ref\": \"Path/To/Object\", \"component\": \"Type\"}, got " + ValueJson::describe(j),
                   false;
        PathRefValue value{ref->get<std::string>(), ""};
        for (const auto& [key, v] : j.items()) {
            if (key == "ref") continue;
            if (key != "component" || !v.is_string())
                return why = "a reference has only \"ref\" and \"component\"", false;
            value.component = v.get<std::string>();
            if (!TypeRegistry::find(value.component))
                return why = "unknown component \"" + value.component + "\" in reference", false;
        }
        // Takes a copy, because value is moved into the result on the next line.
        refs_.push_back({path, label, value});
        out = Value(std::move(value));
        return true;
    }

    // Children as they will be built: a nested template's own, then the instance's additions.
    static void effectiveChildren(const ObjectDesc& d, std::vector<const ObjectDesc*>& out) {
        // Template children come first, so child(), which takes the first match, prefers them to
        // an added child of the same name.
        if (d.nested) effectiveChildren(d.nested->root, out);
        for (const auto& c : d.children) out.push_back(&c);
    }

    // Compares exact type names through the chain of nested roots; a component of a derived type
    // does not satisfy a reference to its base.
    static bool hasComponent(const ObjectDesc& d, const std::string& typeName) {
        for (const auto& c : d.components)
            if (c.type && c.type->name == typeName) return true;
        return d.nested && hasComponent(d.nested->root, typeName);
    }

    static const ObjectDesc* child(const ObjectDesc& d, std::string_view name) {
        std::vector<const ObjectDesc*> kids;
        effectiveChildren(d, kids);
        for (const ObjectDesc* k : kids)
            if (k->name == name) return k;
        return nullptr;
    }

    // Walks from a starting object down one name per part, and returns null as soon as a name is
    // missing.
    const ObjectDesc* find(const std::vector<ObjectDesc>& roots, std::string_view path) const {
        std::vector<std::string_view> parts;
        while (!path.empty()) {
            const auto slash = path.find('/');
            // Empty parts are dropped, so in a scene "/HUD/StartWave" and "HUD/StartWave" find the
            // same object. In the first, the slash at 0 adds nothing, then HUD and StartWave
            // follow.
            if (slash != 0) parts.push_back(path.substr(0, slash));
            if (slash == std::string_view::npos) break;
            path.remove_prefix(slash + 1);
        }
        const ObjectDesc* at = nullptr;
        std::size_t i = 0;
        if (scene_) {
            // A scene has no single root object, so an empty path means nothing here, and the
            // first part has to name one of the roots.
            if (parts.empty()) return nullptr;
            for (const auto& r : roots)
                if (r.name == parts[0]) {
                    at = &r;
                    break;
                }
            i = 1;
        } else {
            // A template has one root, and paths are relative to it: "Door" is a child of the
            // root, while "" and "." are the root itself.
            at = roots.empty() ? nullptr : &roots[0];
            if (!parts.empty() && parts[0] == ".") i = 1;
        }
        for (; at && i < parts.size(); ++i) at = child(*at, parts[i]);
        return at;
    }

    // A file's own limit: every object level takes two JSON levels (the object, its children array).
    static constexpr int kMaxObjectDepth = JsonLimits::kMaxDepth / 2;

    ContentLoader& loader_;
    std::string file_;
    bool scene_;
    int depth_ = 0;
    std::vector<ContentError>& errors_;
    std::size_t errorsAtStart_;
    std::vector<PendingRef> refs_;
    std::vector<PendingMethod> methods_;
};

// ---------------------------------------------------------------- loader

ContentLoader::ContentLoader(std::string root) : root_(std::move(root)) {}

// Tries in turn the environment variable, the installed layout, then the folders upward from the
// program and from the working directory. The first hit wins.
std::string ContentLoader::findRoot(const std::string& executablePath) {
    // An empty variable counts as unset. A set one is taken as it stands, without testing that the
    // folder exists.
    if (const char* env = std::getenv("WAVEGATE_CONTENT"); env && *env) return env;
    std::error_code ec;
    std::vector<fs::path> starts;
    if (!executablePath.empty()) {
        // A bare name means the shell found the game on PATH: argv[0] says nothing about the folder.
        // A link (~/bin/wavegate) is followed to the real file, which sits beside the content.
        fs::path exe = executablePath.find('/') == std::string::npos ? fs::read_symlink("/proc/self/exe", ec)
                                                                     : fs::absolute(executablePath, ec);
        // canonical() fails if the path does not exist; exe then keeps its unresolved form and the
        // search goes on with that.
        if (auto real = fs::canonical(exe, ec); !ec) exe = real;
        const fs::path bin = exe.parent_path();
        // Installed: <prefix>/bin/wavegate reads <prefix>/share/wavegate.
        const fs::path installed = bin.parent_path() / "share" / "wavegate";
        // /usr/bin gives /usr/share. Without the test for an empty bin, an unknown program path
        // would make this a folder relative to the working directory.
        if (!bin.empty() && fs::exists(installed / "build.json", ec)) return installed.lexically_normal().string();
        starts.push_back(bin);
    }
    starts.push_back(fs::current_path(ec));
    for (fs::path dir : starts) {
        // Looks in the starting folder and at most seven above it, so a program in /src/build/bin
        // finds /src/content on the third step.
        for (int up = 0; up < 8 && !dir.empty(); ++up, dir = dir.parent_path()) {
            // Normal form: a browser page's program path "./this.program" would give "/./content".
            if (fs::exists(dir / "content" / "build.json", ec)) return (dir / "content").lexically_normal().string();
            // The root folder is its own parent, so without this the remaining steps would test it
            // again and again.
            if (dir == dir.parent_path()) break;
        }
    }
    // Nothing was found; the relative name is returned anyway, and the failure shows when the
    // files are loaded.
    return "content";
}

std::string ContentLoader::scenePath(std::string_view name) const {
    return root_ + "/scenes/" + std::string(name) + ".json";
}

std::string ContentLoader::templatePath(std::string_view name) const {
    return root_ + "/templates/" + std::string(name) + ".json";
}

// The build index is the position in buildList_. A scene listed twice gives its first position, an
// unlisted one -1.
int ContentLoader::buildIndexOf(std::string_view sceneName) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == sceneName) return static_cast<int>(i);
    return -1;
}

bool ContentLoader::loadBuildList(std::vector<ContentError>& errors) {
    const std::string file = root_ + "/build.json";
    const std::size_t before = errors.size();
    Json doc;
    std::string why;
    // Cleared before reading, so a file that cannot be loaded leaves an empty list and not the
    // previous one.
    buildList_.clear();
    if (!JsonLimits::load(file, doc, why)) return errors.push_back({"", "", "", why}), false;
    auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
    if (scenes == doc.end() || !scenes->is_array())
        return errors.push_back({file, "", "scenes", "expected {\"scenes\": [\"Name\", ...]}"}), false;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const Json& s = (*scenes)[i];
        const std::string field = "scenes[" + std::to_string(i) + "]";
        if (!s.is_string()) {
            errors.push_back({file, "", field, "expected a scene name, got " + ValueJson::describe(s)});
            continue;
        }
        std::error_code ec;
        if (!fs::exists(scenePath(s.get<std::string>()), ec))
            errors.push_back({file, "", field, "no scene file " + scenePath(s.get<std::string>())});
        // A scene whose file is missing is reported but still listed, so those after it keep their
        // index: in [A, Missing, B], B stays at 2.
        buildList_.push_back(s.get<std::string>());
    }
    if (buildList_.empty()) errors.push_back({file, "", "scenes", "build index 0 needs a scene"});
    // Compares with the count on entry, so problems the caller had gathered before do not make
    // this call fail.
    return errors.size() == before;
}

bool ContentLoader::assetDeclared(std::string_view kind, std::string_view name) const {
    auto k = declaredAssets_.find(kind);
    return k != declaredAssets_.end() && k->second.count(name) > 0;
}

bool ContentLoader::loadAssets(std::vector<ContentError>& errors) {
    const std::size_t before = errors.size();
    declaredAssets_.clear();
    // The names come sorted, so which of two duplicate definitions counts as the first does not
    // depend on the file system.
    for (const std::string& name : listJson("assets")) {
        const std::string file = root_ + "/assets/" + name + ".json";
        Json doc;
        std::string why;
        if (!JsonLimits::load(file, doc, why)) {
            errors.push_back({"", "", "", why});
            continue;
        }
        if (!doc.is_array()) {
            errors.push_back({file, "", "", "expected an array of asset definitions"});
            continue;
        }
        for (std::size_t i = 0; i < doc.size(); ++i) {
            const Json& def = doc[i];
            const std::string at = "[" + std::to_string(i) + "]";
            auto kind = def.is_object() ? def.find("kind") : def.end();
            auto nm = def.is_object() ? def.find("name") : def.end();
            if (kind == def.end() || !kind->is_string() || nm == def.end() || !nm->is_string()) {
                errors.push_back({file, at, "", "an asset needs \"kind\" and \"name\" strings"});
                continue;
            }
            const std::string k = kind->get<std::string>(), n = nm->get<std::string>();
            // Recorded before the loader test, so assetDeclared() also knows names whose kind has
            // no loader here. The set spans every asset file, which catches duplicates between
            // files; the first definition stays and the second is skipped.
            if (!declaredAssets_[k].insert(n).second) {
                errors.push_back({file, n, "", "a " + k + " asset named \"" + n + "\" is defined twice"});
                continue;
            }
            if (!AssetDb::hasLoader(k)) continue;  // the module using this kind is not part of this build
            if (std::string problem = AssetDb::define(k, n, def); !problem.empty())
                errors.push_back({file, n, "", problem});
        }
    }
    return errors.size() == before;
}

// Returns null on any failure, with at least one error added. Parsing a template comes back here
// for the templates it places.
std::shared_ptr<const Template> ContentLoader::loadTemplate(const std::string& name,
                                                            std::vector<ContentError>& errors) {
    // Failures are cached as a null tpl. A broken template is thus parsed and explained once, and
    // each later use adds one short line.
    if (auto it = templates_.find(name); it != templates_.end()) {
        if (!it->second.tpl) errors.push_back({templatePath(name), "", "", "template \"" + name + "\" has errors"});
        return it->second.tpl;
    }
    // Tested before the name is built into a path, so nothing outside the templates folder is
    // opened.
    if (!safeName(name)) {
        errors.push_back({"", "", "", "bad template name \"" + name + "\""});
        return nullptr;
    }
    // loading_ holds the templates now being parsed. If A places B and B places A, the set is {A,
    // B} when A is asked for again. Nothing is cached here: the outer A gets its entry when its
    // own parse ends in failure.
    if (loading_.count(name)) {
        errors.push_back({templatePath(name), "", "", "template \"" + name + "\" contains itself"});
        return nullptr;
    }
    // Each nested template is a recursion of the loader (and later of the builder): bound the chain.
    if (loading_.size() >= kMaxTemplateNesting) {
        errors.push_back({templatePath(name), "", "",
                          "templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep"});
        return nullptr;
    }
    const std::string file = templatePath(name);
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        errors.push_back({file, "", "", "unknown template \"" + name + "\" (no such file)"});
        return nullptr;
    }
    Json doc;
    std::string why;
    std::shared_ptr<const Template> tpl;
    if (!JsonLimits::load(file, doc, why))
        errors.push_back({"", "", "", why});
    else
        tpl = parseTemplate(doc, name, file, errors);
    // Stored whether or not parsing worked, and only after it finished, so an entry in the cache
    // is always a final result.
    templates_[name] = CachedTemplate{tpl};
    return tpl;
}

std::shared_ptr<const Template> ContentLoader::parseTemplate(const Json& doc, const std::string& name,
                                                             const std::string& file,
                                                             std::vector<ContentError>& errors) {
    // Must be in the set before parsing starts, as the nested loads test for it, and must be out
    // again on both ways of returning; otherwise a later load would seem to contain itself.
    loading_.insert(name);
    auto tpl = std::make_shared<Template>();
    tpl->name = name;
    tpl->sourceFile = file;
    // One element, because the checks take a list of roots as a scene has them.
    std::vector<ObjectDesc> roots(1);
    Parser parser(*this, file, false, errors);
    parser.object(doc, "", roots[0]);
    // Skipped after a parse problem: an object or component dropped from the tree would make good
    // references to it look dangling.
    if (!parser.failed()) parser.checkReferences(roots);
    loading_.erase(name);
    if (parser.failed()) return nullptr;
    tpl->root = std::move(roots[0]);
    return tpl;
}

// Reads the scene from disk on each call; only the templates it places come from the cache. On
// failure roots keeps its former content.
bool ContentLoader::loadScene(const std::string& name, std::vector<ObjectDesc>& roots,
                              std::vector<ContentError>& errors) {
    if (!safeName(name)) {
        errors.push_back({"", "", "", "bad scene name \"" + name + "\""});
        return false;
    }
    const std::string file = scenePath(name);
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        errors.push_back({file, "", "", "unknown scene \"" + name + "\" (no such file)"});
        return false;
    }
    Json doc;
    std::string why;
    if (!JsonLimits::load(file, doc, why)) return errors.push_back({"", "", "", why}), false;
    return parseScene(doc, file, roots, errors);
}

bool ContentLoader::parseScene(const Json& doc, const std::string& file, std::vector<ObjectDesc>& roots,
                               std::vector<ContentError>& errors) {
    Parser parser(*this, file, true, errors);
    auto objects = doc.is_object() ? doc.find("objects") : doc.end();
    if (objects == doc.end() || !objects->is_array()) {
        // Without the objects array there is nothing to go on with, so this returns at once,
        // unlike the problems below, which are collected.
        parser.error("", "objects", "a scene file is {\"objects\": [...]}");
        return false;
    }
    for (const auto& [key, v] : doc.items())
        if (key != "objects") parser.error("", key, "unknown key (a scene file has only \"objects\")");
    // Built in a local list that replaces the caller's roots only when all checks have passed.
    std::vector<ObjectDesc> built(objects->size());
    for (std::size_t i = 0; i < objects->size(); ++i) parser.object((*objects)[i], "", built[i]);
    if (!parser.failed()) parser.checkReferences(built);
    // Goes last because it looks inside the placed templates for references into this scene, which
    // needs the scene's tree to be complete and sound.
    if (!parser.failed()) parser.checkSceneRootedReferences(built);
    if (parser.failed()) return false;
    roots = std::move(built);
    return true;
}

// Lists the files of a folder and its subfolders as names that scenePath() and templatePath() turn
// back into paths: "levels/one.json" becomes "levels/one". A missing folder gives an empty list,
// not an error.
std::vector<std::string> ContentLoader::listJson(const std::string& folder) const {
    std::vector<std::string> out;
    const fs::path base = fs::path(root_) / folder;
    std::error_code ec;
    if (!fs::is_directory(base, ec)) return out;
    // The error_code forms do not throw; an error ends the walk, and the names found so far are
    // returned.
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Lexical: the entries are base/..., and resolving links (realpath) is not there in a browser page.
        fs::path rel = it->path().lexically_relative(base);
        rel.replace_extension();
        // generic_string() writes '/' on every platform, which safeName() requires.
        out.push_back(rel.generic_string());
    }
    // Directory order is unspecified; sorting gives the same order of loading and of errors on
    // each run.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> ContentLoader::sceneNames() const { return listJson("scenes"); }
std::vector<std::string> ContentLoader::templateNames() const { return listJson("templates"); }

// Templates still in use live on through their shared pointers. The build list and the declared
// assets are not touched.
void ContentLoader::clearCache() { templates_.clear(); }

std::vector<ContentError> ContentLoader::validateAll() {
    std::vector<ContentError> errors;
    // Files may have changed since the last load, and a failure left in the cache would be
    // reported without its details.
    clearCache();
    loadBuildList(errors);
    // Before templates and scenes, whose asset fields look names up in what this declares. The
    // result is ignored because the errors are already in the list.
    loadAssets(errors);
    for (const auto& name : templateNames()) {
        if (templates_.count(name)) continue;  // already loaded (and reported) through another file
        loadTemplate(name, errors);
    }
    for (const auto& name : sceneNames()) {
        // Built just to be checked, then dropped.
        std::vector<ObjectDesc> roots;
        loadScene(name, roots, errors);
    }
    // Each check sees the files' problems only, not what the checks before it found: one that
    // stays quiet about content with broken files must not be silenced by another's finding.
    const std::vector<ContentError> fileErrors = errors;
    for (const auto& check : addedChecks()) {
        std::vector<ContentError> found = fileErrors;
        check(*this, found);
        // Copies only what the check added: with 3 file errors and 2 findings, entries 3 and 4. A
        // check must therefore append to the list and leave the entries it was given in place.
        errors.insert(errors.end(), found.begin() + static_cast<std::ptrdiff_t>(fileErrors.size()), found.end());
    }
    return errors;
}

}  // namespace wg
