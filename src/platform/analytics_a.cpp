/*
 * Holds analytics events back until a delayed check has passed. CheckAndFixDependenciesAsync
 * queues its callback and schedules one Answer on the frame loop; Answer runs Check, and Deliver
 * stores the result before calling everyone who waited. LogEvent reads that stored result on each
 * call and either writes through AnalyticsLog or drops the event.
 */
#include "platform/analytics_a.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/log.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "platform/frame_loop.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

struct State {
  bool ready = false;
  bool checking = false;
  uint64_t generation = 0;
  std::vector<std::function<void(DependencyStatus)>> waiting;
  bool warnedNotReady = false;
};

State& S() {
  static State s;
  return s;
}

// The check itself: can the service write its log? Done on the game's thread when the answer is
// due, so the answer lands on the same frame however fast the machine is.
bool Check() {
  if (!eng::Settings::GetBool("analytics.ready", true)) return false;
  const fs::path logFile = fs::path(eng::Paths::DataDir()) / AnalyticsA::kLogFile;
  std::error_code ec;
  fs::create_directories(logFile.parent_path(), ec);
  // Append mode tests for write access without touching existing lines; it creates the file when
  // there is none.
  std::ofstream f(logFile, std::ios::app);
  return static_cast<bool>(f);
}

void Deliver(DependencyStatus status) {
  auto& s = S();
  s.checking = false;
  s.ready = status == DependencyStatus::Available;
  eng::Debug::Log(s.ready ? "[AnalyticsA] Dependencies available"
                          : "[AnalyticsA] Dependencies unavailable; events will be dropped");
  // Taken out before the loop because a callback may ask for the check again. After a negative
  // answer that starts a new check, and its entry must land in the fresh list, not in the one
  // being walked.
  auto waiting = std::move(s.waiting);
  s.waiting.clear();
  for (auto& fn : waiting)
    if (fn) fn(status);
}

void Answer(uint64_t generation) {
  if (generation != S().generation) return;
  Deliver(Check() ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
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
  // Set before the post: with no frame loop running, the post calls Answer at once, and Deliver's
  // false must be the last value written.
  s.checking = true;
  const float delay = eng::Settings::GetFloat("analytics.ready_delay", 0.5f);
  // The frame loop's real time, which a headless run steps with its frames.
  const uint64_t generation = s.generation;
  FrameLoop::PostAfterRealtime(delay > 0 ? delay : 0.f, [generation] { Answer(generation); });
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

void AnalyticsA::Reset() {
  auto& s = S();
  // An answer scheduled before the reset carries the old number, so Answer drops it instead of
  // making the service ready again.
  uint64_t generation = s.generation + 1;
  s.ready = false;
  s.checking = false;
  s.waiting.clear();
  s.warnedNotReady = false;
  s.generation = generation;
}

}  // namespace platform
