#pragma once
// Rewarded video ads. On desktop a full-screen placeholder plays a countdown; the settings
// decide whether a video is available and whether showing it fails:
//   ads.available (true)       a video is ready once the client is initialised
//   ads.fail (false)           showing fails to display (failure event, not watched)
//   ads.headless_watch (true)  with no view installed: watched to the end, or closed halfway
//   ads.duration (5)           seconds of the placeholder video
//   ads.revenue (0)            revenue reported for each impression
//   ads.network ("local")      the ad network name
// Every show ends in exactly one completion, delivered on the frame loop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ad_playback.h"
#include "platform/event.h"

namespace platform {

struct AdInfo {
  std::string placement;
  std::string network;
  double revenue = 0;
};

enum class AdOutcome { Watched, ClosedEarly, Unavailable, Failed, Busy };
const char* AdOutcomeName(AdOutcome o);

// One show request as the client saw it.
struct AdShowRecord {
  std::string placement;
  AdOutcome outcome = AdOutcome::Failed;
  bool clicked = false;
};

class RewardedAds {
 public:
  using Completion = std::function<void(bool watchedToTheEnd)>;
  using ViewFactory = std::function<std::unique_ptr<IAdView>()>;

  // Raises OnInitialized on the next frame. A second call does nothing.
  static void Initialize();
  static bool IsInitialized();
  static bool IsRewardedVideoAvailable();
  // Shows a video for `placement`. `done` is called once, on the frame loop: true only when
  // the video ran to its end and was then closed. Returns false (and still calls `done` with
  // false) when nothing could be shown.
  static bool ShowRewardedVideo(const std::string& placement, Completion done);
  static bool IsShowing();
  static std::string NetworkName();

  static Event<>& OnInitialized();
  static Event<const AdInfo&>& OnClicked();
  static Event<const AdInfo&>& OnRevenuePaid();
  static Event<const AdInfo&, const std::string&>& OnFailedToDisplay();

  // The UI layer installs the placeholder's view; without one (headless) the setting
  // ads.headless_watch decides how the video ends.
  static void SetViewFactory(ViewFactory factory);

  static const std::vector<AdShowRecord>& History();
  // Back to a fresh, uninitialised client (tests).
  static void Reset();
};

}  // namespace platform
