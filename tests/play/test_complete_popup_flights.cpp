// The level-complete popup with the overlay's real flights: a month trophy flies from the
// screen's centre onto the popup's trophy place, where the popup then shows it, and the paid
// coins count up on the bar from the old balance.
#include <cmath>

#include "engine/display.h"
#include "play/complete_popup_fixture.h"
#include "play/game_complete_rules.h"
#include "rewards/flights/collect_flights.h"
#include "rewards/flights/get_trophy_game.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"

namespace {

class CompletePopupFlights : public LevelCompletePopupTest {
 protected:
  void SetUp() override {
    LevelCompletePopupTest::SetUp();
    RewardsServices::Slot::Uninstall(&flights);
    overlay = pm->GetCommonUI<CommonUI>();
    ASSERT_NE(overlay, nullptr);
    CollectFlights::Attach(overlay);
    ASSERT_NE(RewardsServices::Slot::Installed(), nullptr);
  }
  CommonUI* overlay = nullptr;
};

TEST_F(CompletePopupFlights, AMonthTrophyLandsWhereThePopupShowsIt) {
  for (int d = 1; d <= 3; ++d) eng::PlayerPrefs::SetInt(MonthTrophies::DayKey(2026, 2, d), 2);
  gm->date_DailyChallenge = eng::DateTime(2026, 2, 3);
  float landedAt = -1;
  eng::Vector2 where;
  const float t0 = eng::Time::time();
  overlay->_GetTrophy_Game->_itemTrophy_Bronze->SpriteLanded.Subscribe([&](eng::Vector2 p) {
    landedAt = eng::Time::time() - t0;
    where = p;
  });
  PopupGameComplete* popup = Open(ContinueRules::kDailyChallenge);
  // the popup shows its trophy 0.85 s after the flight starts; the sprite lands 0.65 to 0.95 s in
  while ((!popup->ImageTrophy_Bronze->activeSelf() || landedAt < 0) && eng::Time::time() - t0 < 2.f)
    engine->StepFrames(1);
  ASSERT_TRUE(popup->ImageTrophy_Bronze->activeSelf());
  ASSERT_GT(landedAt, 0.f) << "the trophy flew";
  EXPECT_LE(landedAt, 0.95f + 1.f / 30);
  const eng::Vector3 image = popup->ImageTrophy_Bronze->transform()->position();
  EXPECT_LT(std::hypot(where.x - image.x, where.y - image.y), 1.f);
}

TEST_F(CompletePopupFlights, PaidCoinsCountUpOnTheBarFromTheOldBalance) {
  UserProgress::Current().SetCoins(500);
  overlay->_CoinGem->Show();
  PopupGameComplete* popup = Open(ContinueRules::kJourney);
  engine->StepSeconds(1.f);
  const int paid = popup->amountCoins;
  ASSERT_GT(paid, 0);
  popup->Click_Get_Coins();
  EXPECT_EQ(UserProgress::Current().Coins(), 500 + paid);
  CoinGem* bar = overlay->_CoinGem.get();
  int shown = 500;
  for (int f = 0; f < 150; ++f) {
    engine->StepFrames(1);
    EXPECT_GE(bar->ShownCoin(), shown);
    EXPECT_LE(bar->ShownCoin(), 500 + paid);
    shown = bar->ShownCoin();
    if (f == 30) {
      EXPECT_EQ(shown, 500) << "the coins are still on their way";
    }
  }
  EXPECT_EQ(bar->ShownCoin(), 500 + paid);
}

}  // namespace
