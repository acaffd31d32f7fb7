#pragma once
// The two analytics stand-ins write what they are sent as JSON lines, one file each, in the
// data folder. Nothing is written while the player has declined consent ("consentAllowed" 0):
// the game still calls the services, which drop the calls.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using AnalyticsValue = std::variant<long long, double, std::string>;

struct AnalyticsParam {
  std::string name;
  AnalyticsValue value;
  AnalyticsParam(std::string n, int v) : name(std::move(n)), value(static_cast<long long>(v)) {}
  AnalyticsParam(std::string n, long long v) : name(std::move(n)), value(v) {}
  AnalyticsParam(std::string n, double v) : name(std::move(n)), value(v) {}
  AnalyticsParam(std::string n, float v) : name(std::move(n)), value(static_cast<double>(v)) {}
  AnalyticsParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v ? v : "")) {}
};

class AnalyticsLog {
 public:
  // The player declined consent: every service call is dropped.
  static bool ConsentDeclined();
  // Appends {"utc": ..., "frame": ..., "type": type, <fields>, "params": {<params>}} to
  // `fileName` ("params" only when given). False when dropped (consent) or not written (disk).
  static bool Write(const std::string& fileName, const std::string& type,
                    const std::vector<AnalyticsParam>& fields,
                    const std::vector<AnalyticsParam>* params = nullptr);
  // "2026-03-16T10:00:00.000Z" for a Unix time in milliseconds.
  static std::string IsoUtc(long long unixMillis);
};

}  // namespace platform
