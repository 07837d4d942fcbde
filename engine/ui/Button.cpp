/*
 * Turns a click into calls: content bindings first, each looked up by method name at click time,
 * then the listeners added from code. Pointer press and release only drive the pressed tint; the
 * click arrives as its own event, and code can call click() directly under the same checks.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/MethodCall.h"

namespace wg {

WG_REGISTER(Button) {
    type.field("interactable", &Button::interactable)
        .field("disabledTint", &Button::disabledTint)
        .field("pressedTint", &Button::pressedTint)
        .field("onClickTarget", &Button::onClickTarget)
        .field("onClickMethod", &Button::onClickMethod)
        .field("onClickArgument", &Button::onClickArgument)
        .method("click", &Button::click);
}

namespace {
// Content loading checks each bound method name against its target.
const bool kBindingsDeclared = [] {
    ContentLoader::declareMethodField("Button", "onClickMethod", "onClickTarget");
    return true;
}();
}  // namespace

Button::ListenerId Button::addListener(std::function<void()> fn) {
    // Ids count up and are not reused, so a stale id given to removeListener() matches nothing.
    const ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
}

void Button::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::removeAllListeners() { listeners_.clear(); }

void Button::runBindings() {
    // The method array sets the number of bindings. With three methods, two targets and one
    // argument, binding 1 gets an empty argument and binding 2 is skipped with a warning; a failed
    // binding does not stop the later ones.
    for (std::size_t i = 0; i < onClickMethod.size(); ++i) {
        Component* target = i < onClickTarget.size() ? onClickTarget[i].get() : nullptr;
        if (!target) {
            Log::warning(gameObject()->path() + ": Button binding " + std::to_string(i) + " (" + onClickMethod[i] +
                         ") has no live target");
            continue;
        }
        const std::string arg = i < onClickArgument.size() ? onClickArgument[i] : std::string();
        const std::string error = MethodCall::invoke(*target, onClickMethod[i], arg);
        if (!error.empty()) Log::error(gameObject()->path() + ": Button binding " + std::to_string(i) + ": " + error);
    }
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    Ref<Button> self(this);
    runBindings();
    // A listener may add or remove listeners, or destroy the button: run the set as it was.
    const auto snapshot = listeners_;
    for (const Listener& l : snapshot) {
        // Checked before each listener, as an earlier one may have ended the button. A listener
        // removed during this click still runs from the copy.
        if (!self) break;
        if (l.fn) l.fn();
    }
    return true;
}

Color Button::currentTint() const {
    if (!interactable) return disabledTint;
    if (pressed_) return pressedTint;
    return Color::white();
}

void Button::onPointerDown(const PointerEvent&) { pressed_ = interactable; }
void Button::onPointerUp(const PointerEvent&) { pressed_ = false; }
void Button::onPointerClick(const PointerEvent&) { click(); }

}  // namespace wg
