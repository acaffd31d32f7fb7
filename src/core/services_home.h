#pragma once
// What the shared screens, popups and boards ask of the home screen and its panels. The home
// controller implements these and installs itself; while no home screen is loaded every call
// does nothing.
#include <string>

#include "core/service_slot.h"

class HomeServices {
 public:
  virtual ~HomeServices() = default;

  // Starts the tutorial game from the home screen (the argument is not used).
  virtual void ClickTutorial(int tutorialType) { (void)tutorialType; }
  // Developer panel: marks the first selected calendar day as won and refreshes the calendar.
  virtual void DailyChallenge_Data_Win_a_day() {}
  // Developer panel: refreshes the daily-challenge play button for the selected days.
  virtual void ShowAllSelectedDates_SelectionChanged() {}
  // The bottom-menu pager ("SafeArea/Scroll-Snap"); panel 0 is the store.
  virtual void GoToPanel(int index) { (void)index; }
  // The challenge panel's prize table.
  virtual void ShowPopupPrizeTable_Challenge() {}
  virtual void HidePopupPrizeTable_Challenge() {}
  // The replay buttons of the start and challenge panels: replay the saved game.
  virtual void RePlay_PanelStart() {}
  virtual void RePlay_PanelChallenge() {}
  virtual void Play_Challenge_Journey(int level) { (void)level; }
  virtual void ClickPlay_Journey() {}
  virtual void Check_Slider_Progress_Chest_Journey() {}
  virtual void CheckNumberOfThropy() {}
  virtual void Check_ThemeSkin() {}
  virtual void SetGameSettings() {}
  // The home's daily-challenge timer date as "yyyyMM"; empty while no home screen sets one.
  virtual std::string DailyChallengeTimerMonth() const { return {}; }

  // The loaded home screen's services, or ones that do nothing.
  static HomeServices& Current();
  using Slot = ServiceSlot<HomeServices>;
};
