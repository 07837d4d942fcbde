// Repeating and one-shot timers of one scene ("invokeRepeating"), counting game time. A timer
// belongs to the object that started it and ends with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace wg {

class TimerScheduler {
public:
    // period <= 0 makes a one-shot timer. `name` identifies it for cancel (empty for anonymous).
    void add(HandleId owner, std::string name, std::function<void()> call, double now, float delay, float period);
    void cancel(HandleId owner, const std::string& name);
    void cancelOwner(HandleId owner);
    bool isScheduled(HandleId owner, const std::string& name) const;
    void clear() { timers_.clear(); }

    // Fires every timer that is due; a timer due several times within one frame fires each time.
    void tick(const Time& time);

    std::size_t count() const { return timers_.size(); }

private:
    struct Timer {
        HandleId owner;
        std::string name;
        std::function<void()> call;
        double start = 0;
        double period = 0;
        std::uint64_t fired = 0;
        bool dead = false;
        double next() const { return start + period * static_cast<double>(fired); }
    };
    std::vector<Timer> timers_;
    int depth_ = 0;
};

}  // namespace wg
