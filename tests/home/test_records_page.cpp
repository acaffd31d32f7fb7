// The records page's RECORD tab: period records, multi-star merges, trophy totals, the
// best-levels rank widget, the game-services leaderboard buttons and the cached top players.
#include <fstream>
#include <functional>
#include <vector>

#include "board/high_score_records.h"
#include "core/pref_keys.h"
#include "engine/image.h"
#include "home/profile/leaderboard_cache.h"
#include "home/profile/rainbow_text.h"
#include "home/profile/ranking_list.h"
#include "home_fixture.h"
#include "platform/data_folder.h"
#include "platform/game_services.h"

using P = eng::PlayerPrefs;
using platform::GameServices;

// Checks how stored preferences and the game services turn into what the records page shows. The
// page tests write preferences or seed the services' board, start or restart the home, step the
// engine so that waiting work can run, then compare texts and active flags. Record preferences
// have to be written before the home starts, because the labels are read right after StartHome
// with no further frame stepped. The name cleaner and the ranking row are tested without a home.
class RecordsPageTest : public HomeTest {
 protected:
  // Two frames give the request time to be answered. A failing ASSERT returns from this helper
  // alone, so the calling test would carry on.
  void SignIn() {
    GameServices::SignIn(nullptr);
    engine->StepFrames(2);
    ASSERT_TRUE(GameServices::IsSignedIn());
  }
  // Other players' scores on the high-score board, as the services keep them.
  void SeedBoard(const std::string& json) {
    // The temporary stream closes at the end of the statement, so the board is on disk before the
    // caller goes on to StartHome.
    std::ofstream(platform::DataFolder::PathOf("game_services.json")) << json;
  }
  // A null reference counts as inactive, so EXPECT_FALSE on it also holds when the object was
  // never built.
  static bool Active(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }
};

// The test does not set the clock, so it depends on the fixture's clock standing at 16 March 2026;
// on another day the labels would look up other keys.
TEST_F(RecordsPageTest, TheHomeOpensOnTheRecordTabWithTodaysRecords) {
  const CalendarDate today{2026, 3, 16};
  P::SetInt(HighScoreRecords::TodayKey(today), 12);
  P::SetInt(HighScoreRecords::ThisWeekKey(today), 40);
  P::SetInt(HighScoreRecords::ThisMonthKey(today), 95);
  P::SetInt(HighScoreRecords::ThisYearKey(today), 310);
  P::SetInt(HighScoreRecords::TodayKey({2026, 3, 15}), 999);  // yesterday is not today
  // Three and five stars get no value, so the list below also proves that a missing count is shown
  // as 0.
  P::SetInt(PrefKeys::GetStarsMultiple(2), 30);
  P::SetInt(PrefKeys::GetStarsMultiple(4), 3);
  P::SetInt(PrefKeys::GetStarsMultiple(6), 1);
  // Every day of January 2026 won, ten days of February.
  for (int d = 1; d <= 31; ++d) P::SetInt("DailyChallenge_202601" + CalendarDate::Pad(d, 2), 2);
  for (int d = 1; d <= 10; ++d) P::SetInt("DailyChallenge_202602" + CalendarDate::Pad(d, 2), 2);
  CtrHome* home = StartHome();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->indexRecord_Category, 1);
  EXPECT_EQ(home->textTitleRecord_Category ? home->textTitleRecord_Category->text : "RECORD", "RECORD");
  EXPECT_TRUE(Active(home->Panel_Record_Category[0]));
  EXPECT_FALSE(Active(home->Panel_Collection));
  EXPECT_FALSE(Active(home->Panel_Leaderboard));
  EXPECT_EQ(home->textStars_Today->text, "12");
  EXPECT_EQ(home->textStars_ThisWeek->text, "40");
  EXPECT_EQ(home->textStars_ThisMonth->text, "95");
  EXPECT_EQ(home->textStars_ThisYear->text, "310");
  // A shorter list must stop the test here, as the loop indexes five labels; label i belongs to i
  // + 2 stars.
  ASSERT_EQ(home->textStars_Multiple.size(), 5u);
  const char* merges[] = {"30", "0", "3", "0", "1"};  // 2 .. 6 stars
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(home->textStars_Multiple[i]->text, merges[i]) << i + 2 << " stars";
  // January: gold, silver and bronze (this year's flags stack); February: silver and bronze.
  EXPECT_EQ(home->textnumberOfTrophies_Gold_Total->text, "1");
  EXPECT_EQ(home->textnumberOfTrophies_Silver_Total->text, "2");
  EXPECT_EQ(home->textnumberOfTrophies_Bronze_Total->text, "2");

  // The player reaches the tab from the records page after looking at another.
  home->SetBottomPanelIndex(CtrHome::kPageRecords);
  engine->StepSeconds(0.5f);
  Tap("Btn_Record_Category_3");
  EXPECT_EQ(home->indexRecord_Category, 3);
  EXPECT_FALSE(Active(home->Panel_Record_Category[0]));
  Tap("Btn_Record_Category_1");
  EXPECT_EQ(home->indexRecord_Category, 1);
  EXPECT_TRUE(Shown(home->Panel_Record_Category[0]));
  EXPECT_FALSE(Active(home->Panel_Leaderboard));
  EXPECT_FALSE(Active(home->Button_Leaderboard_MyRank));
}

