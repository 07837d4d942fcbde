/*
 * Keeps the timers in one vector and fires them by index from tick(). While a tick is running,
 * cancelling only marks a timer dead, since erasing would shift the entries tick() is walking; the
 * outermost tick erases the marked ones at its end.
 */
#include "engine/script/TimerScheduler.h"

#include <algorithm>

#include "engine/core/HandleTable.h"

namespace wg {
namespace {
// Lets a timer fire when rounding leaves the clock a hair short of its due time.
constexpr double kTimeSlack = 1e-7;
// A frame far longer than the period (a stall, a huge time scale) replays at most this many calls.
constexpr int kMaxCallsPerFrame = 1000;
}  // namespace

void TimerScheduler::add(HandleId owner, std::string name, std::function<void()> call, double now, float delay,
                         float period) {
    Timer t;
    t.owner = owner;
    t.name = std::move(name);
    t.call = std::move(call);
    t.start = now + std::max(0.0f, delay);
    t.period = period;
    timers_.push_back(std::move(t));
}

void TimerScheduler::cancel(HandleId owner, const std::string& name) {
    for (auto& t : timers_)
        if (t.owner == owner && t.name == name) t.dead = true;
    if (depth_ == 0) std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

void TimerScheduler::cancelOwner(HandleId owner) {
    for (auto& t : timers_)
        if (t.owner == owner) t.dead = true;
    if (depth_ == 0) std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

bool TimerScheduler::isScheduled(HandleId owner, const std::string& name) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return !t.dead && t.owner == owner && t.name == name; });
}

void TimerScheduler::tick(const Time& time) {
    ++depth_;
    // Timers added by a call land past n and wait for a later tick.
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (int calls = 0; calls < kMaxCallsPerFrame; ++calls) {
            Timer& t = timers_[i];
            if (t.dead) break;
            if (!HandleTable::resolve(t.owner)) {
                t.dead = true;
                break;
            }
            // Due times come from the start and the count, so rounding does not build up: start
            // 1.0 and period 0.5 at time 2.1 fires for 1.0, 1.5 and 2.0, then stops at 2.5.
            if (time.timeD + kTimeSlack < t.next()) break;
            // Counted before the call, so a nested tick does not fire the same due time again.
            ++t.fired;
            if (t.period <= 0) t.dead = true;
            auto call = t.call;  // the call may add timers and move the vector
            call();
        }
    }
    --depth_;
    if (depth_ == 0) std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

}  // namespace wg
