#include "engine/script/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/HandleTable.h"

namespace wg {
namespace {
// Waits end when the clock reaches the wake time; the slack absorbs rounding in summed frame steps.
constexpr double kTimeSlack = 1e-7;
}  // namespace

RoutineScheduler::RoutineScheduler() : slots_(1) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : slots_)
        if (e.inUse && e.coro) e.coro.destroy();
}

std::uint32_t RoutineScheduler::allocate() {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Entry& e = slots_[index];
    const std::uint32_t gen = e.generation + 1;
    e = Entry{};
    e.generation = gen == 0 ? 1 : gen;
    e.inUse = true;
    return index;
}

RoutineHandle RoutineScheduler::start(Routine routine, HandleId owner, const Time& time) {
    if (!routine) return {};
    const std::uint32_t index = allocate();
    slots_[index].coro = routine.release();
    slots_[index].owner = owner;
    active_.push_back(index);
    if (owner) byOwner_[key(owner)].push_back(index);
    const RoutineHandle handle{index, slots_[index].generation};
    ++depth_;
    const bool alive = resume(index, time);
    --depth_;
    if (depth_ == 0) sweep();
    return alive ? handle : RoutineHandle{};
}

RoutineHandle RoutineScheduler::startChild(Routine routine, HandleId owner, RoutineHandle parent, const Time& time) {
    const std::uint32_t index = allocate();
    slots_[index].coro = routine.release();
    slots_[index].owner = owner;
    slots_[index].parent = parent;
    active_.push_back(index);
    if (owner) byOwner_[key(owner)].push_back(index);
    const RoutineHandle handle{index, slots_[index].generation};
    // The parent is mid-resume: mark it as waiting on its child before the child can finish.
    slots_[parent.index].wait = WaitKind::Child;
    slots_[parent.index].child = handle;
    // While the child runs its first step the parent counts as running, so a child that ends at
    // once leaves the parent to the caller instead of resuming it from inside.
    slots_[parent.index].running = true;
    const bool alive = resume(index, time);
    slots_[parent.index].running = false;
    return alive ? handle : RoutineHandle{};
}

bool RoutineScheduler::resume(std::uint32_t index, const Time& time) {
    slots_[index].running = true;
    slots_[index].coro.resume();
    slots_[index].running = false;  // re-indexed: the routine may have started others
    return finishStep(index, time);
}

bool RoutineScheduler::finishStep(std::uint32_t index, const Time& time) {
    for (;;) {
        Entry& e = slots_[index];
        if (e.stopped || e.coro.done() || e.coro.promise().wait == WaitKind::None) {
            const bool finished = !e.stopped;
            const RoutineHandle parent = e.parent;
            if (e.coro) e.coro.destroy();
            e.coro = {};
            markStopped(e);
            // A parent waiting on this routine goes on in the same frame.
            if (finished && isRunning(parent) && slots_[parent.index].wait == WaitKind::Child &&
                !slots_[parent.index].running)
                resume(parent.index, time);
            return false;
        }
        auto& promise = e.coro.promise();
        if (promise.wait != WaitKind::Child) {
            arm(e, time);
            return true;
        }
        // A nested routine: run it now; if it ends at once, go straight on with the parent.
        Routine child(std::exchange(promise.child, {}));
        const HandleId owner = e.owner;
        const RoutineHandle self{index, e.generation};
        const RoutineHandle childHandle = startChild(std::move(child), owner, self, time);
        if (childHandle) return true;
        slots_[index].running = true;
        slots_[index].coro.resume();
        slots_[index].running = false;
    }
}

void RoutineScheduler::arm(Entry& e, const Time& time) {
    auto& p = e.coro.promise();
    e.wait = p.wait;
    switch (p.wait) {
        case WaitKind::NextFrame:
            e.readyFrame = static_cast<std::uint64_t>(time.frameCount) + 1;
            break;
        case WaitKind::GameSeconds:
            e.wakeAt = time.timeD + p.seconds;
            break;
        case WaitKind::RealSeconds:
            e.wakeAt = time.unscaledTimeD + p.seconds;
            break;
        default:
            break;
    }
}