// 31 December 2024 and 1 January 2025 are neighbouring days in the middle of a week, yet they use
// different records: weeks are numbered inside the calendar year, 53 of 2024 and then 1 of 2025.
// The week has no leading zero. The keys are spelled out, so a change of the stored format, which
// would orphan saved records, fails here.
TEST_F(RecordsPageTest, TheWeekRecordAtAYearChangeIsTheWeekOfItsOwnYear) {
  const struct {
    int y, m, d;
    const char* key;
  } cases[] = {{2024, 12, 31, "My_High_Scores_ThisWeek_202453"}, {2025, 1, 1, "My_High_Scores_ThisWeek_20251"},
               {2026, 3, 16, "My_High_Scores_ThisWeek_202612"}};
  int value = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The clock has to move before the restart, because the home picks the week's key while it
    // starts.
    eng::Clock::SetFake(LocalMillis(c.y, c.m, c.d, 10, 0, 0), 60);
    P::SetInt(c.key, value);
    CtrHome* home = RestartHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->textStars_ThisWeek->text, std::to_string(value));
    // The values run 7, 8, 9, so a label still showing the previous case's record cannot pass.
    ++value;
  }
}

// The text climbs from the rank to rank + 10, comes back and ends on the ordinal. Ranks 1 and 2
// bring a medal, 7 and 23 none.
TEST_F(RecordsPageTest, TheBestLevelsRankCountsUpAndDownThenShowsItsOrdinalAndMedal) {
  const struct {
    int rank;
    const char* last;
    const char* medal;  // "" for none
  } cases[] = {{7, "<rainb>#7th</rainb>", ""}, {2, "<rainb>#2nd</rainb>", "Medal_Silver"},
               {1, "<rainb>#1st</rainb>", "Medal_Gold"}, {23, "<rainb>#23rd</rainb>", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rank);
    GameData::SetBestStageLevel(5);
    CtrHome* home = RestartHome();
    ASSERT_NE(home, nullptr);
    gm()->myRank_Best_Levels = c.rank;
    EXPECT_TRUE(Active(home->SubPanel_Leaderboard_Best_Levels));
    std::vector<std::string> shown;
    // Single steps, 300 in total, because a larger step could jump over a number.
    for (int f = 0; f < 60 * 5; ++f) {
      engine->StepFrames(1);
      const std::string now = home->RankText_Best_Levels();
      // Records changes, not frames: a number held for several frames is entered once, and the
      // empty text before the count is skipped.
      if (!now.empty() && (shown.empty() || shown.back() != now)) shown.push_back(now);
    }
    // For rank 7 this is 7 to 17, then 16 down to 7, then the ordinal: 11 + 10 + 1 = 22 entries.
    // The way down starts at rank + 9 because the peak is shown once.
    std::vector<std::string> want;
    for (int v = c.rank; v <= c.rank + 10; ++v) want.push_back(std::to_string(v));
    for (int v = c.rank + 9; v >= c.rank; --v) want.push_back(std::to_string(v));
    want.push_back(c.last);
    // The rank text keeps its tags, while the label loses 7 characters in front and 8 behind, 15
    // together, which leaves #7th.
    EXPECT_EQ(shown, want);
    // The tags are drawn, not printed.
    EXPECT_EQ(home->textRank_Best_Levels->text, std::string(c.last).substr(7, std::string(c.last).size() - 15));
    EXPECT_TRUE(home->rainbowRank_Best_Levels->rainbow());
    const std::pair<const char*, eng::Ref<eng::GameObject>> medals[] = {{"Medal_Gold", home->image_Medal_Gold_Best_Levels},
                                                                        {"Medal_Silver", home->image_Medal_Silver_Best_Levels},
                                                                        {"Medal_Bronze", home->image_Medal_Bronze_Best_Levels}};
    for (const auto& [name, go] : medals) EXPECT_EQ(Active(go), std::string(name) == c.medal) << name;
    EXPECT_FALSE(Active(home->focus_Icon_Hand_Best_Levels));
  }
}

