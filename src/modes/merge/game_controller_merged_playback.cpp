// The playback of a settled drop: the rules' events become timed steps on the brick objects.
#include <algorithm>
#include <memory>

#include "board/move_helper.h"
#include "engine/log.h"
#include "engine/effects.h"
#include "engine/prefab_registry.h"
#include "engine/time.h"
#include "engine/tween_shortcuts.h"
#include "modes/merge/game_controller_merged.h"

namespace {
// A star brick's sparkle outlives the playback; its object goes after this, unless the effect
// takes itself away.
constexpr float kStarVfxLife = 1.5f;
const std::string kStarVfx = "StarVFX_3";

eng::Vector2 Cell(Vector2Int c) { return {static_cast<float>(c.x), static_cast<float>(c.y)}; }
}  // namespace

// An effect over the field at a cell; it is removed after `life` seconds when it does not
// remove itself.
eng::GameObject* GameController_Merged::SpawnEffect(const std::string& path, Vector2Int cell, eng::Vector2 size,
                                                    float life) {
  eng::RectTransform* parent = fieldTransform.get();
  if (!parent || !eng::PrefabRegistry::Has(path)) return nullptr;
  eng::GameObject* effect = eng::Effects::Spawn(path, parent, GetBrickPosition(Cell(cell)), size, {0.f, 0.f});
  if (effect && eng::Effects::Lifetime(path) <= 0.f) {
    eng::Ref<eng::GameObject> ref(effect);
    MoveHelper::DelayedCall(this, life, [ref] {
      if (eng::GameObject* go = ref.get()) eng::Object::Destroy(go);
    });
  }
  return effect;
}

void GameController_Merged::ShowAllScore() {
  ++scoreEpoch_;
  if (gameState) gameState->ShowAllScore();
}

eng::Task GameController_Merged::_DeferShowScore(int amount, float at, int epoch) {
  const float wait = at - eng::Time::time();
  if (wait > 0.f) co_await eng::Delay(wait);
  if (epoch == scoreEpoch_ && gameState) gameState->ShowHeldScore(amount);
}

void GameController_Merged::BeginPlayback(const DropResult& result, int shownTopBefore) {
  playback_.clear();
  playbackNext_ = 0;
  ++playbackGeneration_;
  // the counters show the move's points as they come: a merge's when its bricks meet (a
  // step of the playback, so a playback cut short shows them at once), the star points when
  // the stars land, after the board has settled
  const float start = eng::Time::time();
  int held = 0;
  for (const MergeEvent& e : result.events)
    if (const auto* added = std::get_if<ScoreAddedEvent>(&e); added && added->amount > 0) held += added->amount;
  if (gameState && held > 0) gameState->HoldBackScore(held, shownTopBefore);
  // the star payments are shown by their own tasks (they land after the board has settled)
  for (const MergeEvent& e : result.events) {
    if (const auto* step = std::get_if<MergeStepEvent>(&e)) {
      AddMergeStep(*step);
    } else if (const auto* added = std::get_if<ScoreAddedEvent>(&e); added && added->amount > 0) {
      const int amount = added->amount, epoch = scoreEpoch_;
      if (added->starBonus)
        RunTask(_DeferShowScore(amount, start + added->time, epoch));
      else
        playback_.push_back({added->time, [this, amount, epoch](bool) {
                               if (epoch == scoreEpoch_ && gameState) gameState->ShowHeldScore(amount);
                             }});
    } else if (const auto* formed = std::get_if<StarFormedEvent>(&e)) {
      const Vector2Int cell = formed->cell;
      playback_.push_back({formed->time, [this, cell](bool instant) {
                             switchClearStarBricks = true;
                             if (instant) return;
                             const eng::Vector2 size = GetBrickSize();
                             SpawnEffect(kStarVfx, cell, size * 1.5f, kStarVfxLife);
                           }});
    } else if (const auto* explosion = std::get_if<StarExplosionEvent>(&e)) {
      AddExplosion(*explosion);
    } else if (const auto* leftovers = std::get_if<StarLeftoversClearedEvent>(&e)) {
      const std::vector<Vector2Int> cells = leftovers->cells;
      playback_.push_back({leftovers->time, [this, cells](bool instant) {
                             for (const Vector2Int& c : cells) {
                               if (!field.Contains(c)) continue;
                               NumberedBrick* brick = field[c].get();
                               field[c].reset();
                               AnimateDestroyBrick(brick, instant);
                             }
                             if (!instant && !cells.empty()) PlaySound(SoundId::Destroying);
                           }});
    } else if (const auto* next = std::get_if<NextPieceEvent>(&e)) {
      const std::vector<int> numbers = next->numbers;
      playback_.push_back({next->time, [this, numbers](bool) { ShowNextBricks(numbers); }});
    } else if (const auto* over = std::get_if<GameOverEvent>(&e)) {
      playback_.push_back({over->time, [this](bool) { CheckGameOver(); }});
    }
  }
  std::stable_sort(playback_.begin(), playback_.end(),
                   [](const PlaybackStep& a, const PlaybackStep& b) { return a.at < b.at; });

  isAnimating = true;
  playbackStart_ = eng::Time::time();
  if (playback_.empty()) {
    EndPlayback();
    return;
  }
  StartCoroutine(MergeBricks(playbackGeneration_));
}

