#pragma once
// One cell of the rings board, and the look of the next piece: three concentric ring slots
// (big, middle, small) in theme colours. The cell shows a state; the rules decide it. Clearing
// a colour empties its slots at once and fades their rings a moment later. A theme with fewer
// ring colours than the board can draw is refused: the default theme's ring colours stand in.
#include <vector>

#include "board/numbered_brick.h"
#include "board/trigger_animator.h"
#include "engine/image.h"
#include "engine/task.h"
#include "modes/rings/rings_rules.h"

// One ring slot's view: its image and the animator that plays "SetColor" and "Fade".
class Ring : public eng::Component {
 public:
  static inline const std::string kFade = "Fade";
  static inline const std::string kSetColor = "SetColor";

  eng::Ref<eng::Image> image;
  eng::Ref<TriggerAnimator> animator;

  void SetColor(eng::Color color);
  void Fade();
  void Clear();

  void Awake() override;
  bool WantsUpdate() const override { return false; }
};

class RingsController : public NumberedBrick {
 public:
  static constexpr int emptyColor = RingsRules::kEmpty;
  static constexpr float kClearDelay = 0.25f;
  // The board draws up to this many colours, so a theme must carry them all.
  static constexpr int kRingColors = 8;
  static inline const std::string kClear = "Clear";

  // Set in the object template.
  eng::Ref<Ring> bigRing, middleRing, smallRing;
  eng::Ref<eng::Image> imageBigRing, imageMiddleRing, imageSmallRing;
  eng::Ref<eng::GameObject> outline;   // shown while the cell takes the held piece
  eng::Ref<eng::Image> animatedImage;  // tinted and flashed by "Clear"

  RingsRules::Cell ringStates = RingsRules::kEmptyCell;

  std::vector<Ring*> Rings() const;
  eng::Vector3 Position() const;
  bool IsFull() const { return RingsRules::IsFull(ringStates); }
  bool IsEmpty() const { return RingsRules::IsEmpty(ringStates); }
  int FreeStates() const { return RingsRules::FreeStates(ringStates); }
  bool IsFullSameColor() const { return RingsRules::IsFullSameColor(ringStates); }
  std::vector<int> GetColors() const { return RingsRules::GetColors(ringStates); }
  bool CanMerge(const RingsRules::Cell& values) const { return RingsRules::CanMerge(ringStates, values); }

  // The piece's rings written in and shown; a cell it fills with one colour flashes in it.
  void Merge(const RingsRules::Cell& values);
  // One empty slot filled (the next piece is built this way).
  void Merge(int index, int value);
  // Shows this state at once, with no effect (a load, an undo).
  void SetState(const RingsRules::Cell& state);
  // Every colour in the cell cleared (each once).
  void Clear();
  // The colour's slots empty now; 0.25 s later the cell flashes in it and their rings fade.
  void Clear(int color);
  void Highlight(bool value);
  void Animate(int color);
  void UpdateColors(const ThemePreset& theme) override;

  // The ring effects of the clears; the rings stay enlarged until reset.
  void Effect_Rotate_ScaleUp_SmallRing();
  void Effect_ScaleUp_MiddleRing();
  void Effect_ScaleUp_BigRing();
  void ResetScale_BigRing();
  void ResetScale_MiddleRing();
  void ResetScale_SmallRing();
  void ResetScales();

  // The ring colours of a theme, or the default theme's when it has too few.
  static const std::vector<eng::Color>& RingColors(const ThemePreset& theme);

 private:
  eng::Task ClearColors(std::vector<int> slots, int color);
  eng::Task _Update_Effect_Rotate_ScaleUp(eng::Ref<eng::Image> image, float startAngle, float scaleStep);
  eng::Task _Update_Effect_ScaleUp(eng::Ref<eng::Image> image);
  void Show();
  void StartEffect(eng::Task&& routine);

  std::vector<uint64_t> effects_;
};
