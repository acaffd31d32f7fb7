#pragma once
// The second analytics service: progression, resource, design and ad events, the impression
// revenue of the ads client, and the remote configuration. Lines go to "analytics_b.jsonl" in
// the data folder. It queues nothing: a call before Initialize is dropped with a warning.
// Remote values come from data/Config/RemoteConfig.json; a setting "remote.<key>" overrides
// one value. The update event is raised on the frame loop after Initialize.
#include <map>
#include <string>

#include "platform/analytics_log.h"
#include "platform/event.h"

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlowType { Source, Sink };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived };
enum class AdType { Video, RewardedVideo };

class AnalyticsB {
 public:
  static constexpr const char* kLogFile = "analytics_b.jsonl";
  static constexpr const char* kRemoteConfigResource = "Config/RemoteConfig";

  static void Initialize();
  static bool IsInitialized();

  static void AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                  const std::string& progression2, const std::string& progression3);
  static void AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                  const std::string& progression2, const std::string& progression3, int score);
  static void AddResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                               const std::string& itemType, const std::string& itemId);
  static void AddDesignEvent(const std::string& eventId);
  static void AddDesignEvent(const std::string& eventId, double value);
  static void AddAdEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement);

  // Records the rewarded-ads client's impression revenue by itself from now on.
  static void SubscribeToAdImpressions();

  static bool IsRemoteConfigsReady();
  static std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue = "");
  static Event<>& OnRemoteConfigsUpdated();

  static void Reset();
};

}  // namespace platform
