#pragma once
// What a board reports to analytics. The app state sends it on to the analytics services by
// setting the sink at start-up; without a sink a report is only logged.
#include <functional>
#include <string>

class BoardAnalytics {
 public:
  using BoostersSpentSink =
      std::function<void(const std::string& currency, float amount, const std::string& itemType,
                         const std::string& itemId)>;
  static void SetBoostersSpentSink(BoostersSpentSink sink);
  static void Event_GameAnalytics_Boosters_Spent(const std::string& currency, float amount,
                                                 const std::string& itemType, const std::string& itemId);
};
