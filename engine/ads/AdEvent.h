// AdEvent: a list of handlers for one kind of ad event. The AdSystem emits events only from its own
// frame phase, so handlers always run on the main thread and never inside the call that caused them.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace wg {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    void clear() { handlers_.clear(); }
    int handlerCount() const { return static_cast<int>(handlers_.size()); }

    // Handlers run in subscription order; a copy is taken so a handler may subscribe or clear.
    void emit(Args... args) const {
        const auto handlers = handlers_;
        for (const auto& h : handlers) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace wg
