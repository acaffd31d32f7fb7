#include "board/restart_button.h"

#include "core/game_state.h"
#include "core/user_progress.h"
#include "engine/button.h"
#include "engine/scene_manager.h"

void RestartButton::Start() {
  eng::Ref<RestartButton> self(this);
  if (auto* button = GetComponent<eng::Button>())
    button->onClick.AddListener([self] {
      if (self) self->Restart();
    });
}

void RestartButton::Restart() {
  UserProgress& progress = UserProgress::Current();
  const std::string id = progress.CurrentGameId();
  // no saved board (never played, or unreadable): nothing to mark, the reload starts a new one
  if (std::shared_ptr<GameState> state = progress.GetGameState<GameState>(id)) {
    state->Reset();
    progress.SaveGameState(id);
  }
  progress.Save();
  // at the start of the next frame, not under the tap that is still being handled
  eng::SceneManager::LoadSceneAsync(eng::SceneManager::GetActiveSceneName());
}
