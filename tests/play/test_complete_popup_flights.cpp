// The level-complete popup with the overlay's real flights: a month trophy flies from the
// screen's centre onto the popup's trophy place, where the popup then shows it, and the paid
// coins count up on the bar from the old balance.
#include <cmath>

#include "engine/display.h"
#include "engine/random.h"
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
  // The sprite's start is drawn at random, so it lands 0.65 to 0.95 s in while the popup shows
  // its trophy at 0.85 s: fixed seeds play both orders the same way on every run.
  int landedAfterShown = 0;
  for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    if (seed > 1) {  // a fresh store, scene and popup for each seed
      TearDown();
      SetUp();
    }
    for (int d = 1; d <= 3; ++d) eng::PlayerPrefs::SetInt(MonthTrophies::DayKey(2026, 2, d), 2);
    gm->date_DailyChallenge = eng::DateTime(2026, 2, 3);
    eng::Random::Seed(seed);
    float landedAt = -1, shownAt = -1;
    eng::Vector2 where;
    const float t0 = eng::Time::time();
    overlay->_GetTrophy_Game->_itemTrophy_Bronze->SpriteLanded.Subscribe([&](eng::Vector2 p) {
      landedAt = eng::Time::time() - t0;
      where = p;
    });
    PopupGameComplete* popup = Open(ContinueRules::kDailyChallenge);
    while ((shownAt < 0 || landedAt < 0) && eng::Time::time() - t0 < 2.f) {
      engine->StepFrames(1);
      if (shownAt < 0 && popup->ImageTrophy_Bronze->activeSelf()) shownAt = eng::Time::time() - t0;
    }
    ASSERT_GT(shownAt, 0.f) << "the popup showed its trophy";
    ASSERT_GT(landedAt, 0.f) << "the trophy flew";
    EXPECT_NEAR(shownAt, 0.85f, 2.f / 60);
    EXPECT_GE(landedAt, 0.65f);
    EXPECT_LE(landedAt, 0.95f + 3.f / 60);  // each of the flight's three waits ends on a frame
    if (landedAt > shownAt) ++landedAfterShown;
    const eng::Vector3 image = popup->ImageTrophy_Bronze->transform()->position();
    EXPECT_LT(std::hypot(where.x - image.x, where.y - image.y), 1.f);
  }
  EXPECT_GT(landedAfterShown, 0) << "a landing after the popup showed its trophy was played";
  EXPECT_LT(landedAfterShown, 8) << "a landing before the popup showed its trophy was played";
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
