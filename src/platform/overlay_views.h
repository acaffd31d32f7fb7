#pragma once
// The stand-ins' own screens, drawn with the engine's widgets on full-screen canvases above
// every game canvas: the placeholder video, the leaderboard screen and the rating dialog.
// A windowed run installs them; headless runs leave them out and the settings decide.
#include <memory>

#include "platform/ad_playback.h"
#include "platform/game_services.h"
#include "platform/rating_prompt.h"

namespace platform {

// Sets the view factories of RewardedAds, GameServices and RatingPrompt.
void InstallOverlayViews();

std::unique_ptr<IAdView> MakeAdView();
std::unique_ptr<ILeaderboardView> MakeLeaderboardView();
std::unique_ptr<IRatingView> MakeRatingView();

}  // namespace platform
