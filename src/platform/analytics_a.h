#pragma once
// The first analytics service: named events with parameters. It must pass a dependency check
// before it takes events; the check answers later, on the frame loop, after a delay of the
// loop's real time (stepped with the frames in a headless run, so every run hears it on the same frame). Until then (and after a negative answer) events are
// dropped, as the game expects. Lines go to "analytics_a.jsonl" in the data folder.
//   analytics.ready (true)        the check's answer
//   analytics.ready_delay (0.5)   seconds of real time before the answer reaches the game
#include <functional>
#include <string>
#include <vector>

#include "platform/analytics_log.h"

namespace platform {

enum class DependencyStatus { Available, UnavailableOther };

class AnalyticsA {
 public:
  // The service's predefined event and parameter names.
  static constexpr const char* EventAppOpen = "app_open";
  static constexpr const char* EventLogin = "login";
  static constexpr const char* EventTutorialBegin = "tutorial_begin";
  static constexpr const char* EventTutorialComplete = "tutorial_complete";
  static constexpr const char* EventEarnVirtualCurrency = "earn_virtual_currency";
  static constexpr const char* EventSpendVirtualCurrency = "spend_virtual_currency";
  static constexpr const char* EventViewItemList = "view_item_list";
  static constexpr const char* EventLevelUp = "level_up";
  static constexpr const char* ParameterValue = "value";
  static constexpr const char* ParameterVirtualCurrencyName = "virtual_currency_name";
  static constexpr const char* ParameterItemName = "item_name";
  static constexpr const char* ParameterCharacter = "character";
  static constexpr const char* ParameterLevel = "level";

  static constexpr const char* kLogFile = "analytics_a.jsonl";

  // Starts the dependency check; `done` gets the answer on the frame loop. A call while a
  // check runs joins it; a call after a positive answer is answered at once (next frame).
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  static bool IsReady();

  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params);
  static void LogEvent(const std::string& name, const AnalyticsParam& param);

  static void Reset();
};

}  // namespace platform
