#pragma once
// Local notifications. The desktop shows nothing; what is scheduled is kept as a record,
// "notifications.json" in the data folder, which tests read.
//   notifications.permission (true)   whether the system grants the permission
#include <string>
#include <vector>

namespace platform {

struct ScheduledNotification {
  int id = 0;
  std::string title;
  std::string text;
  long long delaySeconds = 0;     // from scheduling to the first delivery
  long long repeatSeconds = 0;    // 0: delivered once
  long long fireAtUtcMillis = 0;  // first delivery, device clock
  std::string customData;
};

class Notifications {
 public:
  static constexpr const char* kRecordFile = "notifications.json";

  static void Initialize();
  static bool IsInitialized();
  static bool IsPermissionGranted();
  static void RequestPermission();
  static int PermissionRequests();

  // Return the new notification's id, or 0 when nothing was scheduled (not initialised,
  // no permission, a delay or interval below one second).
  static int Schedule(const std::string& title, const std::string& text, long long delaySeconds,
                      const std::string& customData);
  static int ScheduleRepeating(const std::string& title, const std::string& text, long long firstDelaySeconds,
                               long long repeatSeconds, const std::string& customData);
  static void CancelAll();
  static int CancelAllCalls();

  static const std::vector<ScheduledNotification>& Scheduled();
  static void Reset();
};

}  // namespace platform
