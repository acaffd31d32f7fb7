#pragma once
// The sprite side of a collect flight: each sprite of a call gets its own routine that waits a
// random moment, springs out of the start point, flies to the target, settles and goes back to
// its pool. The pools of a flight object's templates live under the object itself, inside the
// overlay, so a flight that outlives its scene still finds its pool.
#include <memory>
#include <optional>
#include <vector>

#include "core/event.h"
#include "core/services_rewards.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/tween.h"

namespace flights {

// Canvas pixels per world unit of the flights (a view ten units high).
inline constexpr float kUnit = RewardsServices::kUnit;

// The timing and shape of one sprite's trip. Waits are in scaled game time.
struct SpriteMotion {
  float preWait = 0;                   // before the random delay
  float delayMin = 0, delayMax = 0.15f;
  float spawnScale = 1;
  float growTo = -1;                   // scale tween on spawn; < 0: none
  float growTime = 0.25f;
  bool burst = true;                   // spring to a random point within kBurstRadius first
  float afterBurst = 0.15f;            // wait delay + this after the burst starts
  float flightTime = 0.5f;
  float afterFlight = 0.25f;           // wait after the flight starts
  float settleTo = -1;                 // scale tween after that wait; < 0: none
  float settleTime = 0.25f;            // its length
  float settleWait = 0.25f;            // wait after the settle starts (or instead of it)
};
inline constexpr float kBurstRadius = 0.9f;   // world units
inline constexpr float kDespawnDelay = 0.25f;

class FlightObject : public eng::Component {
 public:
  // The current target of plain flights, world (canvas) coordinates.
  eng::Vector2 last;
  // Sprites of the latest call.
  int count = 0;
  eng::Prefab pItem;

  // Raised as each sprite reaches the end of its flight, with the point it reached.
  Event<eng::Vector2> SpriteLanded;
  // Sprites on their way (spawned and not yet given back).
  int InFlight() const { return *inFlight_; }

  // Sprites whose routines stop with the object go back to their pool at once.
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }

 protected:
  // `end` empty: the sprite flies to `last` as it holds when the flight starts. As a routine
  // the sprite stops when the object is disabled; as a task only when it is destroyed.
  void StartSprites(int n, const eng::Prefab& item, eng::Vector2 first, std::optional<eng::Vector2> end,
                    const SpriteMotion& motion, bool asRoutine = true);

 private:
  eng::Task SpriteRoutine(eng::Prefab item, eng::Vector2 first, std::optional<eng::Vector2> end, SpriteMotion m,
                          bool asRoutine);
  eng::GameObject* Spawn(const eng::Prefab& item, eng::Vector2 at);
  std::shared_ptr<int> inFlight_ = std::make_shared<int>(0);
  std::vector<eng::Ref<eng::GameObject>> routineSprites_;
};

// A uniformly random point inside the unit circle.
eng::Vector2 InsideUnitCircle();

}  // namespace flights
