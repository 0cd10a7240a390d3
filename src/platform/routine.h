// Routines: C++20 coroutines that wait in game time between their steps.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace zh {

class Routine {
 public:
  struct promise_type {
    double pendingWait = 0;  // seconds asked for by the last co_await Wait(...)
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  // Runs the next step; returns the wait it then asked for.
  double Step() {
    // The handle is copied: the step may start routines that move this object.
    Handle h = handle_;
    h.promise().pendingWait = 0;
    h.resume();
    return h.promise().pendingWait;
  }
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

// co_await Wait(seconds) inside a routine: resume after that much game time
// (Wait(0) resumes on the next frame).
struct Wait {
  // A constructor, not an aggregate: clang before 16 has no Wait(seconds) for aggregates.
  constexpr Wait(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().pendingWait = seconds; }
  void await_resume() const noexcept {}
};

}  // namespace zh
