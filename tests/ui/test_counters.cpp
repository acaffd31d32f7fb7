/*
 * Exercises the coin and gem bar and the score, top score, stars and coins counters by changing
 * stored values and reading back the text they display. The fixture wires text boxes and the bar
 * by hand; a test then sets a balance, shows or attaches the counter, and steps frames. A landing
 * follows a fixed order: the new balance is saved, the flying amount is held in ShownCounts, and
 * SetCoin or SetGem with that amount releases it and starts the count. Balances, holds and the
 * current game are reached through static calls, so they are shared by whatever counters exist at
 * the time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/game_state.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/shown_counts.h"
#include "engine/canvas.h"
#include "ui/coin_gem.h"
#include "ui/coins_counter.h"
#include "play/score_counter.h"
#include "ui/stars_counter.h"
#include "ui_test.h"

class CounterTest : public UiTest {
 protected:
  // Drops the grouping commas before parsing, so "1,500" gives 1500. std::stoi throws on text
  // without digits, so use it only on a box that already shows a number.
  static int Shown(const eng::Text* t) {
    std::string digits;
    for (char c : t->text)
      if (c != ',') digits += c;
    return std::stoi(digits);
  }
  // Steps `seconds` and checks the counted number only rises, staying within [lo, hi].
  void CountsUpWithin(const eng::Text* t, float seconds, int lo, int hi) {
    // Read before the first frame, so a drop in that very frame is caught as well.
    int last = Shown(t);
    for (float s = 0; s < seconds; s += 1.f / 60) {
      Frame();
      const int now = Shown(t);
      EXPECT_GE(now, last);
      EXPECT_GE(now, lo);
      EXPECT_LE(now, hi);
      last = now;
    }
  }
  eng::Text* TextBox(const std::string& name, const std::string& text = "") {
    auto* t = Box(name)->AddComponent<eng::Text>();
    t->text = text;
    return t;
  }
  // Only the two texts are wired and the bar is not shown here; callers run Show() once the
  // starting balance is set.
  CoinGem* Bar() {
    eng::GameObject* go = Box("CoinGem");
    auto* bar = go->AddComponent<CoinGem>();
    bar->textCoin = TextBox("Coin");
    bar->textGem = TextBox("Gem");
    return bar;
  }
  // A saved board for a game id, made current.
  std::shared_ptr<GameState> Game(const std::string& id, int score, int top) {
    auto s = std::make_shared<GameState>();
    s->score = score;
    s->topScore = top;
    // The caller keeps the same object that is stored, so a later SetScore or SetTopScore on it
    // reaches the counters. Which id they follow is chosen separately with SetCurrentGameId.
    UserProgress::Current().SetGameState<GameState>(id, s);
    return s;
  }
};

// A flight holds its saved coins off the bar until it lands; the landing counts from the old
// balance up to the new one and never past it.
TEST_F(CounterTest, CoinLandingCountsFromTheOldBalanceUpToTheSavedOne) {
  // Balance before, amount won, and the text expected at each end. 999 plus 1 crosses into four
  // digits, so the comma has to appear during the count.
  struct Case {
    int before, grant;
    std::string oldText, newText;
  } cases[] = {{0, 50, "0", "50"}, {1000, 500, "1,000", "1,500"}, {999, 1, "999", "1,000"}, {0, 150, "0", "150"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // Cleared for each case, since a hold left by an earlier one would lower the next starting
    // number.
    ShownCounts::Reset();
    UserProgress::Current().SetCoins(c.before);
    CoinGem* bar = Bar();
    bar->Show();
    UserProgress::Current().SetCoins(c.before + c.grant);  // the grant is saved when decided
    // The bar shows the balance less what is held: 1500 saved with 500 held still reads "1,000".
    ShownCounts::Hold(ShownCounts::Item::Coins, c.grant);  // its flight starts
    bar->SetCoin();
    EXPECT_EQ(bar->textCoin->text, c.oldText);
    bar->SetCoin(c.grant);
    EXPECT_EQ(bar->textCoin->text, c.oldText);
    // The count may still be running at 0.45 s, so only its range is checked; by 0.55 s the text
    // must be exact.
    CountsUpWithin(bar->textCoin.get(), 0.45f, c.before, c.before + c.grant);
    Seconds(0.1f);
    EXPECT_EQ(bar->textCoin->text, c.newText);
    EXPECT_EQ(ShownCounts::Held(ShownCounts::Item::Coins), 0);
    Seconds(0.5f);
    EXPECT_EQ(bar->textCoin->text, c.newText);
    eng::Object::Destroy(bar->gameObject());
    Frame();
  }
}

TEST_F(CounterTest, ALandingOfCoinsNobodySavedShowsNoCoins) {
  UserProgress::Current().SetCoins(1000);
  CoinGem* bar = Bar();
  bar->Show();
  bar->SetCoin(500);
  // With nothing new saved and nothing held, equal bounds pin the text at 1000 in every frame.
  CountsUpWithin(bar->textCoin.get(), 0.6f, 1000, 1000);
  EXPECT_EQ(bar->textCoin->text, "1,000");
}

TEST_F(CounterTest, TwoLandingsInOneCountRiseWithoutAStepBack) {
  UserProgress::Current().SetCoins(100);
  CoinGem* bar = Bar();
  bar->Show();
  UserProgress::Current().SetCoins(200);
  // The two holds add up: 200 saved less 100 held shows 100, and each landing of 50 frees its own
  // half.
  ShownCounts::Hold(ShownCounts::Item::Coins, 50);
  ShownCounts::Hold(ShownCounts::Item::Coins, 50);
  bar->SetCoin();
  EXPECT_EQ(bar->textCoin->text, "100");
  bar->SetCoin(50);
  CountsUpWithin(bar->textCoin.get(), 0.2f, 100, 150);
  // Arrives 0.2 s into the first count and moves its goal from 150 to 200. The helper starts from
  // the number already reached, so a restart from 100 would fail.
  bar->SetCoin(50);
  CountsUpWithin(bar->textCoin.get(), 0.6f, 100, 200);
  EXPECT_EQ(bar->textCoin->text, "200");
}

TEST_F(CounterTest, GemLandingCountsUpToTheStoredGems) {
  GameData::SetGem(1030);
  // Held before the bar is built; its first text must still be 1030 less 30.
  ShownCounts::Hold(ShownCounts::Item::Gems, 30);
  CoinGem* bar = Bar();
  bar->Show();
  bar->SetGem();
  EXPECT_EQ(bar->textGem->text, "1,000");
  bar->SetGem(30);
  CountsUpWithin(bar->textGem.get(), 0.45f, 1000, 1030);
  Seconds(0.3f);
  EXPECT_EQ(bar->textGem->text, "1,030");
}

TEST_F(CounterTest, HidingDuringACountUpStopsItAndTheNextShowShowsTheBalance) {
  UserProgress::Current().SetCoins(100);
  CoinGem* bar = Bar();
  bar->Show();
  UserProgress::Current().SetCoins(200);
  ShownCounts::Hold(ShownCounts::Item::Coins, 100);
  bar->SetCoin(100);
  Seconds(0.25f);
  const std::string reached = bar->textCoin->text;
  // Proves the count was really under way when hidden, neither at its start nor finished;
  // otherwise the frozen text below would show nothing.
  EXPECT_GT(Shown(bar->textCoin.get()), 120);
  EXPECT_LT(Shown(bar->textCoin.get()), 180);
  bar->Hide();
  Seconds(0.5f);
  EXPECT_EQ(bar->textCoin->text, reached);
  bar->Show();
  EXPECT_EQ(bar->textCoin->text, "200");
}

TEST_F(CounterTest, HideDelayWaitsAQuarterSecondOfGameTime) {
  CoinGem* bar = Bar();
  bar->Show();
  bar->HideDelay();
  // The two steps bracket the quarter second: 0.2 s is short of it, 0.3 s in total is past it.
  engine.Step(0.2f);
  EXPECT_TRUE(bar->gameObject()->activeSelf());
  engine.Step(0.1f);
  EXPECT_FALSE(bar->gameObject()->activeSelf());
}

TEST_F(CounterTest, ScoreCounterLeavesItsTextUntilAGameExistsAndFollowsTheCurrentGame) {
  eng::Text* text = TextBox("Score", "--");
  auto* counter = text->gameObject()->AddComponent<ScoreCounter>();
  counter->textScore = TextBox("ScoreStyled");
  Frame();
  EXPECT_EQ(text->text, "--");

  auto a = Game("Classic", 120, 300);
  auto b = Game("Journey", 7, 9);
  UserProgress::Current().SetCurrentGameId("Classic");
  // No frame runs between the change and the check: switching the current game updates the text at
  // once.
  EXPECT_EQ(text->text, "120");
  EXPECT_EQ(counter->textScore->text, "120");
  a->SetScore(1500);
  EXPECT_EQ(text->text, "1500");  // plain digits

  UserProgress::Current().SetCurrentGameId("Journey");
  EXPECT_EQ(text->text, "7");
  a->SetScore(2000);  // the old game is no longer followed
  EXPECT_EQ(text->text, "7");
  // Switching games must also remove the listener from the old state; destroying the counter does
  // the same for the state it still follows.
  EXPECT_EQ(a->StateUpdate.Count(), 0);
  eng::Object::Destroy(counter);
  Frame();
  EXPECT_EQ(b->StateUpdate.Count(), 0);
}

TEST_F(CounterTest, TopScoreRaisesTheBestScoreOnlyInClassicAndNeverLowersIt) {
  GameData::SetBestScore(500);
  auto game = Game("Classic", 0, 400);
  UserProgress::Current().SetCurrentGameId("Classic");
  GameManager::Instance()->game_mode = 0;
  eng::Text* text = TextBox("Top");
  auto* counter = text->gameObject()->AddComponent<TopScoreCounter>();
  counter->textTopScore = TextBox("TopStyled");
  Frame();
  // The board's 400 is below the stored best of 500: the counter shows 400 and leaves the best
  // alone.
  EXPECT_EQ(text->text, "400");
  EXPECT_EQ(GameData::BestScore(), 500);
  game->SetTopScore(650);
  EXPECT_EQ(counter->textTopScore->text, "650");
  EXPECT_EQ(GameData::BestScore(), 650);

  // In mode 1 the text still follows the board to 900, while the stored best stays at 650.
  GameManager::Instance()->game_mode = 1;
  game->SetTopScore(900);
  EXPECT_EQ(text->text, "900");
  EXPECT_EQ(GameData::BestScore(), 650);
}

TEST_F(CounterTest, StarsAndCoinsCountersFollowTheRecord) {
  UserProgress::Current().SetStars(3);
  UserProgress::Current().SetCoins(1234);
  eng::Text* stars = TextBox("Stars");
  stars->gameObject()->AddComponent<StarsCounter>();
  eng::Text* coins = TextBox("Coins");
  coins->gameObject()->AddComponent<CoinsCounter>();
  Frame();
  EXPECT_EQ(stars->text, "3");
  // Plain digits, unlike the bar, which groups thousands with a comma.
  EXPECT_EQ(coins->text, "1234");
  UserProgress::Current().SetStars(4);
  UserProgress::Current().SetCoins(99999);
  EXPECT_EQ(stars->text, "4");
  EXPECT_EQ(coins->text, "99999");
}

TEST_F(CounterTest, TheBarShrinksAndFadesAndComesBack) {
  CoinGem* bar = Bar();
  bar->Show();
  bar->SetSmallSize();
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(bar->GetComponent<eng::CanvasGroup>()->alpha, 0.5f);
  EXPECT_FLOAT_EQ(bar->transform()->localScale().x, 0.9f);
  bar->SetLargeSize();
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(bar->GetComponent<eng::CanvasGroup>()->alpha, 1);
  EXPECT_FLOAT_EQ(bar->transform()->localScale().x, 1);
}
