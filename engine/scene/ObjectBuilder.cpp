/*
 * Builds object trees from descriptions in one pass and gives their components values in a second.
 * build() recurses through a description, creates or reuses objects, and has addComponents() queue
 * each field in pending_ instead of setting it. finish() works through that queue with resolve()
 * and findPath(), then wakes the trees recorded in roots_. Several roots may be built before one
 * finish(), so they can refer to each other. The queue points into the descriptions, which must
 * stay alive and unmoved until finish() returns.
 */
#include "engine/scene/ObjectBuilder.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace wg {

GameObject* ObjectBuilder::buildTemplate(const Template& tpl, GameObject* parent) {
    // An empty context lets build() take the first object it makes as the start of paths. The
    // caller may still move the root before finish(), as Scene::instantiate does, so awake() sees
    // the final position.
    GameObject* root = build(tpl.root, parent, Context{});
    roots_.emplace_back(root);
    return root;
}

GameObject* ObjectBuilder::buildSceneRoot(const ObjectDesc& desc) {
    GameObject* root = build(desc, nullptr, Context{nullptr, true});
    roots_.emplace_back(root);
    return root;
}

// An object is active only if it and all its ancestors are, so a change at the top has to be
// carried down to each descendant.
void ObjectBuilder::markActive(GameObject* object, bool parentActive) {
    // No callbacks yet: components of what is being built wake in finish().
    object->activeInHierarchy_ = object->activeSelf_ && parentActive;
    for (GameObject* child : object->transform_.children_) markActive(child, object->activeInHierarchy_);
}

GameObject* ObjectBuilder::build(const ObjectDesc& desc, GameObject* parent, Context context, int depth) {
    // Descriptions from files are depth-limited by the loader; ones built in code are not.
    if (depth > kMaxDepth) {
        Log::error("\"" + desc.name + "\" is nested deeper than " + std::to_string(kMaxDepth) +
                   " levels; it and what is below it are not built");
        return nullptr;
    }
    GameObject* obj;
    if (desc.nested) {
        // A fresh context makes paths inside the nested template start at its own root, not the
        // outer one. Passing depth + 1 counts template nesting against the same limit as children.
        obj = build(desc.nested->root, parent, Context{}, depth + 1);
        if (!obj) return nullptr;
        // Only flagged properties replace what the nested template set; the rest of desc's values
        // are ignored here.
        const auto& ov = desc.overrides;
        if (ov.name) obj->setName(desc.name);
        if (ov.tag) obj->setTag(desc.tag);
        if (ov.layer) obj->setLayer(desc.layer);
        if (ov.active) {
            obj->activeSelf_ = desc.active;
            // The nested build derived these flags from the template's own setting, so an override
            // must recompute the whole subtree. No parent counts as an active one.
            markActive(obj, !parent || parent->activeInHierarchy_);
        }
        if (ov.position) obj->transform().setLocalPosition(desc.position);
        if (ov.rotation) obj->transform().setLocalRotation(desc.rotation);
        if (ov.scale) obj->transform().setLocalScale(desc.scale);
    } else {
        obj = scene_.createObject(desc.name, parent);
        obj->setTag(desc.tag);
        obj->setLayer(desc.layer);
        obj->activeSelf_ = desc.active;
        obj->activeInHierarchy_ = desc.active && (!parent || parent->activeInHierarchy_);
        obj->transform().setLocalPosition(desc.position);
        obj->transform().setLocalRotation(desc.rotation);
        obj->transform().setLocalScale(desc.scale);
    }
    // Set once per template and copied to the children below. Where a nested template sits inside
    // another, the root is already set, so components and children added from outside use the
    // outer template's paths.
    if (!context.scene && !context.root) context.root = obj;
    addComponents(obj, desc.components, context, desc.nested != nullptr);
    for (const auto& child : desc.children) build(child, obj, context, depth + 1);
    return obj;
}

