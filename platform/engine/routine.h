#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine's loop.
//
//   pz::Routine Fade() {
//       co_await pz::seconds(0.5f);      // scaled game time (frozen at time scale 0)
//       co_await pz::realSeconds(1.f);   // real time
//       co_await pz::nextFrame();
//       co_await pz::endOfFrame();       // after this frame's drawing
//       co_await request;                // anything with `bool done() const`
//   }
//
// A routine whose entity is destroyed is never resumed again: its frame is freed with it.
#include <functional>
#include <utility>
#include "platform/engine/coroutine.h"

namespace pz {

struct Wait {
    enum Kind { None, NextFrame, ScaledUntil, RealUntil, EndOfFrame, Until } kind = None;
    double at = 0;
    long frame = 0;  // NextFrame: resume in a frame after this one
    std::function<bool()> ready;
};

class Routine {
  public:
    struct promise_type {
        Wait wait;
        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { reset(); }

    bool finished() const { return !h_ || h_.done(); }
    /// True when its wait is over (called by the loop in the given phase).
    bool due(bool endOfFramePhase) const;
    void resume() {
        if (h_ && !h_.done()) h_.resume();
    }
    void reset() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }

  private:
    Handle h_;
};

struct WaitAwaiter {
    Wait w;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(w); }
    void await_resume() const noexcept {}
};

WaitAwaiter nextFrame();
/// Scaled seconds of game time.
WaitAwaiter seconds(float s);
/// Real seconds, going on at time scale 0.
WaitAwaiter realSeconds(float s);
WaitAwaiter endOfFrame();
WaitAwaiter until(std::function<bool()> ready);

/// Anything with `bool done() const` (a web request, say) can be awaited directly.
template <class T>
requires requires(const T& t) {
    { t.done() } -> std::convertible_to<bool>;
}
WaitAwaiter operator co_await(T& t) {
    return until([&t] { return t.done(); });
}

}  // namespace pz
