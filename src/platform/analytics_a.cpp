#include "platform/analytics_a.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <utility>

#include "engine/log.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "engine/task.h"
#include "platform/frame_loop.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

enum Answer : int { kPending = -1, kUnavailable = 0, kAvailable = 1 };

struct State {
  bool ready = false;
  bool checking = false;
  uint64_t generation = 0;
  std::shared_ptr<std::atomic<int>> answer;
  std::thread worker;
  std::vector<std::function<void(DependencyStatus)>> waiting;
  bool warnedNotReady = false;
  // A check still running at exit must not take the process down with it.
  ~State() {
    if (worker.joinable()) worker.join();
  }
};

State& S() {
  static State s;
  return s;
}

void JoinWorker() {
  if (S().worker.joinable()) S().worker.join();
}

// Runs on the worker thread: touches nothing of the game, only the answer flag.
void CheckOnWorker(std::shared_ptr<std::atomic<int>> answer, fs::path logFile, bool allowed) {
  bool ok = allowed;
  if (ok) {
    std::error_code ec;
    fs::create_directories(logFile.parent_path(), ec);
    std::ofstream f(logFile, std::ios::app);
    ok = static_cast<bool>(f);
  }
  answer->store(ok ? kAvailable : kUnavailable, std::memory_order_release);
}

void Deliver(DependencyStatus status) {
  auto& s = S();
  s.checking = false;
  s.ready = status == DependencyStatus::Available;
  eng::Debug::Log(s.ready ? "[AnalyticsA] Dependencies available"
                          : "[AnalyticsA] Dependencies unavailable; events will be dropped");
  auto waiting = std::move(s.waiting);
  s.waiting.clear();
  for (auto& fn : waiting)
    if (fn) fn(status);
}

eng::Task AwaitAnswer(uint64_t generation, std::shared_ptr<std::atomic<int>> answer, float delay) {
  // Awaiters with owning state are kept in locals: g++ 12 may destroy a temporary inside a
  // co_await expression twice.
  auto late = eng::DelayRealtime(delay);
  co_await late;
  std::atomic<int>* flag = answer.get();
  auto answered = eng::WaitUntil([flag] { return flag->load(std::memory_order_acquire) != kPending; });
  co_await answered;
  if (generation != S().generation) co_return;
  JoinWorker();
  Deliver(answer->load() == kAvailable ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
}

}  // namespace

void AnalyticsA::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  auto& s = S();
  if (s.ready) {
    FrameLoop::Post([done = std::move(done)] {
      if (done) done(DependencyStatus::Available);
    });
    return;
  }
  s.waiting.push_back(std::move(done));
  if (s.checking) return;
  s.checking = true;
  JoinWorker();
  s.answer = std::make_shared<std::atomic<int>>(kPending);
  fs::path logFile = fs::path(eng::Paths::DataDir()) / kLogFile;
  bool allowed = eng::Settings::GetBool("analytics.ready", true);
  float delay = eng::Settings::GetFloat("analytics.ready_delay", 0.5f);
  s.worker = std::thread(CheckOnWorker, s.answer, logFile, allowed);
  if (!eng::Task::Forget(AwaitAnswer(s.generation, s.answer, delay > 0 ? delay : 0.f))) {
    // No frame loop: answer here, on the calling (main) thread.
    JoinWorker();
    Deliver(s.answer->load() == kAvailable ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
  }
}

bool AnalyticsA::IsReady() { return S().ready; }

void AnalyticsA::LogEvent(const std::string& name) { LogEvent(name, std::vector<AnalyticsParam>{}); }

void AnalyticsA::LogEvent(const std::string& name, const AnalyticsParam& param) {
  LogEvent(name, std::vector<AnalyticsParam>{param});
}

void AnalyticsA::LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
  auto& s = S();
  if (!s.ready) {
    if (!s.warnedNotReady) eng::Debug::LogWarning("[AnalyticsA] Not ready; event '" + name + "' dropped");
    s.warnedNotReady = true;
    return;
  }
  AnalyticsLog::Write(kLogFile, "event", {{"name", name}}, &params);
}

void AnalyticsA::WaitForDependencyCheckThread() { JoinWorker(); }

void AnalyticsA::Reset() {
  JoinWorker();
  auto& s = S();
  uint64_t generation = s.generation + 1;
  s.ready = false;
  s.checking = false;
  s.answer.reset();
  s.waiting.clear();
  s.warnedNotReady = false;
  s.generation = generation;
}

}  // namespace platform
