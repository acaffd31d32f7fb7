#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/data_folder.h"
#include "platform/game_services.h"
#include "platform_fixture.h"

using namespace platform;

namespace {

class GameServicesTest : public PlatformTest {
 protected:
  bool SignIn() {
    std::optional<bool> result;
    GameServices::SignIn([&](bool ok) { result = ok; });
    // The answer must not arrive inside the call, so the result is still empty here and filled
    // after one frame.
    EXPECT_FALSE(result.has_value());
    Frames(1);
    EXPECT_TRUE(result.has_value());
    return result.value_or(false);
  }
  std::pair<bool, GameServicesError> Submit(const std::string& board, long long score) {
    // Starts as a failure, so a callback that does not come cannot pass for success. The call
    // count also catches a callback that runs twice.
    std::pair<bool, GameServicesError> out{false, GameServicesError::ScoreSubmitFailed};
    int calls = 0;
    GameServices::SubmitScore(board, score, [&](bool ok, GameServicesError e) {
      out = {ok, e};
      ++calls;
    });
    Frames(1);
    EXPECT_EQ(calls, 1);
    return out;
  }
  long long Rank(const std::string& board) {
    // Zero is a real answer meaning no rank, so -1 marks a callback that did not arrive.
    long long r = -1;
    GameServices::GetPlayerRank(board, [&](long long v) { r = v; });
    Frames(1);
    return r;
  }
  long long Score(const std::string& board) {
    long long r = -1;
    GameServices::GetPlayerScore(board, [&](long long v) { r = v; });
    Frames(1);
    return r;
  }
};

// The services own the view through a unique pointer and may destroy it once closed. What it sees
// is therefore written through pointers to the test's locals, which outlive it.
struct FakeBoardView : ILeaderboardView {
  std::vector<LeaderboardBoard>* shown;
  std::function<void()>* close;
  int* closed;
  FakeBoardView(std::vector<LeaderboardBoard>* s, std::function<void()>* c, int* n) : shown(s), close(c), closed(n) {}
  void Open(const std::vector<LeaderboardBoard>& b, std::function<void()> c) override {
    *shown = b;
    *close = std::move(c);
  }
  void Close() override { ++*closed; }
};

}  // namespace

TEST_F(GameServicesTest, FailedSignInLeavesEverythingSignedOut) {
  eng::Settings::Override("gameservices.sign_in", "false");
  EXPECT_FALSE(SignIn());
  EXPECT_FALSE(GameServices::IsSignedIn());
  EXPECT_EQ(GameServices::PlayerId(), "");
  EXPECT_EQ(Submit("BestLevels", 7), std::make_pair(false, GameServicesError::NotLoggedIn));
  EXPECT_EQ(Rank("BestLevels"), 0);
  EXPECT_EQ(Score("BestLevels"), 0);
  EXPECT_FALSE(GameServices::ShowLeaderboardsUI());
  EXPECT_FALSE(DataFolder::Read("game_services.json").has_value());
  // Refused calls are still on the record, in order.
  using K = GameServicesRequest::Kind;
  std::vector<K> kinds;
  for (const auto& r : GameServices::Requests()) kinds.push_back(r.kind);
  // Asking for the player id or the signed-in state leaves no entry; the requests do, even the
  // screen that was refused.
  EXPECT_EQ(kinds, (std::vector<K>{K::SignIn, K::SubmitScore, K::GetRank, K::GetScore, K::ShowScreen}));
  EXPECT_EQ(GameServices::Requests()[1].leaderboard, "BestLevels");
  EXPECT_EQ(GameServices::Requests()[1].value, 7);
}

TEST_F(GameServicesTest, SignInGivesAPlayerWhoseIdIsNeverLogged) {
  eng::Settings::Override("gameservices.player_name", "Ann");
  eng::Debug::BeginCapture();
  ASSERT_TRUE(SignIn());
  Submit("BestLevels", 3);
  std::string id = GameServices::PlayerId();
  EXPECT_EQ(id.size(), 20u);
  EXPECT_FALSE(eng::Debug::CapturedContains(id));
  eng::Debug::EndCapture();
  EXPECT_EQ(GameServices::PlayerName(), "Ann");
  EXPECT_TRUE(SignIn());  // already signed in: answers true again
}

