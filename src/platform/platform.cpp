/*
 * Returns the platform services to their starting state by calling their own resets in a fixed
 * order. The resets of RewardedAds and RatingPrompt also drop the view factories, so a run that
 * wants the overlay screens afterwards has to install them again.
 */
#include "platform/platform.h"

#include "platform/analytics_a.h"
#include "platform/analytics_b.h"
#include "platform/data_table.h"
#include "platform/frame_loop.h"
#include "platform/game_services.h"
#include "platform/haptics.h"
#include "platform/link_opener.h"
#include "platform/localization.h"
#include "platform/notifications.h"
#include "platform/rating_prompt.h"
#include "platform/rewarded_ads.h"

namespace platform {

void ResetAll() {
  FrameLoop::CancelAll();
  AnalyticsB::Reset();  // before the ads client: it holds a handler there
  AnalyticsA::Reset();
  RewardedAds::Reset();
  GameServices::Reset();
  Localization::Reset();
  Notifications::Reset();
  RatingPrompt::Reset();
  Haptics::Reset();
  LinkOpener::Reset();
  DataTable::ClearCache();
}

}  // namespace platform
