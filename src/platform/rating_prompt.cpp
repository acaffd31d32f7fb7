/*
 * Runs one rating dialog at a time. Show opens a view, or takes the headless setting when there is
 * none, and both ways lead to Answer, which posts the result to the frame loop, closes the view,
 * records the answer and then calls the caller.
 */
#include "platform/rating_prompt.h"

#include <utility>

#include "engine/log.h"
#include "engine/settings.h"
#include "platform/frame_loop.h"

namespace platform {
namespace {

struct State {
  bool open = false;
  RatingPrompt::Callback closed;
  std::unique_ptr<IRatingView> view;
  RatingPrompt::ViewFactory viewFactory;
  std::vector<RatePopupResult> answers;
  uint64_t generation = 0;
};

State& S() {
  static State s;
  return s;
}

RatePopupResult HeadlessAnswer() {
  std::string a = eng::Settings::GetString("rating.headless_answer", "not_now");
  if (a == "rate") return RatePopupResult::Rated;
  if (a == "never") return RatePopupResult::Never;
  if (a != "not_now") eng::Debug::LogWarning("[RatingPrompt] rating.headless_answer '" + a + "' is unknown; not now is answered");
  return RatePopupResult::NotNow;
}

void Answer(uint64_t generation, RatePopupResult result) {
  FrameLoop::Post([generation, result] {
    auto& s = S();
    if (generation != s.generation || !s.open) return;
    s.open = false;
    if (s.view) s.view->Close();
    s.view.reset();
    s.answers.push_back(result);
    // The callback comes last, with open cleared and closed emptied by the exchange, so it may
    // call Show again at once.
    if (auto cb = std::exchange(s.closed, nullptr)) cb(result, "");
  });
}

}  // namespace

const char* RatePopupResultName(RatePopupResult r) {
  switch (r) {
    case RatePopupResult::Rated: return "Rated";
    case RatePopupResult::NotNow: return "NotNow";
    case RatePopupResult::Never: return "Never";
    case RatePopupResult::NativeShown: return "NativeShown";
    case RatePopupResult::NativeFailed: return "NativeFailed";
  }
  return "NativeFailed";
}

void RatingPrompt::Show(Callback closed) {
  auto& s = S();
  uint64_t generation = s.generation;
  if (s.open) {
    // The refusal is posted too, so the callback does not run inside Show. The open dialog keeps
    // its own callback, and no answer is recorded.
    FrameLoop::Post([generation, closed = std::move(closed)] {
      if (generation == S().generation && closed) closed(RatePopupResult::NativeFailed, "the prompt is already open");
    });
    return;
  }
  s.open = true;
  s.closed = std::move(closed);
  if (s.viewFactory) s.view = s.viewFactory();
  if (!s.view) {
    Answer(generation, HeadlessAnswer());
    return;
  }
  s.view->Open([generation](RatePopupResult r) {
    if (r != RatePopupResult::Rated && r != RatePopupResult::NotNow && r != RatePopupResult::Never)
      r = RatePopupResult::NotNow;
    Answer(generation, r);
  });
}

bool RatingPrompt::IsOpen() { return S().open; }

void RatingPrompt::SetViewFactory(ViewFactory factory) { S().viewFactory = std::move(factory); }

const std::vector<RatePopupResult>& RatingPrompt::Answers() { return S().answers; }

void RatingPrompt::Reset() {
  auto& s = S();
  if (s.view) s.view->Close();
  // The number has to survive the wipe. If it was 4 it becomes 5, and an answer posted under 4 is
  // ignored; starting again from 0 could let an old post match.
  uint64_t generation = s.generation + 1;
  s = State{};
  s.generation = generation;
}

bool WebReachability::IsReachable() { return eng::Settings::GetBool("web.reachable", true); }

}  // namespace platform
