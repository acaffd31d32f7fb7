/*
 * Listens on two levels: a progress update picks the GameState of the current game id, and that
 * state's own updates rewrite the number. Both end in the virtual Value, through which
 * TopScoreCounter puts its own figure into the same flow. OnDestroy gives up both subscriptions.
 */
#include "play/score_counter.h"

#include <string>

#include "core/game_state.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/user_progress.h"

void ScoreCounter::Awake() {
  if (!GetComponent<eng::Text>()) gameObject()->AddComponent<eng::Text>();
}

void ScoreCounter::Start() {
  label = GetComponent<eng::Text>();
  OnProgressUpdate();
  eng::Ref<ScoreCounter> self(this);
  progressToken_ = UserProgress::Current().ProgressUpdate.Subscribe([self] {
    if (self) self->OnProgressUpdate();
  });
}

void ScoreCounter::OnProgressUpdate() {
  UserProgress& progress = UserProgress::Current();
  std::shared_ptr<GameState> state = progress.GetGameState<GameState>(progress.CurrentGameId());
  // The handler belongs to the old state, so it is removed before currentGameState changes;
  // otherwise the previous board would go on triggering updates.
  if (currentGameState && stateHandler_) currentGameState->StateUpdate.Remove(stateHandler_);
  stateHandler_ = 0;
  currentGameState = state;
  // With no state the texts keep their last content.
  if (!currentGameState) return;
  OnStateUpdate();
  eng::Ref<ScoreCounter> self(this);
  stateHandler_ = currentGameState->StateUpdate.Add([self] {
    if (self) self->OnStateUpdate();
  });
}

void ScoreCounter::OnStateUpdate() {
  const int v = Value();
  if (label) label->text = std::to_string(v);
}

int ScoreCounter::Value() {
  const int score = currentGameState ? currentGameState->ShownScore() : 0;
  if (textScore) textScore->text = std::to_string(score);
  return score;
}

void ScoreCounter::OnDestroy() {
  UserProgress::Current().ProgressUpdate.Unsubscribe(progressToken_);
  if (currentGameState && stateHandler_) currentGameState->StateUpdate.Remove(stateHandler_);
  stateHandler_ = 0;
  currentGameState.reset();
}

int TopScoreCounter::Value() {
  const int top = currentGameState ? currentGameState->TopScore() : 0;
  const int shown = currentGameState ? currentGameState->ShownTopScore() : 0;
  if (textTopScore) textTopScore->text = std::to_string(shown);
  GameManager* gm = GameManager::Instance();
  // Compares top, not the shown figure: with a best of 500, a top of 480 changes nothing and 520
  // is stored.
  if (gm && gm->game_mode == 0 && top >= GameData::BestScore()) GameData::SetBestScore(top);
  return shown;
}
