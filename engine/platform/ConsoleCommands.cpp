/*
 * Turns parsed JSON requests into operations on the running scene and packs the results into JSON
 * answers. One shared object, holding references to the app, the scene manager and the scene,
 * serves the handlers that install registers. Object requests pass through target, which finds the
 * object and component, and written values pass through convert, which makes the typed value a
 * field or parameter wants. The names Transform and GameObject branch off to getPseudo and
 * setPseudo instead of using reflection. Helpers report failure through an error string, which the
 * command methods hand to Console::fail.
 */
#include "engine/platform/ConsoleCommands.h"

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/ObjectAddress.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/AssetDb.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ValueJson.h"

namespace wg {
namespace {

using Json = nlohmann::json;
using Answer = Console::Answer;

// Bounds one step request in both of its forms; "seconds" is measured against it after division by
// the frame length.
constexpr long long kMaxStepFrames = 1000000;

// The pointer leads into the request, so it must not outlive it. Null means the key is absent,
// while a key holding JSON null gives a real pointer; setPseudo needs that difference to accept
// "parent": null.
const Json* arg(const Json& r, const char* name) {
    auto it = r.find(name);
    return it == r.end() ? nullptr : &*it;
}

// Each failing return uses the comma operator: it stores the message, then yields false. On
// failure `out` keeps its old value.
bool stringArg(const Json& r, const char* name, std::string& out, std::string& error) {
    const Json* a = arg(r, name);
    if (!a) return error = std::string("missing \"") + name + "\"", false;
    if (!a->is_string()) return error = std::string("\"") + name + "\" must be a string", false;
    out = a->get<std::string>();
    return true;
}

Answer vec3(const Vec3& v) { return ValueJson::vec3(v); }

Answer ids(const std::vector<GameObject*>& objects) {
    Answer out = Answer::array();
    for (GameObject* o : objects) out.push_back(ObjectAddress::idOf(*o));
    return out;
}

// Shared by step and time, so both report the clock under the same keys.
Answer timeAnswer(const Scene& scene) {
    Answer a;
    a["frame"] = scene.time().frameCount;
    a["time"] = scene.time().timeD;
    return a;
}

}  // namespace

// The scene reference is bound once, so it must stay the same Scene object across loads; load
// reads the new name and index through it.
ConsoleCommands::ConsoleCommands(App& app, SceneManager& scenes) : app_(app), scenes_(scenes), scene_(app.scene()) {}

std::shared_ptr<ConsoleCommands> ConsoleCommands::install(Console& console, App& app, SceneManager& scenes) {
    // Every registered lambda copies this pointer, so the object lives as long as one handler
    // does. The app and the scene manager are held by reference only and must outlive those
    // handlers.
    auto self = std::make_shared<ConsoleCommands>(app, scenes);
    using Method = Answer (ConsoleCommands::*)(const Json&);
    // A new command with the common signature needs just a row here, as the loop below registers
    // whatever the table holds.
    const std::pair<const char*, Method> table[] = {
        {"load", &ConsoleCommands::load},   {"step", &ConsoleCommands::step},
        {"find", &ConsoleCommands::find},   {"get", &ConsoleCommands::get},
        {"set", &ConsoleCommands::set},     {"call", &ConsoleCommands::call},
        {"log", &ConsoleCommands::log},     {"prefs", &ConsoleCommands::prefs},
        {"time", &ConsoleCommands::time},   {"timescale", &ConsoleCommands::timescale},
        {"seed", &ConsoleCommands::seed},   {"quit", &ConsoleCommands::quit},
    };
    for (const auto& [name, entry] : table) {
        const Method method = entry;  // a structured binding cannot be captured before clang 16 (the fuzz build)
        console.registerCommand(name, [self, method](const Json& r) { return ((*self).*method)(r); });
    }
    // Which scene is active: index -1 for one loaded by name outside the build list.
    console.registerCommand("scene", [self](const Json&) {
        Answer a;
        a["scene"] = self->scene_.name;
        a["index"] = self->scene_.buildIndex;
        return a;
    });
    return self;
}

// ---------------------------------------------------------------- scenes and time

Answer ConsoleCommands::load(const Json& r) {
    std::string text;
    // "scene" wins when a request carries both keys, and "index" is then not looked at.
    if (const Json* s = arg(r, "scene")) {
        if (!s->is_string()) return Console::fail("\"scene\" must be a string");
        text = s->get<std::string>();
    } else if (const Json* i = arg(r, "index")) {
        if (!i->is_number_integer()) return Console::fail("\"index\" must be an integer");
        // An index travels on as decimal text, so 2 becomes "2" and both forms share the one
        // resolve call.
        text = std::to_string(i->get<long long>());
    } else {
        return Console::fail("load needs \"scene\" or \"index\"");
    }
    std::string name, error;
    if (!scenes_.resolve(text, name, error)) return Console::fail(error);
    // Between console lines the frame has ended, which is where a load belongs.
    std::vector<ContentError> errors;
    if (!scenes_.loadNow(name, errors)) {
        // The first error becomes the message and the whole list goes along under "errors". With
        // no error reported the message is "load failed" and the list is empty.
        Answer a = Console::fail(errors.empty() ? "load failed" : errors.front().text());
        Answer list = Answer::array();
        for (const auto& e : errors) list.push_back(e.text());
        a["errors"] = std::move(list);
        return a;
    }
    // The load happened outside a frame, so pending starts are run here and not left for the next
    // step; the name and index are read after them.
    scene_.runPendingStarts();
    Answer a;
    a["scene"] = scene_.name;
    a["index"] = scene_.buildIndex;
    return a;
}

Answer ConsoleCommands::step(const Json& r) {
    // A scope guard: stepping is switched on for this method and off again on each way out,
    // including the failing returns. It clears the flag instead of restoring an earlier value.
    struct Stepping {
        PlatformBackend& backend;
        explicit Stepping(PlatformBackend& b) : backend(b) { backend.setStepping(true); }
        ~Stepping() { backend.setStepping(false); }
    } stepping(app_.backend());
    long long frames = 0;
    if (const Json* f = arg(r, "frames")) {
        // The type test must come first, because reading a string as a number would throw. An
        // unsigned value too large for long long turns negative in the conversion and is refused
        // as well.
        if (!f->is_number_integer() || f->get<long long>() < 0 || f->get<long long>() > kMaxStepFrames)
            return Console::fail("\"frames\" must be an integer 0.." + std::to_string(kMaxStepFrames));
        frames = f->get<long long>();
    } else if (const Json* s = arg(r, "seconds")) {
        const float dt = app_.backend().frameDelta();
        // The frame count is compared as a double before the cast below, since casting a double
        // that does not fit an integer is undefined.
        if (!s->is_number() || s->get<double>() < 0 || !std::isfinite(s->get<double>()) ||
            s->get<double>() / dt > static_cast<double>(kMaxStepFrames))
            return Console::fail("\"seconds\" must be a number 0 or more (at most " +
                                 std::to_string(kMaxStepFrames) + " frames)");
        // Rounds up to whole frames, with a little slack for dt being a float. With 0.02 s frames,
        // 0.5 s divides to about 25.0000006; taking off 1e-6 makes that 25 frames and not 26. A
        // request for 0.51 s gives about 25.5 and so runs 26. Zero seconds gives zero frames.
        frames = static_cast<long long>(std::ceil(s->get<double>() / dt - 1e-6));
    } else {
        return Console::fail("step needs \"frames\" or \"seconds\"");
    }
    // Quitting is checked before each frame, so a quit during a step ends it early and the answer
    // shows the frame really reached. A count of 0 just reports the clock.
    for (long long i = 0; i < frames && !app_.quitting(); ++i) app_.frame();
    return timeAnswer(scene_);
}

Answer ConsoleCommands::time(const Json&) {
    Answer a = timeAnswer(scene_);
    a["timeScale"] = ValueJson::shortest(scene_.time().timeScale);
    a["realtime"] = ValueJson::shortest(scene_.time().realtimeSinceStartup);
    return a;
}

Answer ConsoleCommands::timescale(const Json& r) {
    const Json* v = arg(r, "value");
    // The checks run left to right: present, numeric, then in range. Both ends are allowed, so 0
    // is a valid scale.
    if (!v || !v->is_number() || v->get<double>() < 0 || v->get<double>() > 100)
        return Console::fail("timescale needs \"value\", a number 0..100");
    scene_.time().timeScale = v->get<float>();
    return Answer::object();
}

Answer ConsoleCommands::seed(const Json& r) {
    const Json* v = arg(r, "value");
    if (!v || !v->is_number_integer() || v->get<long long>() < 0)
        return Console::fail("seed needs \"value\", an integer 0 or more");
    scene_.random().reseed(v->get<std::uint64_t>());
    return Answer::object();
}

Answer ConsoleCommands::quit(const Json&) {
    app_.quit(0);
    return Answer::object();
}

Answer ConsoleCommands::log(const Json&) {
    Answer a;
    a["lines"] = Log::takeNew();
    return a;
}

// ---------------------------------------------------------------- objects

Answer ConsoleCommands::describe(GameObject& o) {
    Answer a;
    a["id"] = ObjectAddress::idOf(o);
    a["name"] = o.name();
    a["path"] = o.path();
    a["tag"] = o.tag();
    // This is the state in the hierarchy, whereas "active" read from GameObject through get is the
    // object's own flag, so the two can differ for one object.
    a["active"] = o.activeInHierarchy();
    a["position"] = vec3(o.transform().position());
    Answer comps = Answer::array();
    for (Component* c : o.components()) comps.push_back(c->type().name);
    a["components"] = std::move(comps);
    return a;
}

Answer ConsoleCommands::find(const Json& r) {
    // Made an array from the start, so that no match answers [] and not null.
    Answer objects = Answer::array();
    // An address takes precedence: the filters are then ignored, and an address that does not
    // resolve is an error. Without one, an object must pass each filter given, and a request with
    // no filter lists all of scene_.objects().
    if (const Json* address = arg(r, "object")) {
        std::string error;
        GameObject* o = ObjectAddress::resolve(scene_, *address, error);
        if (!o) return Console::fail(error);
        objects.push_back(describe(*o));
        Answer a;
        a["objects"] = std::move(objects);
        return a;
    }
    std::string tag, name, component, error;
    // The pointers become flags for which filters were sent, so stringArg runs only on those and
    // an absent filter is no error.
    const bool byTag = arg(r, "tag"), byName = arg(r, "name"), byComponent = arg(r, "component");
    if ((byTag && !stringArg(r, "tag", tag, error)) || (byName && !stringArg(r, "name", name, error)) ||
        (byComponent && !stringArg(r, "component", component, error)))
        return Console::fail(error);
    const TypeInfo* type = byComponent ? TypeRegistry::find(component) : nullptr;
    // An unknown type name is refused, so a misspelt filter cannot pass for a search that found
    // nothing.
    if (byComponent && !type) return Console::fail("unknown component \"" + component + "\"");
    for (GameObject* o : scene_.objects()) {
        if (byTag && o->tag() != tag) continue;
        if (byName && o->name() != name) continue;
        if (type && !o->getComponent(*type)) continue;
        objects.push_back(describe(*o));
    }
    Answer a;
    a["objects"] = std::move(objects);
    return a;
}

// Resolves "object" first and "component" second, and `error` holds the first failure. `out` may
// be partly filled when this returns false, so callers use it only after true.
bool ConsoleCommands::target(const Json& r, Target& out, std::string& error) {
    const Json* address = arg(r, "object");
    if (!address) return error = "missing \"object\"", false;
    out.object = ObjectAddress::resolve(scene_, *address, error);
    if (!out.object) return false;
    if (!stringArg(r, "component", out.componentName, error)) return false;
    // These two names are matched before the type registry is asked and leave out.component null.
    // That null is what get, set and call test to tell them from a reflected component.
    if (out.componentName == "Transform" || out.componentName == "GameObject") return true;
    const TypeInfo* type = TypeRegistry::find(out.componentName);
    if (!type) return error = "unknown component \"" + out.componentName + "\"", false;
    out.component = out.object->getComponent(*type);
    if (!out.component) return error = out.object->path() + " has no " + out.componentName, false;
    return true;
}

// ValueJson::fromJson does the conversion; the resolvers supply what it cannot know by itself:
// scene objects, templates and assets. The set is built anew for each call, and two of its lambdas
// capture `this`.
bool ConsoleCommands::convert(const Json& j, const TypeDesc& type, Value& out, std::string& error) {
    ValueJson::Resolvers resolvers;
    resolvers.object = [this](const Json& a, const TypeDesc& t, Value& v, std::string& why) {
        GameObject* o = ObjectAddress::resolve(scene_, a, why);
        if (!o) return false;
        Object* chosen = nullptr;
        // Picks in order: the exact thing an id string names, then the object itself, then its
        // first component that the type accepts. If an object has two fitting components, its
        // plain address reaches the first, and the second needs its own "#id". An id that names
        // something unfitting falls through to the later choices.
        if (Object* byId = a.is_string() ? ObjectAddress::resolveId(a.get<std::string>()) : nullptr;
            byId && t.accepts && t.accepts(byId))
            chosen = byId;  // "#id" of a component names that very component
        else if (t.accepts && t.accepts(o)) chosen = o;
        else
            for (Component* c : o->components())
                if (t.accepts && t.accepts(c)) {
                    chosen = c;
                    break;
                }
        if (!chosen) return why = o->path() + " has no " + TypeRegistry::nameOf(t.target), false;
        // The value carries the object's handle, not its pointer.
        v = Value(ObjectRefValue{chosen->handle()});
        return true;
    };
    resolvers.templ = [this](const std::string& name, Value& v, std::string& why) {
        ContentLoader* content = scenes_.content();
        if (!content) return why = "no content folder is set", false;
        std::vector<ContentError> errors;
        auto tpl = content->loadTemplate(name, errors);
        // An empty error list is read as "no such template"; otherwise the loader's first error
        // says more and is passed on.
        if (!tpl) return why = errors.empty() ? "unknown template \"" + name + "\"" : errors.front().text(), false;
        v = Value(TemplateRefValue{tpl});
        return true;
    };
    resolvers.asset = [](const std::string& name, const char* kind, Value& v, std::string& why) {
        auto asset = AssetDb::find(kind, name);
        if (!asset) return why = std::string("unknown ") + kind + " asset \"" + name + "\"", false;
        v = Value(AssetRefValue{asset});
        return true;
    };
    return ValueJson::fromJson(j, type, resolvers, out, error);
}

// Builds all the fields first and then returns them whole or picks one, so both forms of the
// request agree. Expects a target with a null component; a name other than Transform is treated as
// GameObject.
Answer ConsoleCommands::getPseudo(const Target& t, const Json* field) {
    GameObject& o = *t.object;
    Answer all;
    if (t.componentName == "Transform") {
        Transform& tr = o.transform();
        all["position"] = vec3(tr.position());
        // Rotations are read out as Euler angles, while setPseudo stores them as quaternions.
        all["rotation"] = vec3(tr.eulerAngles());
        all["localPosition"] = vec3(tr.localPosition());
        all["localRotation"] = vec3(tr.localEulerAngles());
        all["localScale"] = vec3(tr.localScale());
        // A root object reports null. Both branches are spelled as Answer because the conditional
        // needs one common type.
        all["parent"] = tr.parent() ? Answer(ObjectAddress::idOf(tr.parent()->gameObject())) : Answer(nullptr);
        all["children"] = ids(tr.children());
    } else {
        all["name"] = o.name();
        all["tag"] = o.tag();
        all["layer"] = o.layer();
        all["active"] = o.activeSelf();
        all["activeInHierarchy"] = o.activeInHierarchy();
    }
    Answer a;
    if (!field) {
        a["value"] = std::move(all);
        return a;
    }
    if (!field->is_string()) return Console::fail("\"field\" must be a string");
    auto it = all.find(field->get<std::string>());
    if (it == all.end()) return Console::fail(t.componentName + " has no field \"" + field->get<std::string>() + "\"");
    a["value"] = *it;
    return a;
}

namespace {

// The map is built on first use, so registration works however early in start-up a module does it.
// Map nodes stay put, so the pointer staticField returns remains valid when more fields are added.
std::map<std::string, ConsoleCommands::StaticField>& staticFields() {
    static std::map<std::string, ConsoleCommands::StaticField> fields;
    return fields;
}

// A component's own `enabled` flag, next to its reflected fields (unless it reflects one itself).
constexpr const char* kEnabled = "enabled";

}  // namespace

void ConsoleCommands::registerStaticField(const std::string& component, const std::string& field, StaticField access) {
    // The key is the two names joined by a dot; registering the same pair again replaces the
    // earlier accessors.
    staticFields()[component + "." + field] = std::move(access);
}

const ConsoleCommands::StaticField* ConsoleCommands::staticField(const Json& r) {
    // Naming an object always means the ordinary path, even if a static field has the same names.
    // Null is no error here: the caller goes on to target, which reports what is missing.
    if (r.contains("object")) return nullptr;
    const Json* component = arg(r, "component");
    const Json* field = arg(r, "field");
    if (!component || !field || !component->is_string() || !field->is_string()) return nullptr;
    auto it = staticFields().find(component->get<std::string>() + "." + field->get<std::string>());
    return it == staticFields().end() ? nullptr : &it->second;
}

Answer ConsoleCommands::get(const Json& r) {
    if (const StaticField* sf = staticField(r)) return Answer{{"value", sf->get()}};
    Target t;
    std::string error;
    if (!target(r, t, error)) return Console::fail(error);
    const Json* field = arg(r, "field");
    if (!t.component) return getPseudo(t, field);
    const TypeInfo& type = t.component->type();
    Answer a;
    if (!field) {
        Answer all = Answer::object();
        // Written before the loop so that a reflected field of the same name overwrites it. The
        // single-field path below keeps the same precedence by trying the reflected field first.
        all[kEnabled] = t.component->enabled();
        for (const auto& f : type.fields) all[f.name] = ValueJson::toJson(f.get(t.component));
        a["value"] = std::move(all);
        return a;
    }
    if (!field->is_string()) return Console::fail("\"field\" must be a string");
    const FieldInfo* f = type.field(field->get<std::string>());
    if (!f && field->get<std::string>() == kEnabled) return Answer{{"value", t.component->enabled()}};
    if (!f) return Console::fail(type.name + " has no field \"" + field->get<std::string>() + "\"");
    a["value"] = ValueJson::toJson(f->get(t.component));
    return a;
}

Answer ConsoleCommands::setPseudo(const Target& t, const std::string& field, const Json& value) {
    GameObject& o = *t.object;
    Value v;
    std::string error;
    TypeDesc d;
    // Sets the wanted kind and converts into the shared `v`. The dereferences of v.as further down
    // rely on a successful read of the matching kind just before.
    auto read = [&](FieldKind kind) {
        d.kind = kind;
        return convert(value, d, v, error);
    };
    if (t.componentName == "Transform") {
        Transform& tr = o.transform();
        if (field == "parent") {
            // JSON null detaches the object from its parent.
            if (value.is_null()) return tr.setParent(nullptr), Answer::object();
            GameObject* p = ObjectAddress::resolve(scene_, value, error);
            if (!p) return Console::fail(error);
            // Climbs from the new parent to the root and refuses if it meets the object being
            // moved. With A over B over C, putting A under C climbs C, B, A and stops. The walk
            // starts at the new parent itself, so an object cannot become its own parent either. A
            // cycle would leave this loop without an end.
            for (Transform* up = &p->transform(); up; up = up->parent())
                if (up == &tr) return Console::fail("cannot parent " + o.path() + " under its own child");
            tr.setParent(&p->transform());
            return Answer::object();
        }
        const bool rotation = field == "rotation" || field == "localRotation";
        // The value is converted before the field name is fully checked: a name that is no
        // rotation is read as a Vec3, and unknown names are refused at the end of the chain.
        if (!read(rotation ? FieldKind::Quat : FieldKind::Vec3)) return Console::fail(field + ": " + error);
        if (field == "position") tr.setPosition(*v.as<Vec3>());
        else if (field == "localPosition") tr.setLocalPosition(*v.as<Vec3>());
        else if (field == "localScale") tr.setLocalScale(*v.as<Vec3>());
        else if (field == "rotation") tr.setRotation(*v.as<Quat>());
        else if (field == "localRotation") tr.setLocalRotation(*v.as<Quat>());
        else return Console::fail("Transform has no settable field \"" + field + "\"");
        return Answer::object();
    }
    if (field == "name" || field == "tag") {
        if (!read(FieldKind::String)) return Console::fail(field + ": " + error);
        field == "name" ? o.setName(*v.as<std::string>()) : o.setTag(*v.as<std::string>());
    } else if (field == "layer") {
        // The range tests dereference the value, so they must come after the read has succeeded.
        if (!read(FieldKind::Int) || *v.as<int>() < 0 || *v.as<int>() > 31)
            return Console::fail("layer: expected an integer 0..31");
        o.setLayer(*v.as<int>());
    } else if (field == "active") {
        if (!read(FieldKind::Bool)) return Console::fail(field + ": " + error);
        o.setActive(*v.as<bool>());
    } else {
        return Console::fail("GameObject has no settable field \"" + field + "\"");
    }
    return Answer::object();
}

Answer ConsoleCommands::set(const Json& r) {
    if (const StaticField* sf = staticField(r)) {
        const Json* value = arg(r, "value");
        if (!value) return Console::fail("missing \"value\"");
        // An empty string from the setter means success and other text is the reason. The two
        // names can be read as strings here because staticField matched on them.
        if (std::string why = sf->set(*value); !why.empty())
            return Console::fail(r["component"].get<std::string>() + "." + r["field"].get<std::string>() + ": " + why);
        return Answer::object();
    }
    Target t;
    std::string error, field;
    if (!target(r, t, error) || !stringArg(r, "field", field, error)) return Console::fail(error);
    const Json* value = arg(r, "value");
    if (!value) return Console::fail("missing \"value\"");
    if (!t.component) return setPseudo(t, field, *value);
    const FieldInfo* f = t.component->type().field(field);
    // Reached only if the component reflects no "enabled" of its own. There is no field
    // description to convert by, so the type is checked by hand.
    if (!f && field == kEnabled) {
        if (!value->is_boolean()) return Console::fail(t.componentName + ".enabled: expected true or false");
        t.component->setEnabled(value->get<bool>());
        return Answer::object();
    }
    if (!f) return Console::fail(t.componentName + " has no field \"" + field + "\"");
    Value v;
    if (!convert(*value, f->type, v, error)) return Console::fail(t.componentName + "." + field + ": " + error);
    // A second gate: convert has checked the value against the field's type, and the field's own
    // setter may still refuse it.
    if (std::string why = f->set(t.component, v); !why.empty())
        return Console::fail(t.componentName + "." + field + ": " + why);
    return Answer::object();
}

Answer ConsoleCommands::call(const Json& r) {
    Target t;
    std::string error, name;
    if (!target(r, t, error) || !stringArg(r, "method", name, error)) return Console::fail(error);
    if (!t.component) return Console::fail(t.componentName + " has no callable methods");
    const MethodInfo* m = t.component->type().method(name);
    if (!m) return Console::fail(t.componentName + " has no method \"" + name + "\"");
    const Json* args = arg(r, "args");
    if (args && !args->is_array()) return Console::fail("\"args\" must be an array");
    // Leaving out "args" equals an empty array. The count must match the parameter list exactly,
    // as nothing fills in a missing argument.
    const std::size_t count = args ? args->size() : 0;
    if (count != m->params.size())
        return Console::fail(name + " takes " + std::to_string(m->params.size()) + " argument(s), got " +
                             std::to_string(count));
    // All arguments are converted before the call, so a bad third one leaves the method uncalled.
    // Messages count arguments from 1.
    ValueList values(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!convert((*args)[i], m->params[i], values[i], error))
            return Console::fail(name + " argument " + std::to_string(i + 1) + ": " + error);
    if (std::string why = m->invoke(t.component, values); !why.empty()) return Console::fail(name + ": " + why);
    return Answer::object();
}

// ---------------------------------------------------------------- prefs

Answer ConsoleCommands::prefs(const Json& r) {
    std::string op, key, error;
    if (!stringArg(r, "op", op, error)) return Console::fail(error);
    // Handled before "key" is read, because clearing everything needs none.
    if (op == "clear") return Prefs::deleteAll(), Answer::object();
    if (!stringArg(r, "key", key, error)) return Console::fail(error);
    Answer a;
    if (op == "get") {
        // Reading goes by the type the caller names, with string as the default.
        std::string type = "string";
        if (arg(r, "type") && !stringArg(r, "type", type, error)) return Console::fail(error);
        if (type == "int")
            a["value"] = Prefs::getInt(key);
        else if (type == "float")
            a["value"] = Prefs::getFloat(key);
        else if (type == "string")
            a["value"] = Prefs::getString(key);
        else
            return Console::fail("\"type\" must be int, float or string");
        // The value is filled in whether or not the key is stored, so this flag tells the two
        // cases apart.
        a["exists"] = Prefs::hasKey(key);
        return a;
    }
    if (op == "has") return a["value"] = Prefs::hasKey(key), a;
    if (op == "delete") return Prefs::deleteKey(key), Answer::object();
    if (op != "set") return Console::fail("\"op\" must be get, set, has, delete or clear");
    const Json* v = arg(r, "value");
    if (!v) return Console::fail("missing \"value\"");
    std::string type;
    if (arg(r, "type") && !stringArg(r, "type", type, error)) return Console::fail(error);
    // Without a type the JSON form decides: 5 is an int, 5.0 a float and anything else is tried as
    // a string. An empty "type" counts as none.
    if (type.empty()) type = v->is_number_integer() ? "int" : v->is_number() ? "float" : "string";
    // Through the range-checked reader: 5e9 is refused as an int, 1e39 as a float, never wrapped.
    TypeDesc wanted;
    // An unknown type name lands on String for a moment, but is refused below before the kind is
    // used.
    wanted.kind = type == "int" ? FieldKind::Int : type == "float" ? FieldKind::Float : FieldKind::String;
    Value value;
    if (type != "int" && type != "float" && type != "string")
        return Console::fail("\"value\" does not fit type " + type);
    // No resolvers are passed, since int, float and string refer to nothing in the scene or
    // content.
    if (!ValueJson::fromJson(*v, wanted, {}, value, error)) return Console::fail("\"value\": " + error);
    // Stores by what the value now holds. The last branch dereferences without a test, which
    // relies on these three kinds being the only ones let through.
    if (const int* i = value.as<int>())
        Prefs::setInt(key, *i);
    else if (const float* f = value.as<float>())
        Prefs::setFloat(key, *f);
    else
        Prefs::setString(key, *value.as<std::string>());
    return Answer::object();
}

}  // namespace wg
