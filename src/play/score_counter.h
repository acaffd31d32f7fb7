#pragma once
// Keeps the current board's score on screen: follows the saved state of the current game id
// and rewrites its text whenever that state's score changes.
#include <memory>

#include "core/event.h"
#include "engine/object.h"
#include "engine/text.h"

class GameState;

class ScoreCounter : public eng::Component {
 public:
  eng::Ref<eng::Text> label;      // the plain text of this object
  eng::Ref<eng::Text> textScore;  // the styled text
  std::shared_ptr<GameState> currentGameState;

  // Writes the number into the styled text and returns it.
  virtual int Value();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 protected:
  void OnProgressUpdate();
  void OnStateUpdate();
  EventToken progressToken_ = 0;
  int stateHandler_ = 0;
};

// The same for the top score; in Classic it also raises the best score (never lowers it).
class TopScoreCounter : public ScoreCounter {
 public:
  eng::Ref<eng::Text> textTopScore;
  int Value() override;
};
