#pragma once
// The saved state of one board, stored as one JSON text under the game id after every move.
// Visit lists the saved fields in their saved order; the JSON helper reads and writes through it.
// Not to be confused with the app-status enumeration GameManager::GameState.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// One undo snapshot: the board as of the last save before a move or booster.
struct GameSave {
  int score = 0;
  std::vector<int> field;
  std::vector<int> nextBricks;

  template <class V>
  void Visit(V& v) {
    v("score", score);
    v("field", field);
    v("nextBricks", nextBricks);
  }
  bool operator==(const GameSave&) const = default;
};

class GameState {
 public:
  // Raised by the Score and TopScore setters; the score counters listen. Never stored.
  class Event {
   public:
    Event() = default;
    // a copied record starts without listeners: they belong to the original
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    int Add(std::function<void()> handler) {
      handlers_.emplace_back(++lastId_, std::move(handler));
      return lastId_;
    }
    void Remove(int id) {
      std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void Invoke() const {
      const auto copy = handlers_;  // a handler may unsubscribe itself
      for (const auto& h : copy)
        if (h.second) h.second();
    }
    int Count() const { return static_cast<int>(handlers_.size()); }

   private:
    std::vector<std::pair<int, std::function<void()>>> handlers_;
    int lastId_ = 0;
  };

  GameState() = default;
  GameState(const GameState&) = default;
  GameState& operator=(const GameState&) = default;
  virtual ~GameState() = default;

  Event StateUpdate;

  // Saved fields, in saved order. Write score and topScore through their setters.
  int score = 0;
  int topScore = 0;
  std::vector<int> field;       // column by column: x * rows + y; 0 empty, else the number
  std::vector<int> nextBricks;  // the waiting next bricks, in holder order
  std::vector<GameSave> fieldSaves;  // undo stack, oldest first
  bool isGameOver = false;
  std::string themeId;
  int countContinue = 0;
  int stars = 0;

  template <class V>
  void Visit(V& v) {
    v("score", score);
    v("topScore", topScore);
    v("field", field);
    v("nextBricks", nextBricks);
    v("fieldSaves", fieldSaves);
    v("isGameOver", isGameOver);
    v("themeId", themeId);
    v("countContinue", countContinue);
    v("stars", stars);
  }

  int Score() const { return score; }
  void SetScore(int value);
  int TopScore() const { return topScore; }
  void SetTopScore(int value);
  bool IsGameOver() const { return isGameOver; }
  void SetIsGameOver(bool value) { isGameOver = value; }
  const std::string& ThemeId() const { return themeId; }
  void SetThemeId(std::string value) { themeId = std::move(value); }
  int CountContinue() const { return countContinue; }
  void SetCountContinue(int value) { countContinue = value; }
  int Stars() const { return stars; }
  void SetStars(int value) { stars = value; }

  // What the score counters show: the score less the points a settled move has earned but the
  // player has not seen arrive yet (a merge before its bricks meet, star points before the stars
  // land). The board holds points back and shows them at their moments. Never stored.
  int ShownScore() const { return score > heldBack_ ? score - heldBack_ : 0; }
  int ShownTopScore() const { return heldBack_ > 0 ? std::max(topShown_, ShownScore()) : topScore; }
  // `shownTopBefore` is what the top counter showed before the move raised the scores.
  void HoldBackScore(int amount, int shownTopBefore);
  void ShowHeldScore(int amount);
  void ShowAllScore();

  std::vector<int> GetField() const { return field; }
  std::vector<int> GetNextBricks() const { return nextBricks; }
  void SetField(const std::vector<int>& value) { field = value; }
  void SetNextBricks(const std::vector<int>& value) { nextBricks = value; }

  // Pushes {score, field, nextBricks} on the undo stack. The stack has no bound.
  virtual void SaveGameState();
  // Pops the top snapshot into score (without StateUpdate), field and nextBricks and clears
  // the game-over flag; false, changing nothing, when the stack is empty.
  virtual bool UndoGameState();
  virtual void ClearSave();
  // Marks the game over and drops the undo stack, so the next start begins a new game.
  void Reset();

  // The saved fields only; the event and the held-back points are not part of the record.
  bool SameRecord(const GameState& o) const {
    return score == o.score && topScore == o.topScore && field == o.field && nextBricks == o.nextBricks &&
           fieldSaves == o.fieldSaves && isGameOver == o.isGameOver && themeId == o.themeId &&
           countContinue == o.countContinue && stars == o.stars;
  }

 private:
  int heldBack_ = 0;
  int topShown_ = 0;
};