void ObjectBuilder::addComponents(GameObject* object, const std::vector<ComponentDesc>& comps, Context context,
                                  bool mergeSameType) {
    for (const auto& cd : comps) {
        if (!cd.type) continue;
        // On a nested instance, an entry adjusts the component already there if one is found by
        // type. On a plain object, two entries of the same type make two components.
        Component* c = mergeSameType ? object->getComponent(*cd.type) : nullptr;
        if (!c) {
            c = object->addComponentDeferred(*cd.type);
            if (!c) continue;
            // The flag is changed directly, so no callback runs. When the tree wakes, a disabled
            // component still gets awake() but not onEnable().
            if (!cd.enabled) c->flags_ &= ~Component::kEnabled;
        } else if (c->enabled() != cd.enabled) {
            if (cd.enabled)
                c->flags_ |= Component::kEnabled;
            else
                c->flags_ &= ~Component::kEnabled;
        }
        // A nested template's fields are queued before the overrides from outside, so for the same
        // field the outer value is set last and wins.
        for (const auto& [field, value] : cd.fields) pending_.push_back({Ref<Component>(c), field, &value, context});
    }
}

GameObject* ObjectBuilder::findPath(const std::string& path, Context context) const {
    // A leading "/" starts at the scene's roots, also inside a template (the level's shared pieces
    // reach each other this way); the target must exist when the fields are set.
    if (!path.empty() && path.front() == '/') return scene_.find(std::string_view(path).substr(1));
    // Inside a template, an empty path or "." means the template's root and other paths are looked
    // up below it. In a scene, "Level/Door" means Door below the root named Level.
    if (!context.scene) {
        if (path.empty() || path == ".") return context.root;
        Transform* t = context.root->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    return scene_.find(path);
}

bool ObjectBuilder::resolve(const Value& in, const TypeDesc& type, Context context, Value& out,
                            std::string& error) const {
    if (auto* list = in.as<ValueList>()) {
        ValueList items;
        items.reserve(list->size());
        // Each item is resolved as a single value of the same type. One item that fails fails the
        // whole list, and out is left untouched.
        TypeDesc element = type;
        element.isArray = false;
        for (const auto& item : *list) {
            Value v;
            if (!resolve(item, element, context, v, error)) return false;
            items.push_back(std::move(v));
        }
        out = Value(std::move(items));
        return true;
    }
    auto* ref = in.as<PathRefValue>();
    if (!ref) {
        out = in;
        return true;
    }
    GameObject* target = findPath(ref->path, context);
    if (!target) {
        error = "dangling reference to \"" + ref->path + "\"";
        return false;
    }
    // A component named in the reference is matched by exact type name. Without a name, the object
    // itself is tried first, then its components in order, and the first one the field's type
    // accepts is taken.
    Object* chosen = nullptr;
    if (!ref->component.empty()) {
        for (Component* c : target->components())
            if (c->type().name == ref->component) {
                chosen = c;
                break;
            }
        if (!chosen) {
            error = "\"" + ref->path + "\" has no component " + ref->component;
            return false;
        }
    } else if (type.accepts && type.accepts(target)) {
        chosen = target;
    } else {
        for (Component* c : target->components())
            if (type.accepts && type.accepts(c)) {
                chosen = c;
                break;
            }
        if (!chosen) {
            error = "\"" + ref->path + "\" has no " + TypeRegistry::nameOf(type.target);
            return false;
        }
    }
    out = Value(ObjectRefValue{chosen->handle()});
    return true;
}

std::vector<std::string> ObjectBuilder::finish() {
    std::vector<std::string> problems;
    // Runs in queue order, which the overrides depend on. A failed field is noted and the rest are
    // still set.
    for (const auto& p : pending_) {
        Component* c = p.component.get();
        if (!c) continue;
        Value resolved;
        std::string error;
        // error holds either why the reference failed or what set() returned; empty means the
        // field was set.
        if (resolve(*p.value, p.field->type, p.context, resolved, error)) error = p.field->set(c, resolved);
        if (!error.empty())
            problems.push_back(c->gameObject()->path() + ": " + c->type().name + "." + p.field->name + ": " + error);
    }
    // Every field is set before the first awake() below, so a callback can read values on any
    // object of this build.
    pending_.clear();
    for (const auto& msg : problems) Log::error(msg);
    for (const auto& r : roots_)
        if (GameObject* o = r.get()) scene_.awakeTree(o);
    // Cleared with pending_, so a second finish() does not repeat this work.
    roots_.clear();
    return problems;
}

}  // namespace wg