bool RoutineScheduler::ready(const Entry& e, const Time& time) const {
    switch (e.wait) {
        case WaitKind::NextFrame:
            return static_cast<std::uint64_t>(time.frameCount) >= e.readyFrame;
        case WaitKind::GameSeconds:
            return time.timeD + kTimeSlack >= e.wakeAt;
        case WaitKind::RealSeconds:
            return time.unscaledTimeD + kTimeSlack >= e.wakeAt;
        case WaitKind::Until:
            return !e.coro.promise().until || e.coro.promise().until();
        case WaitKind::Child:
            return !isRunning(e.child);
        default:
            return true;
    }
}

void RoutineScheduler::markStopped(Entry& e) {
    e.stopped = true;
    e.wait = WaitKind::None;  // so that a NextFrame wait alone says "alive" to tick's fast path
    dirty_ = true;
}

void RoutineScheduler::tick(const Time& time) {
    ++depth_;
    const std::size_t n = active_.size();
    const auto frame = static_cast<std::uint64_t>(time.frameCount);
    const std::uint64_t next = frame + 1;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = active_[i];
        Entry& e = slots_[index];
        // Owners that die stop their routines (the scene calls stopOwner), so no liveness check here.
        if (e.wait == WaitKind::NextFrame) {  // never a stopped one: markStopped clears the wait
            if (frame < e.readyFrame) continue;
            // Fast path for the commonest wait: resume and re-arm without the general bookkeeping.
            // Stopped while running clears the entry's wait; ended clears the promise's.
            const Routine::Handle coro = e.coro;
            e.running = true;
            coro.resume();
            Entry& after = slots_[index];  // the routine may have started others and moved the slots
            after.running = false;
            if (after.wait == WaitKind::NextFrame && coro.promise().wait == WaitKind::NextFrame) {
                after.readyFrame = next;
                continue;
            }
            finishStep(index, time);
            continue;
        }
        if (e.stopped || !ready(e, time)) continue;
        resume(index, time);
    }
    --depth_;
    if (depth_ == 0) sweep();
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (!isRunning(handle)) return;
    Entry& e = slots_[handle.index];
    markStopped(e);
    const RoutineHandle child = e.child;
    if (!e.running && e.coro) {
        e.coro.destroy();
        e.coro = {};
    }
    if (child) stop(child);
}

void RoutineScheduler::stopOwner(HandleId owner) {
    auto it = byOwner_.find(key(owner));
    if (it == byOwner_.end()) return;
    const auto indices = it->second;  // stop() may touch the map through children
    for (std::uint32_t index : indices) {
        const Entry& e = slots_[index];
        if (e.inUse && !e.stopped && e.owner == owner) stop({index, e.generation});
    }
}

void RoutineScheduler::stopAll() {
    for (std::uint32_t index : active_)
        if (!slots_[index].stopped) stop({index, slots_[index].generation});
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    if (handle.index == 0 || handle.index >= slots_.size()) return false;
    const Entry& e = slots_[handle.index];
    return e.inUse && e.generation == handle.generation && !e.stopped;
}

void RoutineScheduler::release(std::uint32_t index) {
    Entry& e = slots_[index];
    if (e.owner) {
        auto it = byOwner_.find(key(e.owner));
        if (it != byOwner_.end()) {
            std::erase(it->second, index);
            if (it->second.empty()) byOwner_.erase(it);
        }
    }
    if (e.coro) e.coro.destroy();
    e.coro = {};
    e.inUse = false;
    e.stopped = true;
    e.wait = WaitKind::None;
    ++e.generation;
    free_.push_back(index);
}

void RoutineScheduler::sweep() {
    if (!dirty_) return;
    dirty_ = false;
    auto out = active_.begin();
    for (std::uint32_t index : active_) {
        if (slots_[index].stopped && !slots_[index].running)
            release(index);
        else
            *out++ = index;
    }
    active_.erase(out, active_.end());
}

}  // namespace wg
