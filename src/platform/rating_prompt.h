#pragma once
// The rate-the-game prompt: a small dialog (rate, not now, never) whose answer goes back to
// the caller on the frame loop. Drawn by the UI layer through IRatingView; with no view
// installed (headless) the setting rating.headless_answer ("rate", "not_now" or "never",
// default "not_now") answers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The prompt's result kinds, numbered as the game stores and logs them.
enum class RatePopupResult { Rated = 0, NotNow = 1, Never = 2, NativeShown = 3, NativeFailed = 4 };
const char* RatePopupResultName(RatePopupResult r);

class IRatingView {
 public:
  virtual ~IRatingView() = default;
  // The view calls `answer` once with Rated, NotNow or Never.
  virtual void Open(std::function<void(RatePopupResult)> answer) = 0;
  virtual void Close() = 0;
};

class RatingPrompt {
 public:
  using Callback = std::function<void(RatePopupResult result, const std::string& message)>;
  using ViewFactory = std::function<std::unique_ptr<IRatingView>()>;

  // A second request while the dialog is open gets NativeFailed with a message.
  static void Show(Callback closed);
  static bool IsOpen();
  static void SetViewFactory(ViewFactory factory);

  // Every answer given, in order (tests).
  static const std::vector<RatePopupResult>& Answers();
  static void Reset();
};

// Whether the web is reachable, from the setting web.reachable (default true).
class WebReachability {
 public:
  static bool IsReachable();
};

}  // namespace platform
