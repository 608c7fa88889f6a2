// Named routines on C++20 coroutines. A routine is a member coroutine returning Routine; it
// waits with `co_await WaitSeconds{s}` or `co_await WaitEndOfFrame{}`. The scheduler resumes
// every routine from its own loop (never by symmetric transfer), so chains of routines cannot
// grow the stack.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/coroutine.h"

namespace engine {

class Component;
class Log;

enum class RoutineWait { kNone, kSeconds, kEndOfFrame };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::kNone;
    double resume_at = 0.0;
    double now = 0.0;  // the scheduler's clock, set before each resume

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_)
      handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Resumes at step 6 of the first frame whose clock is at least the clock of the wait plus
// `seconds`; the overshoot is not carried over.
struct WaitSeconds {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::kSeconds;
    h.promise().resume_at = h.promise().now + seconds;
  }
  void await_resume() const noexcept {}
};

// Resumes after the current frame has been drawn.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::kEndOfFrame;
  }
  void await_resume() const noexcept {}
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  void SetNow(double now) { now_ = now; }
  double now() const { return now_; }

  void Start(Component& owner, std::string_view name, Routine routine);
  void Stop(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);
  bool IsRunning(const Component& owner, std::string_view name) const;
  std::size_t Count() const;

  // Frame step 6: every routine whose wait has elapsed by now, in the order they started.
  void ResumeElapsedWaits();
  // Frame step 9: every routine waiting for the end of the frame.
  void ResumeEndOfFrame();

 private:
  struct Instance {
    const Component* owner;
    std::string name;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
  void Resume(Instance& instance);
  void Finish(Instance& instance);
  void ResumeWhere(RoutineWait wait, bool check_clock);
  void Purge();

  double now_ = 0.0;
  int resume_depth_ = 0;
  std::vector<std::unique_ptr<Instance>> instances_;
  std::vector<Instance*> due_;
};

}  // namespace engine
