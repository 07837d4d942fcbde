/*
 * Forwards a component's requests to its object and scene, so the owner must be set before they
 * are used. Routines and timers are filed under the component's handle, which is how they are
 * later stopped or cancelled as a group. Calls by name go through the type's registered methods.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace wg {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
const Time& Component::time() const { return owner_->scene().time(); }
Random& Component::random() const { return owner_->scene().random(); }

// Enabling on an inactive object or before awake sets just the flag. Disabling calls onDisable
// directly, but only if an onEnable was delivered.
void Component::setEnabled(bool enabled) {
    if (this->enabled() == enabled || (flags_ & kDead)) return;
    if (enabled) {
        flags_ |= kEnabled;
        if (owner_->activeInHierarchy() && (flags_ & kAwoken)) scene().onComponentActivated(*this);
    } else {
        flags_ &= ~kEnabled;
        if (flags_ & kEnableNotified) {
            // Cleared before the callback, so an onDisable that toggles the component again cannot
            // run twice for one onEnable.
            flags_ &= ~kEnableNotified;
            onDisable();
        }
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!owner_->activeInHierarchy()) {
        Log::warning("routine not started: " + owner_->path() + " is inactive");
        return {};
    }
    return scene().routines().start(std::move(routine), handle(), time());
}

void Component::stopRoutine(RoutineHandle h) { scene().routines().stop(h); }
void Component::stopAllRoutines() { scene().routines().stopOwner(handle()); }

void Component::addTimer(std::string name, std::function<void()> call, float delay, float period) {
    scene().timers().add(handle(), std::move(name), std::move(call), time().timeD, delay, period);
}

bool Component::invokeRepeating(std::string_view method, float delay, float period) {
    const MethodInfo* m = type_->method(method);
    // Checked up front because the timer will call the method with an empty argument list.
    if (!m || !m->params.empty()) {
        Log::error(type_->name + " has no method " + std::string(method) + " without arguments to invoke");
        return false;
    }
    addTimer(std::string(method), [this, m] { m->invoke(this, {}); }, delay, period);
    return true;
}

// Shares the lookup and its error; period 0 is what tells a single call from a repeating one.
bool Component::invoke(std::string_view method, float delay) { return invokeRepeating(method, delay, 0); }

void Component::cancelInvoke(std::string_view method) { scene().timers().cancel(handle(), std::string(method)); }
void Component::cancelInvoke() { scene().timers().cancelOwner(handle()); }
bool Component::isInvoking(std::string_view method) const {
    return scene().timers().isScheduled(handle(), std::string(method));
}

std::string Component::callMethod(std::string_view method, const ValueList& args) {
    const MethodInfo* m = type_->method(method);
    if (!m) return type_->name + " has no method " + std::string(method);
    return m->invoke(this, args);
}

}  // namespace wg
