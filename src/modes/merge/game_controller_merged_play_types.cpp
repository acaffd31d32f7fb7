// What each play type sets up on the merge board, the Classic stages, the goal panels and the
// progression events.
#include <algorithm>

#include "board/theme_controller.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "modes/merge/game_controller_merged.h"
#include "board/panel_setters.h"
#include "board/board_screens.h"
#include "platform/localization.h"

namespace {
using Panel = BoardScreens::Panel;
using Caption = BoardScreens::Caption;

using board_panels::App;
using board_panels::At;
using board_panels::Count;
using board_panels::SetActive;
using board_panels::SetText;
}  // namespace

// Only the day number of the date goes into the choice, so the month and year play no part in the
// star number, the star goal or the latch picked here. The full date still goes to the caption.
void GameController_Merged::SpawnStartingBricks_DailyChallenge_Fixed() {
  const eng::DateTime date = DailyChallengeDate();
  const DailyChallengeDay day = PlayTypeSetup::DailyChallengeDayKind(date.Day());
  numberForStars = day.numberForStars;
  goalStars_Daily = day.goalStars_Daily;
  ShowStarNumberBadge();
  SetUpDailyLatch(day.title, day.iconIndex, day.goal_Latch);
  ShowDailyChallengeCaption(date);
  Update_Goal_DailyChallenge();
}

void GameController_Merged::SpawnStartingBricks_Journey() {
  GameManager* app = App();
  // The goal kind is stored only when the game manager exists. Without one the setup goes on, and
  // the star goal below is worked out with a mode size of 0.
  if (app) app->goal_Journery = PlayTypeSetup::kJourneyGoalKind;
  const int level = JourneyLevelInMap("GameController_Merged");

  BoardScreens& screens = BoardScreens::Current();
  const std::string caption = platform::Localization::GetText("Panel_CHALLENGE_ID") + " Lv." + std::to_string(level);
  screens.SetCaptionText(Caption::textCurrentLevel_Journey, caption);

  count_Star = 0;
  numberForStars = PlayTypeSetup::kJourneyNumberForStars;
  goal_Star = 0;
  UserProgress::Current().SetStars_Journey(0);
  // The goal depends on the level and the mode size. It replaces the 0 set above, which stands
  // while the stored star count is reset.
  goal_Star = PlayTypeSetup::JourneyGoalStars(level, app ? app->game_mode_size : 0);
  ShowStarNumberBadge();

  // The numbers go into the rules' board first and the view is spawned from it after, so swapping
  // the two calls would draw the board before its starting bricks are in.
  PlayTypeSetup::SpawnStartingBricks_Journey(board_.field, level, numberForStars, Random());
  SpawnBoardView(true);

  screens.SetCaptionText(Caption::textCurrentLevel_Journey, caption);
  Update_Goal_Journey();
}

// The goal is a constant here, with no level or date behind it.
void GameController_Merged::SpawnStartingBricks_Tutorial() {
  count_Star = 0;
  goal_Star = PlayTypeSetup::kTutorialGoalStars;
  Update_Goal_Tutorial();
  // the intro tells the rules and its tap starts the board, in place of tap to play
  isPopup = true;
  BoardScreens& screens = BoardScreens::Current();
  screens.Close_ScreenTapToPlay();
  screens.SetPanelActive(Panel::ScreenBlocker_Tutorial, true);

  BeginTutorialGame();
}