TEST_F(GameServicesTest, ABoardKeepsTheBestScoreAcrossRuns) {
  ASSERT_TRUE(SignIn());
  // The lower scores 5 and 9 are accepted as successful submissions but do not replace the best so
  // far: 7 stays 7, then becomes 12 and stays there.
  for (long long s : {7, 5, 12, 9}) EXPECT_EQ(Submit("BestLevels", s), std::make_pair(true, GameServicesError::Success));
  EXPECT_EQ(Score("BestLevels"), 12);
  EXPECT_EQ(Rank("BestLevels"), 1);
  EXPECT_EQ(Rank("HighScores"), 0);  // no score there yet
  std::string id = GameServices::PlayerId();

  // This clears the state in memory but not the record on disk, so the same id and the score of 12
  // must come back from the file.
  GameServices::Reset();  // the next run of the game
  EXPECT_FALSE(GameServices::IsSignedIn());
  ASSERT_TRUE(SignIn());
  EXPECT_EQ(GameServices::PlayerId(), id);
  EXPECT_EQ(Score("BestLevels"), 12);
  auto boards = GameServices::Boards();
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0].id, "BestLevels");
  ASSERT_EQ(boards[0].rows.size(), 1u);
  EXPECT_TRUE(boards[0].rows[0].isPlayer);
  EXPECT_EQ(boards[0].rows[0].score, 12);
}

TEST_F(GameServicesTest, RankCountsBetterScoresOnTheLocalBoard) {
  // Another player of this device, kept in the same record.
  std::ofstream(DataPath("game_services.json")) << R"({"player":{"id":"","name":""},
    "leaderboards":{"HighScores":[{"id":"other","name":"Bo","score":500},{"id":"third","name":"Cy","score":100}]}})";
  ASSERT_TRUE(SignIn());
  // With 500, 300 and 100 on the board one score is better, which gives rank 2. Submitting 800
  // replaces the player's 300 and gives rank 1, with three rows still on the board.
  Submit("HighScores", 300);
  EXPECT_EQ(Rank("HighScores"), 2);
  Submit("HighScores", 800);
  EXPECT_EQ(Rank("HighScores"), 1);
  auto boards = GameServices::Boards();
  ASSERT_EQ(boards[0].rows.size(), 3u);
  EXPECT_EQ(boards[0].rows[0].score, 800);
  EXPECT_EQ(boards[0].rows[2].name, "Cy");
}

TEST_F(GameServicesTest, UnreadableRecordIsMovedAsideAndPlayGoesOn) {
  // The broken record has to be in place before sign-in, which is when it is read. It is kept
  // under another name, so a fresh record can be written without losing the old bytes.
  std::ofstream(DataPath("game_services.json")) << "{ half a record";
  eng::Debug::BeginCapture();
  ASSERT_TRUE(SignIn());
  EXPECT_TRUE(eng::Debug::CapturedContains("[GameServices] The local record is unreadable"));
  eng::Debug::EndCapture();
  EXPECT_TRUE(std::filesystem::exists(DataPath("game_services.json.corrupt")));
  EXPECT_EQ(Submit("BestLevels", 4).second, GameServicesError::Success);
  EXPECT_EQ(Score("BestLevels"), 4);
}

TEST_F(GameServicesTest, LeaderboardScreenIsRecordedHeadlessAndShownWithAView) {
  ASSERT_TRUE(SignIn());
  Submit("BestLevels", 6);
  EXPECT_TRUE(GameServices::ShowLeaderboardUI("BestLevels"));
  EXPECT_FALSE(GameServices::IsLeaderboardScreenOpen());  // headless: nothing stays open
  EXPECT_EQ(GameServices::ScreensShown(), std::vector<std::string>{"BestLevels"});

  std::vector<LeaderboardBoard> shown;
  std::function<void()> close;
  int closed = 0;
  GameServices::SetViewFactory([&] { return std::make_unique<FakeBoardView>(&shown, &close, &closed); });
  EXPECT_TRUE(GameServices::ShowLeaderboardsUI());
  EXPECT_TRUE(GameServices::IsLeaderboardScreenOpen());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rows.at(0).score, 6);
  // The view reports its close button through the callback it was given. A frame later the
  // services have called Close on the view once and count the screen as shut.
  close();
  Frames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(GameServices::IsLeaderboardScreenOpen());
  // The screen for all boards is recorded under an empty name, unlike the single board above.
  EXPECT_EQ(GameServices::ScreensShown().back(), "");
}