// With best level 0 the sub panel stays off, yet the rank text still runs: with no rank known it
// shows the question marks after 2.5 seconds, together with the hand icon.
TEST_F(RecordsPageTest, WithoutABestLevelsRankTheWidgetAsksForATap) {
  GameData::SetBestStageLevel(0);
  CtrHome* home = StartHome();
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(Active(home->SubPanel_Leaderboard_Best_Levels));  // no level played yet
  engine->StepSeconds(2.5f);
  EXPECT_EQ(home->RankText_Best_Levels(), "???");
  EXPECT_TRUE(Active(home->focus_Icon_Hand_Best_Levels));
}

// Before the first sign-in the two buttons differ: the general one does nothing, the best-levels
// one signs in without opening a screen. Once the choice is stored as 1, both open a screen.
TEST_F(RecordsPageTest, LeaderboardButtonsFollowTheStoredSignInChoice) {
  using Kind = platform::GameServicesRequest::Kind;
  auto count = [](Kind k) {
    int n = 0;
    for (const auto& r : GameServices::Requests()) n += r.kind == k;
    return n;
  };
  CtrHome* home = StartHome();
  ASSERT_NE(home, nullptr);
  ASSERT_FALSE(P::HasKey("GPGS_auto_login"));
  // Starting the home may already have logged requests, so later counts are measured against this
  // number.
  const int signIns = count(Kind::SignIn);
  home->Click_Leaderboard();  // never signed in: nothing
  engine->StepFrames(2);
  EXPECT_EQ(count(Kind::SignIn), signIns);
  EXPECT_TRUE(GameServices::ScreensShown().empty());

  home->Click_Leaderboard_Best_Levels();  // starts the sign-in, which stores the choice
  engine->StepFrames(3);
  EXPECT_EQ(count(Kind::SignIn), signIns + 1);
  EXPECT_TRUE(GameServices::IsSignedIn());
  EXPECT_EQ(P::GetInt("GPGS_auto_login", 0), 1);
  EXPECT_TRUE(GameServices::ScreensShown().empty());

  home->Click_Leaderboard_Best_Levels();
  home->Click_Leaderboard();
  engine->StepFrames(2);
  EXPECT_EQ(GameServices::ScreensShown(), (std::vector<std::string>{"BestLevels", ""}));

  // Nothing signs the services out here; the stored 0 is enough to keep the press from opening a
  // screen, so the count stays at 2.
  P::SetInt("GPGS_auto_login", 0);  // the player signed out on purpose: the buttons sign in again
  home->Click_Leaderboard();
  EXPECT_EQ(GameServices::ScreensShown().size(), 2u);
}

