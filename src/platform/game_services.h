#pragma once
// Game services: sign-in, leaderboards and their screen, kept on this device in
// "game_services.json" in the data folder. A board keeps each player's best score.
//   gameservices.sign_in (true)          whether a sign-in succeeds
//   gameservices.player_name ("Player")  the signed-in player's name
// Callbacks arrive on the frame loop. The player id is never written to a log line.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class GameServicesError { NotLoggedIn, Success, AchievementSubmitFailed, AchievementAlreadySubmitted, ScoreSubmitFailed };
const char* GameServicesErrorName(GameServicesError e);

struct LeaderboardRow {
  int rank = 0;
  std::string name;
  long long score = 0;
  bool isPlayer = false;
};

struct LeaderboardBoard {
  std::string id;
  std::vector<LeaderboardRow> rows;  // best first
};

// One score of a leaderboard as the services hand it out: the rank, whose it is (the player
// id, never a name) and the value as the services format it.
struct LeaderboardScore {
  int rank = 0;
  std::string userId;
  long long value = 0;
  std::string formattedValue;
};

// A player's public profile. The name is whatever that player typed: show it as plain text.
struct UserProfile {
  std::string id;
  std::string userName;
};

// The leaderboard screen, drawn by the UI layer as a full-screen overlay
// (kOverlaySortingOrder). It calls `close` when the player dismisses it.
class ILeaderboardView {
 public:
  virtual ~ILeaderboardView() = default;
  virtual void Open(const std::vector<LeaderboardBoard>& boards, std::function<void()> close) = 0;
  virtual void Close() = 0;
};

// One call of the game, as the client saw it (tests read these).
struct GameServicesRequest {
  enum class Kind { SignIn, SubmitScore, GetRank, GetScore, ShowScreen, LoadScores, LoadUsers } kind = Kind::SignIn;
  std::string leaderboard;  // "" for sign-in and the all-boards screen
  long long value = 0;      // the submitted score
};

class GameServices {
 public:
  using ViewFactory = std::function<std::unique_ptr<ILeaderboardView>()>;

  static bool IsSignedIn();
  // `done(success)` on the frame loop; a call while signed in answers true.
  static void SignIn(std::function<void(bool)> done);
  // Empty while signed out.
  static std::string PlayerId();
  static std::string PlayerName();

  // Keeps `score` when it beats the player's best on `leaderboard`.
  static void SubmitScore(const std::string& leaderboard, long long score,
                          std::function<void(bool success, GameServicesError error)> done);
  // 1 for the best score; 0 when the player has no score there or is signed out.
  static void GetPlayerRank(const std::string& leaderboard, std::function<void(long long rank)> done);
  // 0 when the player has no score there or is signed out.
  static void GetPlayerScore(const std::string& leaderboard, std::function<void(long long score)> done);

  // The scores of a board, best first; empty while signed out or for an unknown board.
  static void LoadScores(const std::string& leaderboard, std::function<void(std::vector<LeaderboardScore>)> done);
  // The profiles of the players it knows among `ids`, in the order asked; unknown ids are left
  // out, so a profile's place in the answer says nothing about whose it is. Empty while signed out.
  static void LoadUsers(const std::vector<std::string>& ids, std::function<void(std::vector<UserProfile>)> done);

  // Open the leaderboard screen (all boards, or one); false while signed out.
  static bool ShowLeaderboardsUI();
  static bool ShowLeaderboardUI(const std::string& leaderboard);
  static bool IsLeaderboardScreenOpen();
  static void SetViewFactory(ViewFactory factory);

  // What is kept, read back (tests and the screen).
  static std::vector<LeaderboardBoard> Boards();
  // Each screen opened: "" for all boards, else the board's id.
  static const std::vector<std::string>& ScreensShown();
  // Every call, answered or refused, in order.
  static const std::vector<GameServicesRequest>& Requests();
  static void Reset();
};

}  // namespace platform
