#pragma once
// The desktop placeholder "video": a countdown the player may cut short with the close button.
// Closing before the end means the video was not watched; closing after it means it was.
#include <functional>
#include <string>

namespace platform {

class AdPlayback {
 public:
  enum class State { Playing, Ended, Closed };

  explicit AdPlayback(float durationSeconds);

  // Advances the countdown by real (unscaled) time: ads run while the game is paused.
  void Tick(float dt);
  // The close button. Ignored once closed.
  void PressClose();

  State state() const { return state_; }
  bool closed() const { return state_ == State::Closed; }
  // Meaningful once closed.
  bool watched() const { return watched_; }
  float duration() const { return duration_; }
  float elapsed() const { return elapsed_; }
  // Whole seconds left, rounded up (5, 4, ... 1, then 0 at the end).
  int countdown() const;
  // 0 at the start, 1 at the end.
  float progress() const;

 private:
  State state_ = State::Playing;
  float duration_;
  float elapsed_ = 0;
  bool watched_ = false;
};

// What the placeholder's view draws each frame.
struct AdViewState {
  std::string placement;
  int countdown = 0;
  float progress = 0;
  bool ended = false;  // the video ran to its end; closing now earns the reward
};

// Drawn by the UI layer (a full-screen canvas above everything, see kOverlaySortingOrder).
// The view calls back through the callbacks it was opened with.
class IAdView {
 public:
  struct Callbacks {
    std::function<void()> close;  // the close button
    std::function<void()> click;  // a press on the video itself
  };
  virtual ~IAdView() = default;
  virtual void Open(const AdViewState& state, Callbacks callbacks) = 0;
  virtual void Refresh(const AdViewState& state) = 0;
  virtual void Close() = 0;
};

// Sorting order of the stand-ins' full-screen overlays: above every game canvas.
inline constexpr int kOverlaySortingOrder = 30000;

}  // namespace platform
