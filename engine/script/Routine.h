// Routine: a timed sequence written as a C++20 coroutine. It starts suspended; the owner's
// scheduler runs it at once up to its first wait (see Component::startRoutine).
//
//   Routine Door::Open() {
//       anim->play("Open");
//       co_await seconds(1.5f);       // game time: stands still while the time scale is 0
//       co_await nextFrame();
//       co_await realSeconds(0.5f);   // unscaled time
//       co_await waitUntil([this] { return ready; });
//   }
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/ToolchainCompat.h"

namespace wg {

// Stepping: set by the scheduler on the promise before each step; a step that ends with it still
// set suspended on nextFrame(), which leaves it alone.
enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, Child, Stepping };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        std::function<bool()> until;
        coroutine_handle<promise_type> child;  // a nested routine being awaited

        // Frames come from size-class free lists: most routines are small and short-lived, and
        // frames that sit together resume faster than frames scattered over the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(coroutine_handle<promise_type>::from_promise(*this)); }
        suspend_always initial_suspend() noexcept { return {}; }
        suspend_always final_suspend() noexcept { return {}; }
        // An ended routine waits on nothing, so the scheduler's one look at `wait` after a resume
        // also tells it the routine is done.
        void return_void() { wait = WaitKind::None; }
        void unhandled_exception();
    };
    using Handle = coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Hands the coroutine to a scheduler, which then owns it.
    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // `co_await child()` inside a routine runs the child to its end before going on.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent) noexcept {
            parent.promise().wait = WaitKind::Child;
            parent.promise().child = child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    Handle h_;
};

// Timed waits carry no callable, so awaiting them stays a couple of stores.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = kind;
        p.seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// The commonest wait costs the routine nothing: the promise still says Stepping when the step ends.
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle) const noexcept {}
    void await_resume() const noexcept {}
};

struct UntilAwaiter {
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Until;
        p.until = std::move(until);
    }
    void await_resume() const noexcept {}
};

inline NextFrameAwaiter nextFrame() { return {}; }
inline WaitAwaiter seconds(float s) { return {WaitKind::GameSeconds, s}; }
inline WaitAwaiter realSeconds(float s) { return {WaitKind::RealSeconds, s}; }
inline UntilAwaiter waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace wg
