// Button: runs its click listeners once per click (a press and a release over the button) while
// `interactable`; a non-interactable button is drawn dimmed and ignores clicks. Listeners come
// from code (addListener / removeListener) and from content: the three parallel arrays
// onClickTarget / onClickMethod / onClickArgument name a component, one of its registered methods
// and an optional argument written as text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace wg {

class Button : public Component, public PointerHandler {
public:
    using ListenerId = int;

    bool interactable = true;
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.6f};
    Color pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
    std::vector<Ref<Component>> onClickTarget;
    std::vector<std::string> onClickMethod;
    std::vector<std::string> onClickArgument;

    ListenerId addListener(std::function<void()> fn);
    void removeListener(ListenerId id);
    void removeAllListeners();  // code listeners only; content bindings stay
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Runs the listeners (bindings first, in order) if interactable; returns whether it did.
    bool click();
    bool pressed() const { return pressed_; }
    Color currentTint() const;

    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerClick(const PointerEvent&) override;
    void onDisable() override { pressed_ = false; }

private:
    void runBindings();

    struct Listener {
        ListenerId id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
    bool pressed_ = false;
};

}  // namespace wg
