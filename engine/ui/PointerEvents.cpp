/*
 * Passes each pointer event first to the listeners added by code, in the order they were added,
 * then, for press and release, to the method named in content.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"

namespace wg {

WG_REGISTER(PointerEvents) {
    type.field("downTarget", &PointerEvents::downTarget)
        .field("downMethod", &PointerEvents::downMethod)
        .field("upTarget", &PointerEvents::upTarget)
        .field("upMethod", &PointerEvents::upMethod);
}

namespace {
// The constant exists to run these declarations at start-up; they tie each method field to its
// target field.
const bool kBindingsDeclared = [] {
    ContentLoader::declareMethodField("PointerEvents", "downMethod", "downTarget");
    ContentLoader::declareMethodField("PointerEvents", "upMethod", "upTarget");
    return true;
}();
}  // namespace

void PointerEvents::callBinding(const Ref<Component>& target, const std::string& method) {
    // An empty name means no binding and stays silent; a name without a live target is worth a
    // warning.
    if (method.empty()) return;
    Component* c = target.get();
    if (!c) return Log::warning(gameObject()->path() + ": PointerEvents " + method + " has no live target");
    const std::string error = c->callMethod(method);
    if (!error.empty()) Log::error(gameObject()->path() + ": PointerEvents: " + error);
}

void PointerEvents::onPointerDown(const PointerEvent& e) {
    held_ = true;
    // Iterates over a copy, so a listener may add another without breaking the loop; the new one
    // first runs at the next event.
    for (auto& fn : std::vector<Listener>(down_)) fn(e);
    callBinding(downTarget, downMethod);
}

void PointerEvents::onDrag(const PointerEvent& e) {
    for (auto& fn : std::vector<Listener>(drag_)) fn(e);
}

void PointerEvents::onPointerUp(const PointerEvent& e) {
    held_ = false;
    for (auto& fn : std::vector<Listener>(up_)) fn(e);
    callBinding(upTarget, upMethod);
}

}  // namespace wg
