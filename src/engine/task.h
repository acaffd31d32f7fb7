#pragma once
// Resumable routines and async tasks, both C++20 coroutines resumed by the frame loop.
//   eng::Task Defer_Show() { co_await eng::Delay(0.2f); ... }
//   component->RunTask(Defer_Show());        // cancelled when the component dies
//   component->StartCoroutine(Routine());    // also stopped when it is disabled
//   eng::Task::Forget(Other());              // no owner: runs to its end
// g++ 12 can destroy a temporary inside a co_await expression twice, so a lambda that captures
// anything owning (a shared_ptr, a string) must not be built inside the co_await: make the
// awaiter a local first:  auto wait = eng::WaitUntil([op] { ... }); co_await wait;
// A task runs synchronously until its first suspension. A cancelled task's frame is
// destroyed without being resumed, so no continuation ever touches a dead owner.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Scheduler;
class Object;
struct TaskRoot;

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    std::coroutine_handle<> continuation;
    TaskRoot* root = nullptr;
    bool failed = false;
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Task(const Task&) = delete;
  ~Task() { Reset(); }
  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }

  // Awaiting a task runs it as a child of the awaiting task.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    h_.promise().continuation = parent;
    h_.promise().root = parent.promise().root;
    return h_;
  }
  void await_resume() const noexcept {}

  // Start without an owner (fire-and-forget). Returns the task id.
  static uint64_t Forget(Task&& t);
  // Start owned by an object: cancelled when the object is destroyed.
  static uint64_t Run(Task&& t, const Object* owner);

  Handle Release() { return std::exchange(h_, {}); }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// What a suspended root task waits for.
struct WaitCondition {
  enum class Kind { None, ScaledTime, RealTime, Frame, Predicate } kind = Kind::None;
  double until = 0;
  uint64_t frame = 0;
  std::function<bool()> predicate;
};

struct TaskRoot {
  uint64_t id = 0;
  Task::Handle top;
  std::coroutine_handle<> waiting;
  WaitCondition cond;
  std::weak_ptr<int> owner;
  bool hasOwner = false;
  const void* ownerComponent = nullptr;  // for StopCoroutine/stop-on-disable
  bool stopOnDisable = false;
  bool finished = false;
};

// Called with the message when an exception leaves a task; the default only logs it. Tests install
// one that fails the running test, so a task that dies mid-way cannot pass unnoticed.
using TaskFailureHandler = std::function<void(const std::string& message)>;
// Returns the handler it replaces. A task that throws ends there: its awaiting parents do not resume.
TaskFailureHandler SetTaskFailureHandler(TaskFailureHandler handler);

// Registers the current coroutine as waiting on `cond`.
void SuspendOn(TaskRoot* root, std::coroutine_handle<> h, WaitCondition cond);

struct WaitAwaiter {
  WaitCondition cond;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    SuspendOn(h.promise().root, h, std::move(cond));
  }
  void await_resume() const noexcept {}
};

// Scaled game time (frozen while the time scale is 0).
WaitAwaiter Delay(float seconds);
// Real time, ignoring the time scale.
WaitAwaiter DelayRealtime(float seconds);
WaitAwaiter NextFrame();
WaitAwaiter DelayFrame(int frames);
WaitAwaiter WaitUntil(std::function<bool()> pred);
WaitAwaiter WaitWhile(std::function<bool()> pred);
inline WaitAwaiter WaitForSeconds(float s) { return Delay(s); }
inline WaitAwaiter WaitForSecondsRealtime(float s) { return DelayRealtime(s); }

class Scheduler {
 public:
  ~Scheduler();
  uint64_t Start(Task&& t, const Object* owner, const void* ownerComponent, bool stopOnDisable);
  void Tick();
  void Stop(uint64_t id);
  void StopAllOf(const void* ownerComponent, bool onlyStopOnDisable);
  void Clear();
  size_t Count() const { return roots_.size(); }
  bool IsRunning(uint64_t id) const;

 private:
  friend void SuspendOn(TaskRoot*, std::coroutine_handle<>, WaitCondition);
  void Resume(TaskRoot* r, std::coroutine_handle<> h);
  void Cancel(TaskRoot* r);
  std::vector<std::unique_ptr<TaskRoot>> roots_;
  uint64_t nextId_ = 1;
  bool ticking_ = false;
};

}  // namespace eng