TEST_F(RecordsPageTest, CachedNamesAreMatchedByPlayerIdEvenWhenProfilesComeShuffledOrMissing) {
  // An older, longer load: places 4 and 5 must go.
  for (int i = 1; i <= 5; ++i) {
    P::SetInt("leaderboard_rank_" + std::to_string(i), i);
    P::SetString("leaderboard_userID_" + std::to_string(i), "old" + std::to_string(i));
    P::SetString("leaderboard_score_" + std::to_string(i), "1");
    P::SetString("leaderboard_userName_" + std::to_string(i), "Old " + std::to_string(i));
  }
  const std::vector<platform::LeaderboardScore> scores = {
      {1, "ann", 5000, "5,000"}, {2, "old2", 4000, "4,000"}, {3, "cid", 300, "300"}};
  EXPECT_EQ(LeaderboardCache::WriteScores(scores), (std::vector<std::string>{"ann", "old2", "cid"}));
  for (int i = 4; i <= 5; ++i) {
    EXPECT_FALSE(P::HasKey("leaderboard_rank_" + std::to_string(i)));
    EXPECT_FALSE(P::HasKey("leaderboard_userName_" + std::to_string(i)));
  }
  // Place 1 changed hands: the old name is gone before any profile arrives; place 2 kept its player.
  EXPECT_FALSE(P::HasKey("leaderboard_userName_1"));
  EXPECT_EQ(P::GetString("leaderboard_userName_2"), "Old 2");

  // The profile of "old2" did not come, and the others arrive out of order.
  LeaderboardCache::WriteNames({{"cid", "Cid"}, {"ann", "Ann"}});
  // Keys count places from 1 and this list from 0, so cached[1] is place 2. Its old name survived
  // WriteScores, but WriteNames turns it into a space because no profile came for it.
  const auto cached = LeaderboardCache::Read();
  ASSERT_EQ(cached.size(), 3u);
  EXPECT_EQ(cached[0].userName, "Ann");
  EXPECT_EQ(cached[1].userName, " ");
  EXPECT_EQ(cached[2].userName, "Cid");
  EXPECT_EQ(cached[0].score, 5000);
  EXPECT_EQ(cached[0].formattedScore, "5,000");
}

// At most 24 characters remain, counted as UTF-8 characters: 23 letters and an accented one take
// 25 bytes and still fit, and the b after them goes. Control characters vanish, and an empty or
// blank name becomes one space.
TEST(LeaderboardNames, AreCutAndCleanedBeforeTheyAreShown) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"Ann", "Ann"},
      {"", " "},
      {"   ", " "},
      {"a\nb\tc\x7f", "abc"},
      {"<color=#ff0000>Boss</color>", "<color=#ff0000>Boss</col"},  // kept as text, cut at 24
      {std::string(40, 'z'), std::string(24, 'z')},
      {"\xC3\xA9l\xC3\xA8ve", "\xC3\xA9l\xC3\xA8ve"},  // accents are characters, not bytes
      {std::string(23, 'a') + "\xC3\xA9" + "b", std::string(23, 'a') + "\xC3\xA9"},
      {"ok\xC3", "ok"},  // a broken last character is dropped
  };
  for (const auto& c : cases) EXPECT_EQ(LeaderboardCache::PlainName(c.in), c.out) << c.in;
}