// Lock-step walk: at each step the walks with the most cells left move one cell, so every
// member reaches the target together; then the target shows its new number and punches.
void GameController_Merged::AddMergeStep(const MergeStepEvent& ev) {
  auto event = std::make_shared<const MergeStepEvent>(ev);
  auto walkers = std::make_shared<std::vector<eng::Ref<NumberedBrick>>>();

  playback_.push_back({ev.time, [this, event, walkers](bool) {
                         // the members leave the grid while they travel
                         for (const BrickWalk& w : event->walks) {
                           walkers->push_back(field.Contains(w.from) ? field[w.from] : eng::Ref<NumberedBrick>());
                           if (field.Contains(w.from)) field[w.from].reset();
                         }
                       }});
  for (int s = 0; s < ev.lockSteps; ++s) {
    playback_.push_back({ev.time + static_cast<float>(s) * moveDuration, [this, event, walkers, s](bool instant) {
                           if (instant) return;  // they are gone at the arrival anyway
                           for (std::size_t w = 0; w < walkers->size(); ++w) {
                             NumberedBrick* brick = (*walkers)[w].get();
                             const std::optional<Vector2Int> target = event->WalkTarget(w, s);
                             if (brick && target) brick->DoLocalMove(GetBrickPosition(Cell(*target)));
                           }
                         }});
  }
  playback_.push_back({ev.arriveTime, [this, event, walkers](bool instant) {
                         for (const eng::Ref<NumberedBrick>& w : *walkers)
                           if (NumberedBrick* brick = w.get()) eng::Object::Destroy(brick->gameObject());
                         walkers->clear();
                         NumberedBrick* target = field.Contains(event->into) ? field[event->into].get() : nullptr;
                         if (!target) return;
                         target->SetNumber(event->newNumber);
                         target->SetColorIndex(GetColorIndex(event->newNumber));
                         target->transform()->SetAsLastSibling();
                         if (instant) return;
                         PlaySound(SoundId::Merging);
                         target->DoMergingAnimation();
                       }});
}

// The 3 x 3 explosion around a star brick: the effect shows, the bricks break a moment later.
void GameController_Merged::AddExplosion(const StarExplosionEvent& ev) {
  const Vector2Int center = ev.center;
  const std::vector<Vector2Int> destroyed = ev.destroyed;
  const float effectLife = ev.effectEndTime - ev.time;
  playback_.push_back({ev.time, [this, center, effectLife](bool instant) {
                         if (instant) return;
                         const eng::Vector2 size = GetBrickSize();
                         SpawnEffect(destroyVfx, center, size * 3.f, effectLife);
                       }});
  playback_.push_back({ev.destroyTime, [this, destroyed](bool instant) {
                         for (const Vector2Int& c : destroyed) {
                           if (!field.Contains(c)) continue;
                           NumberedBrick* brick = field[c].get();
                           field[c].reset();
                           AnimateDestroyBrick(brick, instant);
                         }
                         if (!instant && !destroyed.empty()) PlaySound(SoundId::Destroying);
                       }});
}

void GameController_Merged::AnimateDestroyBrick(NumberedBrick* brick, bool instant) {
  if (!brick) return;
  if (instant)
    eng::Object::Destroy(brick->gameObject());
  else
    brick->DoDestroyAnimation();
}

eng::Task GameController_Merged::MergeBricks(int generation) {
  while (generation == playbackGeneration_ && IsPlayingBack()) {
    // waits are measured from the drop, so frame rounding never adds up along the playback
    const float wait = playbackStart_ + playback_[playbackNext_].at - eng::Time::time();
    if (wait > 1e-5f) {
      co_await eng::Delay(wait);
      continue;
    }
    const std::size_t i = playbackNext_++;
    std::function<void(bool)> run = std::move(playback_[i].run);
    if (run) run(false);
    if (generation == playbackGeneration_ && !playback_.empty() && !IsPlayingBack()) EndPlayback();
  }
}

void GameController_Merged::FinishPlayback() {
  if (!IsPlayingBack()) return;
  // the routine notices the new generation and stops by itself (it may be the caller)
  const int generation = ++playbackGeneration_;
  while (generation == playbackGeneration_ && IsPlayingBack()) {
    const std::size_t i = playbackNext_++;
    std::function<void(bool)> run = std::move(playback_[i].run);
    if (run) run(true);
  }
  // the bricks stand in their cells at rest, whatever moves were under way
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y)
      if (NumberedBrick* brick = field[{x, y}].get()) {
        eng::Tweens::Kill(brick->transform());
        brick->transform()->SetLocalScale(eng::Vector3::one());
        brick->Rect()->anchoredPosition = GetBrickPosition({static_cast<float>(x), static_cast<float>(y)});
      }
  if (generation == playbackGeneration_ && !playback_.empty()) EndPlayback();
}

float GameController_Merged::PlaybackTimeLeft() const {
  if (!IsPlayingBack()) return 0.f;
  return std::max(0.f, playbackStart_ + playback_.back().at - eng::Time::time());
}

void GameController_Merged::EndPlayback() {
  playback_.clear();
  playbackNext_ = 0;
  isAnimating = false;
  switchClearStarBricks = false;
  // the bricks must show the settled board; should they not, the board is drawn again from it
  bool same = board_.field.Size() == field.Size();
  for (int x = 0; same && x < field.width; ++x)
    for (int y = 0; same && y < field.height; ++y) {
      const NumberedBrick* brick = field[{x, y}].get();
      same = (brick ? brick->Number() : 0) == board_.field[{x, y}];
    }
  if (!same) {
    eng::Debug::LogWarning("[GameController_Merged] The bricks did not match the board after a move; redrawn");
    ClearBoardView();
    SpawnBoardView(false);
  }
}
