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
    push(index);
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
    push(index);
    if (owner) byOwner_[key(owner)].push_back(index);
    const RoutineHandle handle{index, slots_[index].generation};
    // The parent is mid-resume: mark it as waiting on its child before the child can finish.
    slots_[parent.index].wait = WaitKind::Child;
    slots_[parent.index].child = handle;
    activeOf(slots_[parent.index]).readyFrame = kOtherWait;
    // While the child runs its first step the parent counts as running, so a child that ends at
    // once leaves the parent to the caller instead of resuming it from inside.
    slots_[parent.index].running = true;
    const bool alive = resume(index, time);
    slots_[parent.index].running = false;
    return alive ? handle : RoutineHandle{};
}

void RoutineScheduler::push(std::uint32_t index) {
    std::vector<Active>& list = ticking_ ? started_ : active_;
    slots_[index].activePos = static_cast<std::uint32_t>(list.size()) | (ticking_ ? kStartedBit : 0u);
    list.push_back({kOtherWait, slots_[index].coro, index});
}

void RoutineScheduler::mergeStarted() {
    for (const Active& a : started_) {
        slots_[a.index].activePos = static_cast<std::uint32_t>(active_.size());
        active_.push_back(a);
    }
    started_.clear();
}

void RoutineScheduler::step(Routine::Handle coro) {
    auto& promise = coro.promise();
    promise.wait = WaitKind::Stepping;
    coro.resume();
    if (promise.wait == WaitKind::Stepping) promise.wait = WaitKind::NextFrame;
}

bool RoutineScheduler::resume(std::uint32_t index, const Time& time) {
    slots_[index].running = true;
    step(slots_[index].coro);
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
        step(slots_[index].coro);
        slots_[index].running = false;
    }
}

void RoutineScheduler::arm(Entry& e, const Time& time) {
    auto& p = e.coro.promise();
    e.wait = p.wait;
    Active& a = activeOf(e);
    a.readyFrame = kOtherWait;
    switch (p.wait) {
        case WaitKind::NextFrame:
            a.readyFrame = static_cast<std::uint64_t>(time.frameCount) + 1;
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
            return static_cast<std::uint64_t>(time.frameCount) >= activeOf(e).readyFrame;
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
    // Stopped mid-step on the next-frame path: the step must not end looking like a next-frame wait.
    if (e.coro && e.coro.promise().wait == WaitKind::Stepping) e.coro.promise().wait = WaitKind::None;
    e.stopped = true;
    e.wait = WaitKind::None;
    Active& a = activeOf(e);
    a.readyFrame = kNoResume;
    a.coro = {};
    dirty_ = true;
}

void RoutineScheduler::tick(const Time& time) {
    ++depth_;
    ++ticking_;
    const auto frame = static_cast<std::uint64_t>(time.frameCount);
    const std::uint64_t next = frame + 1;
    // Routines started from here on go to started_, so active_ stays where it is for the walk.
    for (Active *a = active_.data(), *end = a + active_.size(); a != end; ++a) {
        // Owners that die stop their routines (the scene calls stopOwner), so no liveness check here.
        if (frame >= a->readyFrame) {
            // The commonest wait: resume and re-arm without the general bookkeeping. The promise
            // says Stepping while the body runs (so nothing destroys it) and still does after a
            // nextFrame(); another wait, the end, or a stop in between change it.
            Routine::Handle coro = a->coro;  // resumed, so not const (see ToolchainCompat.h)
            auto& promise = coro.promise();
            promise.wait = WaitKind::Stepping;
            coro.resume();
            if (promise.wait == WaitKind::Stepping) {
                promise.wait = WaitKind::NextFrame;
                a->readyFrame = next;
                continue;
            }
            finishStep(a->index, time);
            continue;
        }
        if (a->readyFrame != kOtherWait) continue;  // a frame not come yet, or stopped
        const Entry& e = slots_[a->index];
        if (e.stopped || !ready(e, time)) continue;
        resume(a->index, time);
    }
    if (--ticking_ == 0) mergeStarted();
    --depth_;
    if (depth_ == 0) sweep();
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (!isRunning(handle)) return;
    Entry& e = slots_[handle.index];
    const RoutineHandle child = e.child;
    const bool busy = executing(e);
    markStopped(e);
    if (!busy && e.coro) {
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
    for (const std::vector<Active>* list : {&active_, &started_})
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::uint32_t index = (*list)[i].index;
            if (!slots_[index].stopped) stop({index, slots_[index].generation});
        }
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
    std::size_t out = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const std::uint32_t index = active_[i].index;
        if (slots_[index].stopped && !executing(slots_[index])) {
            release(index);
            continue;
        }
        slots_[index].activePos = static_cast<std::uint32_t>(out);
        active_[out++] = active_[i];
    }
    active_.resize(out);
}

}  // namespace wg