TEST_F(RecordsPageTest, TopPlayersShowTheServicesNamesAsPlainText) {
  SeedBoard(R"({"player": {"id": "me", "name": "Me"}, "leaderboards": {"HighScores": [
      {"id": "x1", "name": "<color=#ff0000>Boss</color>", "score": 9000},
      {"id": "me", "name": "Me", "score": 1500},
      {"id": "x2", "name": "Zed", "score": 80}]}})");
  CtrHome* home = StartHome();
  ASSERT_NE(home, nullptr);
  SignIn();
  home->SetBottomPanelIndex(CtrHome::kPageRecords);
  engine->StepSeconds(0.5f);
  Tap("Btn_TopPlayers");
  engine->StepFrames(4);
  ASSERT_TRUE(home->panelRanking->isOpen);
  EXPECT_TRUE(Shown("PanelRanking"));
  const auto& rows = home->panelRanking->rankingLists_Tournament;
  ASSERT_GE(rows.size(), 4u);
  EXPECT_TRUE(rows[0]->gameObject()->activeSelf());
  EXPECT_EQ(rows[0]->textName->text, "<color=#ff0000>Boss</col");
  // With rich text off, the tag characters in a player's name are drawn as letters and cannot
  // colour the row.
  EXPECT_FALSE(rows[0]->textName->richText);
  EXPECT_FALSE(rows[0]->textRank->gameObject()->activeSelf());  // a medal instead
  EXPECT_TRUE(rows[0]->medal[0]->gameObject()->activeSelf());
  EXPECT_EQ(rows[1]->textName->text, "Player");  // the name this device signs in with
  EXPECT_EQ(rows[1]->textScore->text, "1,500");
  EXPECT_EQ(rows[2]->textName->text, "Zed");
  EXPECT_FALSE(rows[3]->gameObject()->activeSelf());
  EXPECT_EQ(P::GetString("leaderboard_userID_2"), "me");
  // The leaderboard list is not laid over the RECORD tab.
  EXPECT_FALSE(Active(home->Panel_Leaderboard));
  Key(eng::KeyCode::Escape);
  EXPECT_FALSE(home->panelRanking->isOpen);
  EXPECT_FALSE(Shown("PanelRanking"));
}

// Builds a bare row by hand and runs SetList on it. Rank 2 with 500 points shows medal 1, the rank
// less one, and hides the number; rank 2 with 0 points shows a dash and no medal. Rank 0 and zero
// values also print a dash.
TEST(RankingRows, FillFromRankData) {
  eng::Engine engine;
  eng::GameObject* go = eng::GameObject::Create("Row");
  auto* row = go->AddComponent<RankingList_Tournament>();
  auto text = [](const char* n, eng::Transform* p) {
    eng::GameObject* t = eng::GameObject::Create(n);
    t->transform()->SetParent(p);
    return eng::Ref<eng::Text>(t->AddComponent<eng::Text>());
  };
  for (auto& m : row->medal) {
    eng::GameObject* i = eng::GameObject::Create("Medal");
    i->transform()->SetParent(go->transform());
    m = i->AddComponent<eng::Image>();
  }
  row->textRank = text("Rank", go->transform());
  row->textName = text("Name", go->transform());
  row->textScore = text("Score", go->transform());
  row->textLevel = text("Level", go->transform());
  row->textCoin = text("Coin", go->transform());
  row->textTrophy = text("Trophy", go->transform());
  const struct {
    int rank, score, level, coin, trophy;
    int medal;  // -1 none
    const char *rankText, *scoreText, *levelText, *coinText, *trophyText;
  } cases[] = {
      {2, 500, 7, 0, 3, 1, nullptr, "500", "Lv.7", "-", "3"},
      {2, 0, 7, 4, 0, -1, "-", "-", "-", "4", "-"},
      {12, 1500, 3, 0, 0, -1, "12", "1,500", "Lv.3", "-", "-"},
      {0, 80, 1, 0, 0, -1, "-", "80", "Lv.1", "-", "-"},
      {1, 1, 1, 1, 1, 0, nullptr, "1", "Lv.1", "1", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rank * 100000 + c.score);
    // Switched off first, so that SetList has to turn the row on itself. The row is reused, so a
    // medal left on by the first case would fail the second.
    go->SetActive(false);
    row->SetList(c.rank, {}, 3, "Name", c.score, c.level, c.coin, c.trophy);
    EXPECT_TRUE(go->activeSelf());
    for (int m = 0; m < 3; ++m) EXPECT_EQ(row->medal[static_cast<size_t>(m)]->gameObject()->activeSelf(), m == c.medal);
    EXPECT_EQ(row->textRank->gameObject()->activeSelf(), c.rankText != nullptr);
    if (c.rankText) EXPECT_EQ(row->textRank->text, c.rankText);
    EXPECT_EQ(row->textScore->text, c.scoreText);
    EXPECT_EQ(row->textLevel->text, c.levelText);
    EXPECT_EQ(row->textCoin->text, c.coinText);
    EXPECT_EQ(row->textTrophy->text, c.trophyText);
  }
}
