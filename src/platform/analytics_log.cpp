/*
 * Builds one JSON object per analytics call and hands it to DataFolder as a single line. Consent
 * is read from the preferences on each write, so a change applies from the next event. Keys keep
 * the order in which they are set, and a field that repeats a name overwrites the earlier value.
 */
#include "platform/analytics_log.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/prefs.h"
#include "engine/time.h"
#include "platform/data_folder.h"

namespace platform {

bool AnalyticsLog::ConsentDeclined() { return eng::PlayerPrefs::GetInt("consentAllowed", 1) == 0; }

std::string AnalyticsLog::IsoUtc(long long unixMillis) {
  using namespace std::chrono;
  // Rounds down for times before 1970 too, so msOfDay stays within 0 to 86399999. For -1 the day
  // is -1 and msOfDay is 86399999, giving 1969-12-31T23:59:59.999Z.
  long long days = unixMillis >= 0 ? unixMillis / 86400000 : -((-unixMillis + 86399999) / 86400000);
  long long msOfDay = unixMillis - days * 86400000;
  year_month_day ymd{sys_days{std::chrono::days{days}}};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), msOfDay / 3600000,
                msOfDay / 60000 % 60, msOfDay / 1000 % 60, msOfDay % 1000);
  return buf;
}

bool AnalyticsLog::Write(const std::string& fileName, const std::string& type,
                         const std::vector<AnalyticsParam>& fields,
                         const std::vector<AnalyticsParam>* params) {
  if (ConsentDeclined()) return false;
  nlohmann::ordered_json line;
  line["utc"] = IsoUtc(eng::Clock::NowUtcMillis());
  line["frame"] = eng::Time::frameCount();
  line["type"] = type;
  for (const auto& f : fields)
    std::visit([&](const auto& v) { line[f.name] = v; }, f.value);
  if (params) {
    auto& p = line["params"];
    // Makes an empty list print as {} rather than null.
    p = nlohmann::ordered_json::object();
    for (const auto& f : *params)
      std::visit([&](const auto& v) { p[f.name] = v; }, f.value);
  }
  // Invalid UTF-8 in a caller's text must not throw out of the service.
  return DataFolder::AppendLine(fileName, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace platform
