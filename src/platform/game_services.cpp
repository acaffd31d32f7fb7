/*
 * Answers sign-in, score and profile requests from one process-wide state that is mirrored to a
 * JSON record on disk. A request is noted first, then worked out at once against that state, and
 * the answer is posted to the frame loop; sign-in differs in that its state change happens inside
 * the posted step. The record is read on first need, so code that touches the boards calls Load
 * beforehand, and Save writes the whole record after a change. Posted answers carry a generation
 * number, which lets Reset silence those still waiting.
 */
#include "platform/game_services.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "platform/data_folder.h"
#include "platform/frame_loop.h"

namespace platform {
namespace {

constexpr const char* kFile = "game_services.json";

struct Entry {
  std::string id;
  std::string name;
  long long score = 0;
};

struct State {
  bool loaded = false;
  bool signedIn = false;
  bool signingIn = false;
  // Callbacks of sign-in calls made while an attempt is pending; they share its one outcome.
  std::vector<std::function<void(bool)>> signInWaiting;
  std::string playerId;
  std::string playerName;
  // Board id -> entries, in the order first submitted.
  std::vector<std::pair<std::string, std::vector<Entry>>> boards;
  std::unique_ptr<ILeaderboardView> view;
  GameServices::ViewFactory viewFactory;
  std::vector<std::string> screens;
  std::vector<GameServicesRequest> requests;
  // Goes up by one with each Reset, so a posted callback can tell that the state it was made for
  // is gone.
  uint64_t generation = 0;
};

State& S() {
  static State s;
  return s;
}

void Load() {
  auto& s = S();
  if (s.loaded) return;
  // Set before reading, so a missing or unreadable record is tried once and not on every request.
  s.loaded = true;
  auto text = DataFolder::Read(kFile);
  if (!text) return;
  // With exceptions switched off, bad JSON comes back as a discarded value, which the next check
  // catches.
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    eng::Debug::LogWarning("[GameServices] The local record is unreadable; it was moved aside and a fresh one started");
    // Save writes under this same name, so the unreadable record has to leave it before a fresh
    // one is stored.
    DataFolder::MoveAside(kFile);
    return;
  }
  if (auto p = doc.find("player"); p != doc.end() && p->is_object()) {
    s.playerId = p->value("id", "");
    s.playerName = p->value("name", "");
  }
  if (auto b = doc.find("leaderboards"); b != doc.end() && b->is_object()) {
    for (auto it = b->begin(); it != b->end(); ++it) {
      if (!it->is_array()) continue;
      std::vector<Entry> entries;
      for (const auto& e : *it) {
        // The id is what ties an entry to a player, so an entry without a text id is skipped while
        // the rest of the board is kept.
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) continue;
        Entry en;
        en.id = e["id"].get<std::string>();
        en.name = e.value("name", "");
        // A score that is missing or not a whole number, such as 4.5 or a text, counts as 0.
        en.score = e.contains("score") && e["score"].is_number_integer() ? e["score"].get<long long>() : 0;
        entries.push_back(std::move(en));
      }
      s.boards.emplace_back(it.key(), std::move(entries));
    }
  }
}

