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

    std::size_t count() const { return active_.size(); }

private:
    struct Entry {
        // Hot fields first: the next-frame fast path of tick() reads only these.
        Routine::Handle coro;
        std::uint64_t readyFrame = 0;  // NextFrame: the frame count at which it may resume
        WaitKind wait = WaitKind::None;
        bool stopped = false;
        bool running = false;
        bool inUse = false;
        std::uint32_t generation = 0;
        HandleId owner;
        double wakeAt = 0;
        RoutineHandle child;
        RoutineHandle parent;  // waiting on this one
    };

    std::uint32_t allocate();
    RoutineHandle startChild(Routine routine, HandleId owner, RoutineHandle parent, const Time& time);
    // Runs one step; returns false when the routine has ended (finished or stopped).
    bool resume(std::uint32_t index, const Time& time);
    // After a step: end the routine, start an awaited child, or arm its next wait.
    bool finishStep(std::uint32_t index, const Time& time);
    void arm(Entry& e, const Time& time);
    bool ready(const Entry& e, const Time& time) const;
    void release(std::uint32_t index);
    void markStopped(Entry& e);
    void sweep();

    std::vector<Entry> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // start order
    // Routines by owner, so destroying an object costs its own routines, not a walk over all.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> byOwner_;
    static std::uint64_t key(HandleId id) { return (std::uint64_t(id.index) << 32) | id.generation; }
    bool dirty_ = false;
    int depth_ = 0;
};

}  // namespace wg
