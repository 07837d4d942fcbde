// PointerEvents: gives any widget press and release events without a class of its own: code adds
// listeners, content names a target component and method for each (downTarget/downMethod,
// upTarget/upMethod). Also answers whether the widget is held right now.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace wg {

class PointerEvents : public Component, public PointerHandler {
public:
    using Listener = std::function<void(const PointerEvent&)>;

    Ref<Component> downTarget;
    std::string downMethod;
    Ref<Component> upTarget;
    std::string upMethod;

    void addDownListener(Listener fn) { down_.push_back(std::move(fn)); }
    void addUpListener(Listener fn) { up_.push_back(std::move(fn)); }
    void addDragListener(Listener fn) { drag_.push_back(std::move(fn)); }
    bool held() const { return held_; }

    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override { held_ = false; }

private:
    void callBinding(const Ref<Component>& target, const std::string& method);
    std::vector<Listener> down_, up_, drag_;
    bool held_ = false;
};

}  // namespace wg