// Writes player and boards in full each time. Load must have run before, or boards still on disk
// would be overwritten by an empty list.
bool Save() {
  auto& s = S();
  nlohmann::ordered_json doc;
  doc["player"] = {{"id", s.playerId}, {"name", s.playerName}};
  auto& boards = doc["leaderboards"];
  // Makes an empty set of boards come out as {} and not null, which Load would not accept as an
  // object.
  boards = nlohmann::ordered_json::object();
  for (const auto& [id, entries] : s.boards) {
    auto arr = nlohmann::ordered_json::array();
    for (const auto& e : entries) arr.push_back({{"id", e.id}, {"name", e.name}, {"score", e.score}});
    boards[id] = std::move(arr);
  }
  // The replace handler swaps invalid UTF-8 in a name for the replacement character; the default
  // handler would throw.
  return DataFolder::WriteAtomic(kFile, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The pointer leads into the boards vector, so adding a board may invalidate it. Null means that
// no score was ever kept under this id.
std::vector<Entry>* FindBoard(const std::string& id) {
  for (auto& [bid, entries] : S().boards)
    if (bid == id) return &entries;
  return nullptr;
}

// Twenty hex digits give 80 random bits. Sign-in calls this just when the record holds no id, so a
// player keeps one id across runs.
std::string NewPlayerId() {
  std::random_device rd;
  std::uniform_int_distribution<unsigned> hex(0, 15);
  std::string id;
  for (int i = 0; i < 20; ++i) id += "0123456789abcdef"[hex(rd)];
  return id;
}

// Sorts a copy, leaving the stored order alone. Ties share a rank and the next rank skips ahead:
// scores 50, 40, 40, 10 get ranks 1, 2, 2, 4. The sort is stable, so equal scores stay in stored
// order.
LeaderboardBoard Ranked(const std::string& id, const std::vector<Entry>& entries) {
  std::vector<Entry> sorted = entries;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.score > b.score; });
  LeaderboardBoard board{id, {}};
  int rank = 0;
  long long last = 0;
  for (size_t i = 0; i < sorted.size(); ++i) {
    // Equal scores share a rank.
    if (i == 0 || sorted[i].score != last) rank = static_cast<int>(i) + 1;
    last = sorted[i].score;
    board.rows.push_back({rank, sorted[i].name, sorted[i].score, sorted[i].id == S().playerId});
  }
  return board;
}

// The result points into `board`, so the board must outlive it.
const LeaderboardRow* PlayerRow(const LeaderboardBoard& board) {
  for (const auto& r : board.rows)
    if (r.isPlayer) return &r;
  return nullptr;
}

template <class F>
void PostGuarded(F fn) {
  // The generation is taken when posting and compared when running; a Reset in between makes them
  // differ and `fn` is dropped. The lambda is mutable so that `fn` may move its captured results
  // out, and it goes into a std::function, so those captures must be copyable.
  uint64_t generation = S().generation;
  FrameLoop::Post([generation, fn = std::move(fn)]() mutable {
    if (generation == S().generation) fn();
  });
}

void Note(GameServicesRequest::Kind kind, const std::string& board = "", long long value = 0) {
  S().requests.push_back({kind, board, value});
}

// An empty `only` means all boards. The request is noted even when it is refused for being signed
// out.
bool OpenScreen(const std::string& only) {
  auto& s = S();
  Note(GameServicesRequest::Kind::ShowScreen, only);
  if (!s.signedIn) {
    eng::Debug::LogWarning("[GameServices] Leaderboard screen asked while signed out");
    return false;
  }
  Load();
  std::vector<LeaderboardBoard> boards;
  for (const auto& [id, entries] : s.boards)
    if (only.empty() || id == only) boards.push_back(Ranked(id, entries));
  // A board without scores still opens, as an empty table under the requested id.
  if (!only.empty() && boards.empty()) boards.push_back({only, {}});
  s.screens.push_back(only);
  // At most one view is held, so an earlier screen is closed before the next one is made.
  if (s.view) s.view->Close();
  s.view.reset();
  if (!s.viewFactory) return true;  // headless: nothing to look at, the request is recorded
  s.view = s.viewFactory();
  // A factory may give no view; the screen still counts as shown.
  if (!s.view) return true;
  uint64_t generation = s.generation;
  // Destroying the view inside its own callback would delete an object whose code is still
  // running, hence the second trip through the frame loop. By then a Reset or an earlier close may
  // have removed the view, so both are checked.
  s.view->Open(boards, [generation] {
    // The view's own button: close after this frame's input, not inside the view's callback.
    FrameLoop::Post([generation] {
      if (generation != S().generation || !S().view) return;
      S().view->Close();
      S().view.reset();
    });
  });
  return true;
}

}  // namespace

const char* GameServicesErrorName(GameServicesError e) {
  switch (e) {
    case GameServicesError::NotLoggedIn: return "NotLoggedIn";
    case GameServicesError::Success: return "Success";
    case GameServicesError::AchievementSubmitFailed: return "AchievementSubmitFailed";
    case GameServicesError::AchievementAlreadySubmitted: return "AchievementAlreadySubmitted";
    case GameServicesError::ScoreSubmitFailed: return "ScoreSubmitFailed";
  }
  // Reached just for a number cast to the enum that matches none of its members.
  return "ScoreSubmitFailed";
}

