/*
 * Turns typed game events into log lines and serves remote values to the game. Initialize opens
 * the gate that each event method tests through Accepting, then loads the shipped values and
 * publishes them from a frame-loop callback. Until that callback has run,
 * GetRemoteConfigsValueAsString answers with the caller's default. Events do not wait for the
 * remote values: they are accepted as soon as Initialize has been called, even if loading fails.
 * Everything lives in one static State, which Reset replaces.
 */
#include "platform/analytics_b.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "platform/frame_loop.h"
#include "platform/rewarded_ads.h"

namespace platform {
namespace {

struct State {
  bool initialized = false;
  bool remoteReady = false;
  std::map<std::string, std::string> remote;
  uint64_t generation = 0;
  // Id of the handler on the ads client's revenue event; 0 means not subscribed.
  int impressionHandler = 0;
  bool warnedUninitialised = false;
  Event<> onRemoteUpdated;
};

State& S() {
  static State s;
  return s;
}

// These texts go into the log lines, so changing one changes the recorded format. The return after
// the switch covers a value outside the enumerators.
const char* Name(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "start";
}
const char* Name(ResourceFlowType f) { return f == ResourceFlowType::Source ? "source" : "sink"; }
const char* Name(AdAction a) {
  switch (a) {
    case AdAction::Clicked: return "clicked";
    case AdAction::Show: return "show";
    case AdAction::FailedShow: return "failed_show";
    case AdAction::RewardReceived: return "reward_received";
  }
  return "show";
}
const char* Name(AdType t) { return t == AdType::Video ? "video" : "rewarded_video"; }

// Warns for the first dropped event only, naming its kind; later drops are silent until Reset
// clears the flag.
bool Accepting(const char* what) {
  auto& s = S();
  if (s.initialized) return true;
  if (!s.warnedUninitialised)
    eng::Debug::LogWarning(std::string("[AnalyticsB] Not initialised; ") + what + " event dropped");
  s.warnedUninitialised = true;
  return false;
}

// Reads the shipped values; false (not ready) when the file is missing or malformed.
bool LoadRemoteConfig(std::map<std::string, std::string>& out) {
  if (!eng::Resources::Exists(AnalyticsB::kRemoteConfigResource)) {
    eng::Debug::LogWarning("[AnalyticsB] No remote configuration file; remote values are not ready");
    return false;
  }
  auto text = eng::Resources::LoadText(AnalyticsB::kRemoteConfigResource);
  if (!text) return false;  // the loader has said why
  // With exceptions turned off, bad text gives a discarded value, which the next test catches.
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    eng::Debug::LogWarning("[AnalyticsB] Remote configuration file is malformed; remote values are not ready");
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // Values are kept as text whatever their JSON type: "abc" is stored without its quotes, 3
    // becomes "3" and true becomes "true". A null, array or object is left out, so its key later
    // reads as the caller's default.
    if (it->is_string())
      out[it.key()] = it->get<std::string>();
    else if (it->is_number() || it->is_boolean())
      out[it.key()] = it->dump();
    else
      eng::Debug::LogWarning("[AnalyticsB] Remote value '" + it.key() + "' is not a plain value; ignored");
  }
  return true;
}

}  // namespace

void AnalyticsB::Initialize() {
  auto& s = S();
  if (s.initialized) return;
  // Set before loading, so a missing or malformed file is not tried again by a second call; only
  // Reset allows another attempt.
  s.initialized = true;
  std::map<std::string, std::string> values;
  if (!LoadRemoteConfig(values)) return;
  uint64_t generation = s.generation;
  // While a frame loop runs, posting lets code that subscribes to the update event right after
  // Initialize still hear it.
  FrameLoop::Post([generation, values = std::move(values)] {
    // A Reset between the post and this frame has changed the generation; without this test the
    // old values would fill the new state.
    if (generation != S().generation) return;
    S().remote = values;
    S().remoteReady = true;
    // Raised last, so a handler that reads a remote value already gets the new one.
    S().onRemoteUpdated.Raise();
  });
}

bool AnalyticsB::IsInitialized() { return S().initialized; }

void AnalyticsB::AddProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                     const std::string& p3) {
  if (!Accepting("progression")) return;
  AnalyticsLog::Write(kLogFile, "progression",
                      {{"status", Name(status)}, {"progression01", p1}, {"progression02", p2}, {"progression03", p3}});
}

void AnalyticsB::AddProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                     const std::string& p3, int score) {
  if (!Accepting("progression")) return;
  AnalyticsLog::Write(kLogFile, "progression",
                      {{"status", Name(status)},
                       {"progression01", p1},
                       {"progression02", p2},
                       {"progression03", p3},
                       {"score", score}});
}

void AnalyticsB::AddResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId) {
  if (!Accepting("resource")) return;
  // The float amount is widened to double on its way into the line, so 0.1f is logged as
  // 0.10000000149011612.
  AnalyticsLog::Write(kLogFile, "resource",
                      {{"flow", Name(flow)},
                       {"currency", currency},
                       {"amount", amount},
                       {"item_type", itemType},
                       {"item_id", itemId}});
}

void AnalyticsB::AddDesignEvent(const std::string& eventId) {
  if (!Accepting("design")) return;
  AnalyticsLog::Write(kLogFile, "design", {{"event_id", eventId}});
}

void AnalyticsB::AddDesignEvent(const std::string& eventId, double value) {
  if (!Accepting("design")) return;
  AnalyticsLog::Write(kLogFile, "design", {{"event_id", eventId}, {"value", value}});
}

void AnalyticsB::AddAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                            const std::string& adPlacement) {
  if (!Accepting("ad")) return;
  AnalyticsLog::Write(kLogFile, "ad",
                      {{"action", Name(action)}, {"ad_type", Name(type)}, {"ad_sdk", adSdkName}, {"placement", adPlacement}});
}

void AnalyticsB::SubscribeToAdImpressions() {
  auto& s = S();
  // A second handler would log each payment twice.
  if (s.impressionHandler) return;
  s.impressionHandler = RewardedAds::OnRevenuePaid().Add([](const AdInfo& info) {
    // Tested when revenue arrives, not when subscribing, so the subscription may be made before
    // Initialize.
    if (!Accepting("impression")) return;
    AnalyticsLog::Write(kLogFile, "impression",
                        {{"ad_sdk", info.network}, {"placement", info.placement}, {"revenue", info.revenue}});
  });
}

bool AnalyticsB::IsRemoteConfigsReady() { return S().remoteReady; }

std::string AnalyticsB::GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) {
  auto& s = S();
  // Comes before the settings lookup, so an override too stays hidden until the remote values are
  // ready.
  if (!s.remoteReady) return defaultValue;
  // A setting "remote.<key>" stands in for a value changed on the server.
  if (eng::Settings::Has("remote." + key)) return eng::Settings::GetString("remote." + key, defaultValue);
  auto it = s.remote.find(key);
  return it == s.remote.end() ? defaultValue : it->second;
}

Event<>& AnalyticsB::OnRemoteConfigsUpdated() { return S().onRemoteUpdated; }

void AnalyticsB::Reset() {
  auto& s = S();
  // Must happen before the state is replaced, because the id needed to remove the handler is
  // stored there.
  if (s.impressionHandler) RewardedAds::OnRevenuePaid().Remove(s.impressionHandler);
  uint64_t generation = s.generation + 1;
  // This also drops the handlers of the update event, so listeners have to subscribe again. The
  // generation is carried over by hand, as a fresh State would start again at 0 and could match an
  // old post.
  s = State{};
  s.generation = generation;
}

}  // namespace platform
