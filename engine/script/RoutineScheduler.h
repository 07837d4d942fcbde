// Runs the routines of one scene: resumes those whose wait has ended, in the order they started.
// Owned work dies with its owner: routines are tied to the handle of the object that started them.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/script/Routine.h"

namespace wg {

struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine synchronously to its first wait. Returns a null handle if it finished there.
    RoutineHandle start(Routine routine, HandleId owner, const Time& time);
    void stop(RoutineHandle handle);
    void stopOwner(HandleId owner);
    void stopAll();
    bool isRunning(RoutineHandle handle) const;

    // Resumes every routine whose wait has ended (routines started during this call wait for the next).
    void tick(const Time& time);

    std::size_t count() const { return active_.size() + started_.size(); }

private:
    struct Entry {
        Routine::Handle coro;
        WaitKind wait = WaitKind::None;
        bool stopped = false;
        bool running = false;  // resumed by the general path (the next-frame path marks the promise)
        bool inUse = false;
        std::uint32_t generation = 0;
        std::uint32_t activePos = 0;  // where it is in active_ (or, with kStartedBit, in started_)
        HandleId owner;
        double wakeAt = 0;
        RoutineHandle child;
        RoutineHandle parent;  // waiting on this one
    };
    // What tick() reads of each routine, in start order: a routine waiting a frame is resumed and
    // re-armed from here alone, without looking at its Entry.
    struct Active {
        std::uint64_t readyFrame;  // NextFrame: the frame count at which it may resume; else a mark below
        Routine::Handle coro;
        std::uint32_t index;  // its Entry
    };
    static constexpr std::uint64_t kOtherWait = ~std::uint64_t(0) - 1;  // ready() decides
    static constexpr std::uint64_t kNoResume = ~std::uint64_t(0);       // stopped or ended
    static constexpr std::uint32_t kStartedBit = 1u << 31;

    std::uint32_t allocate();
    RoutineHandle startChild(Routine routine, HandleId owner, RoutineHandle parent, const Time& time);
    // Runs one step; returns false when the routine has ended (finished or stopped).
    bool resume(std::uint32_t index, const Time& time);
    // After a step: end the routine, start an awaited child, or arm its next wait.
    bool finishStep(std::uint32_t index, const Time& time);
    void arm(Entry& e, const Time& time);
    bool ready(const Entry& e, const Time& time) const;
    // Resumes the routine once; its promise says Stepping meanwhile, NextFrame after if it waits a frame.
    static void step(Routine::Handle coro);
    // Its body is on the stack: it must not be destroyed yet.
    static bool executing(const Entry& e) {
        return e.running || (e.coro && e.coro.promise().wait == WaitKind::Stepping);
    }
    void push(std::uint32_t index);
    Active& activeOf(const Entry& e) {
        return (e.activePos & kStartedBit) ? started_[e.activePos & ~kStartedBit] : active_[e.activePos];
    }
    const Active& activeOf(const Entry& e) const {
        return (e.activePos & kStartedBit) ? started_[e.activePos & ~kStartedBit] : active_[e.activePos];
    }
    void mergeStarted();
    void release(std::uint32_t index);
    void markStopped(Entry& e);
    void sweep();

    std::vector<Entry> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<Active> active_;  // start order
    // Started while tick() walks active_, which must not move under it; appended when it is done.
    std::vector<Active> started_;
    int ticking_ = 0;
    // Routines by owner, so destroying an object costs its own routines, not a walk over all.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> byOwner_;
    static std::uint64_t key(HandleId id) { return (std::uint64_t(id.index) << 32) | id.generation; }
    bool dirty_ = false;
    int depth_ = 0;
};

}  // namespace wg
