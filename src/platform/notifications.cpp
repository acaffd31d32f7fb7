/*
 * Keeps the scheduled notifications in one process-wide state and mirrors that state to a JSON
 * record. Initialize first merges what the record still holds into the list; after that both
 * schedule calls go through Add, which checks the request, appends it and rewrites the record.
 * Permission requests and cancellations are counted and rewrite the record too. Initialize has to
 * come before any scheduling, because Add refuses until it has run.
 */
#include "platform/notifications.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "platform/data_folder.h"

namespace platform {
namespace {

struct State {
  bool initialized = false;
  int permissionRequests = 0;
  int cancelAllCalls = 0;
  // Ids start at 1 because 0 is what Add returns when nothing was scheduled.
  int nextId = 1;
  std::vector<ScheduledNotification> scheduled;
};

State& S() {
  static State s;
  return s;
}

// Writes the whole state each time, so a caller has to change the state first and call this last.
// A failed write is only logged, and the list in memory keeps the change.
void WriteRecord() {
  auto& s = S();
  nlohmann::ordered_json doc;
  doc["initialized"] = s.initialized;
  doc["permission_granted"] = Notifications::IsPermissionGranted();
  doc["permission_requests"] = s.permissionRequests;
  doc["cancel_all_calls"] = s.cancelAllCalls;
  auto arr = nlohmann::ordered_json::array();
  for (const auto& n : s.scheduled)
    arr.push_back({{"id", n.id},
                   {"title", n.title},
                   {"text", n.text},
                   {"delay_seconds", n.delaySeconds},
                   {"repeat_seconds", n.repeatSeconds},
                   {"fire_at_utc_ms", n.fireAtUtcMillis},
                   {"custom_data", n.customData}});
  doc["scheduled"] = std::move(arr);
  // The replace handler swaps invalid UTF-8 in a title or text for U+FFFD; the default strict
  // handler would throw out of dump.
  if (!DataFolder::WriteAtomic(Notifications::kRecordFile,
                               doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)))
    eng::Debug::LogWarning("[Notifications] The record could not be written");
}

int Add(const std::string& title, const std::string& text, long long delay, long long repeat,
        const std::string& customData) {
  auto& s = S();
  if (!s.initialized) {
    eng::Debug::LogWarning("[Notifications] Schedule asked before Initialize; nothing scheduled");
    return 0;
  }
  if (!Notifications::IsPermissionGranted()) {
    eng::Debug::LogWarning("[Notifications] No permission; nothing scheduled");
    return 0;
  }
  if (delay < 1 || repeat < 0) {
    eng::Debug::LogWarning("[Notifications] A delay of " + std::to_string(delay) + " s cannot be scheduled");
    return 0;
  }
  ScheduledNotification n;
  n.id = s.nextId++;
  n.title = title;
  n.text = text;
  n.delaySeconds = delay;
  n.repeatSeconds = repeat;
  // Seconds become milliseconds: a delay of 90 adds 90000 to the current time.
  n.fireAtUtcMillis = eng::Clock::NowUtcMillis() + delay * 1000;
  n.customData = customData;
  s.scheduled.push_back(std::move(n));
  WriteRecord();
  return s.scheduled.back().id;
}

// What an earlier run left scheduled is still with the system; one-shot reminders whose
// time has passed were delivered and are gone.
void LoadRecord() {
  auto& s = S();
  auto text = DataFolder::Read(Notifications::kRecordFile);
  if (!text) return;
  // With exceptions turned off, a syntax error gives a discarded value, which the next check
  // catches.
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    eng::Debug::LogWarning("[Notifications] The record is unreadable; it was moved aside");
    DataFolder::MoveAside(Notifications::kRecordFile);
    return;
  }
  auto list = doc.find("scheduled");
  if (list == doc.end() || !list->is_array()) return;
  long long now = eng::Clock::NowUtcMillis();
  for (const auto& e : *list) {
    if (!e.is_object()) continue;
    ScheduledNotification n;
    // value() returns the default for a missing key but throws when the key holds another type.
    // The try covers a single entry, so the others still load.
    try {
      n.id = e.value("id", 0);
      n.title = e.value("title", "");
      n.text = e.value("text", "");
      n.delaySeconds = e.value("delay_seconds", 0LL);
      n.repeatSeconds = e.value("repeat_seconds", 0LL);
      n.fireAtUtcMillis = e.value("fire_at_utc_ms", 0LL);
      n.customData = e.value("custom_data", "");
    } catch (const nlohmann::json::exception&) {
      continue;  // a wrongly typed entry is dropped
    }
    // A one-shot stays only while its time is ahead, and a repeating one stays however old its
    // first delivery is. With now at 5000, a one-shot due at 5000 is dropped and one due at 5001
    // is kept.
    if (n.id <= 0 || (n.repeatSeconds == 0 && n.fireAtUtcMillis <= now)) continue;
    // Moves the counter past each id that is kept: after loading 3 and 7 the next new id is 8.
    s.nextId = std::max(s.nextId, n.id + 1);
    s.scheduled.push_back(std::move(n));
  }
}

}  // namespace

void Notifications::Initialize() {
  if (S().initialized) return;
  S().initialized = true;
  // The load must come before the write, which would otherwise replace the earlier run's list with
  // an empty one. The write then also removes the entries that LoadRecord dropped.
  LoadRecord();
  WriteRecord();
}

bool Notifications::IsInitialized() { return S().initialized; }

bool Notifications::IsPermissionGranted() { return eng::Settings::GetBool("notifications.permission", true); }

void Notifications::RequestPermission() {
  ++S().permissionRequests;
  WriteRecord();
}

int Notifications::PermissionRequests() { return S().permissionRequests; }

int Notifications::Schedule(const std::string& title, const std::string& text, long long delaySeconds,
                            const std::string& customData) {
  return Add(title, text, delaySeconds, 0, customData);
}

int Notifications::ScheduleRepeating(const std::string& title, const std::string& text, long long firstDelaySeconds,
                                     long long repeatSeconds, const std::string& customData) {
  // Add takes a repeat of 0 to mean a one-shot, so an interval of 0 has to be refused here.
  if (repeatSeconds < 1) {
    eng::Debug::LogWarning("[Notifications] A repeat interval of " + std::to_string(repeatSeconds) +
                           " s cannot be scheduled");
    return 0;
  }
  return Add(title, text, firstDelaySeconds, repeatSeconds, customData);
}

void Notifications::CancelAll() {
  ++S().cancelAllCalls;
  S().scheduled.clear();
  WriteRecord();
}

int Notifications::CancelAllCalls() { return S().cancelAllCalls; }

const std::vector<ScheduledNotification>& Notifications::Scheduled() { return S().scheduled; }

// Clears memory only. The record file stays, and the next Initialize loads from it again.
void Notifications::Reset() { S() = State{}; }

}  // namespace platform