bool GameServices::IsSignedIn() { return S().signedIn; }

void GameServices::SignIn(std::function<void(bool)> done) {
  auto& s = S();
  Note(GameServicesRequest::Kind::SignIn);
  if (s.signedIn) {
    // Posted even though the answer is known, so the caller sees the same order of events as in a
    // real sign-in.
    PostGuarded([done = std::move(done)] {
      if (done) done(true);
    });
    return;
  }
  s.signInWaiting.push_back(std::move(done));
  // An attempt is already on its way and will answer this caller too.
  if (s.signingIn) return;
  s.signingIn = true;
  // Both settings are read at the time of the call; changing them before the answer arrives does
  // not affect this attempt.
  bool succeeds = eng::Settings::GetBool("gameservices.sign_in", true);
  std::string name = eng::Settings::GetString("gameservices.player_name", "Player");
  PostGuarded([succeeds, name] {
    auto& st = S();
    st.signingIn = false;
    bool ok = succeeds;
    if (ok) {
      Load();
      if (st.playerId.empty()) st.playerId = NewPlayerId();
      st.playerName = name;
      // Entries carry a copy of the name, so the player's old entries are brought in line with the
      // current one.
      for (auto& [id, entries] : st.boards)
        for (auto& e : entries)
          if (e.id == st.playerId) e.name = name;
      // A failed save is only warned about; the sign-in itself still succeeds.
      if (!Save()) eng::Debug::LogWarning("[GameServices] The local record could not be saved");
      st.signedIn = true;
      eng::Debug::Log("[GameServices] Signed in");
    } else {
      eng::Debug::LogWarning("[GameServices] Sign-in failed");
    }
    // The queue is emptied before the callbacks run, because one of them may call SignIn again,
    // and adding to a vector while looping over it would invalidate the loop.
    auto waiting = std::move(st.signInWaiting);
    st.signInWaiting.clear();
    for (auto& fn : waiting)
      if (fn) fn(ok);
  });
}

std::string GameServices::PlayerId() { return S().signedIn ? S().playerId : std::string(); }
std::string GameServices::PlayerName() { return S().signedIn ? S().playerName : std::string(); }

// With a best of 120, submitting 150 replaces it and saves, while 100 or 120 changes nothing,
// skips the write and still answers Success.
void GameServices::SubmitScore(const std::string& leaderboard, long long score,
                               std::function<void(bool, GameServicesError)> done) {
  auto& s = S();
  Note(GameServicesRequest::Kind::SubmitScore, leaderboard, score);
  GameServicesError result = GameServicesError::Success;
  if (!s.signedIn) {
    result = GameServicesError::NotLoggedIn;
  } else if (leaderboard.empty()) {
    eng::Debug::LogWarning("[GameServices] Score submitted to a leaderboard without a name");
    result = GameServicesError::ScoreSubmitFailed;
  } else {
    Load();
    auto* board = FindBoard(leaderboard);
    if (!board) {
      s.boards.emplace_back(leaderboard, std::vector<Entry>{});
      // Taken after the insertion, since growing the vector may move every board.
      board = &s.boards.back().second;
    }
    auto it = std::find_if(board->begin(), board->end(), [&](const Entry& e) { return e.id == s.playerId; });
    bool changed = false;
    // A first score is kept whatever its value, even 0 or below.
    if (it == board->end()) {
      board->push_back({s.playerId, s.playerName, score});
      changed = true;
    } else if (score > it->score) {
      it->score = score;
      changed = true;
    }
    if (changed && !Save()) result = GameServicesError::ScoreSubmitFailed;
  }
  PostGuarded([result, done = std::move(done)] {
    if (done) done(result == GameServicesError::Success, result);
  });
}

// The rank is fixed at the time of the call; a score submitted before the callback runs does not
// alter it.
void GameServices::GetPlayerRank(const std::string& leaderboard, std::function<void(long long)> done) {
  Note(GameServicesRequest::Kind::GetRank, leaderboard);
  long long rank = 0;
  if (S().signedIn) {
    Load();
    if (auto* b = FindBoard(leaderboard)) {
      LeaderboardBoard ranked = Ranked(leaderboard, *b);
      if (auto* row = PlayerRow(ranked)) rank = row->rank;
    }
  }
  PostGuarded([rank, done = std::move(done)] {
    if (done) done(rank);
  });
}

// Reads the stored entry directly, as no ranking is needed.
void GameServices::GetPlayerScore(const std::string& leaderboard, std::function<void(long long)> done) {
  Note(GameServicesRequest::Kind::GetScore, leaderboard);
  long long score = 0;
  if (S().signedIn) {
    Load();
    if (auto* b = FindBoard(leaderboard))
      for (const auto& e : *b)
        if (e.id == S().playerId) score = e.score;
  }
  PostGuarded([score, done = std::move(done)] {
    if (done) done(score);
  });
}

void GameServices::LoadScores(const std::string& leaderboard, std::function<void(std::vector<LeaderboardScore>)> done) {
  Note(GameServicesRequest::Kind::LoadScores, leaderboard);
  std::vector<LeaderboardScore> scores;
  if (S().signedIn) {
    Load();
    if (auto* b = FindBoard(leaderboard)) {
      std::vector<Entry> sorted = *b;
      // Ranked rows carry no player id, so the entries are sorted again here and paired with the
      // rows by index. That holds only while this comparison and the one in Ranked give the same
      // order, ties included.
      std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& x, const Entry& y) { return x.score > y.score; });
      const LeaderboardBoard ranked = Ranked(leaderboard, *b);
      for (size_t i = 0; i < sorted.size(); ++i)
        scores.push_back({ranked.rows[i].rank, sorted[i].id, sorted[i].score, eng::Format::N0(sorted[i].score)});
    }
  }
  PostGuarded([scores = std::move(scores), done = std::move(done)]() mutable {
    if (done) done(std::move(scores));
  });
}

void GameServices::LoadUsers(const std::vector<std::string>& ids, std::function<void(std::vector<UserProfile>)> done) {
  Note(GameServicesRequest::Kind::LoadUsers);
  std::vector<UserProfile> profiles;
  if (S().signedIn) {
    Load();
    // An id asked for twice yields two profiles. The name comes from the first board that has the
    // id.
    for (const std::string& id : ids) {
      bool found = false;
      for (const auto& [bid, entries] : S().boards) {
        for (const auto& e : entries)
          if (e.id == id) {
            profiles.push_back({e.id, e.name});
            found = true;
            break;
          }
        if (found) break;
      }
    }
  }
  PostGuarded([profiles = std::move(profiles), done = std::move(done)]() mutable {
    if (done) done(std::move(profiles));
  });
}

bool GameServices::ShowLeaderboardsUI() { return OpenScreen(""); }

bool GameServices::ShowLeaderboardUI(const std::string& leaderboard) {
  if (leaderboard.empty()) return OpenScreen("");
  return OpenScreen(leaderboard);
}

// Stays false without a view factory, even after a screen request that returned true.
bool GameServices::IsLeaderboardScreenOpen() { return S().view != nullptr; }

void GameServices::SetViewFactory(ViewFactory factory) { S().viewFactory = std::move(factory); }

// Works while signed out too, and nothing is noted as a request.
std::vector<LeaderboardBoard> GameServices::Boards() {
  Load();
  std::vector<LeaderboardBoard> out;
  for (const auto& [id, entries] : S().boards) out.push_back(Ranked(id, entries));
  return out;
}

// A reference to the live list: later screens appear in it and Reset empties it.
const std::vector<std::string>& GameServices::ScreensShown() { return S().screens; }

const std::vector<GameServicesRequest>& GameServices::Requests() { return S().requests; }

void GameServices::Reset() {
  auto& s = S();
  if (s.view) s.view->Close();
  // Carried over the wipe below; starting again at 0 would let a callback posted under generation
  // 0 pass its check. The file is not touched, so the next Load reads it again.
  uint64_t generation = s.generation + 1;
  s = State{};
  s.generation = generation;
}

}  // namespace platform
