/*
 * Plays one rewarded video at a time and reports how it ended. ShowRewardedVideo either hands the
 * request to Refuse or stores a Showing, opens the view if a factory is set, and starts Play, a
 * coroutine that ticks the playback each frame and ends in Finish. The view's buttons only mark
 * the shared state, and Play notices a close press. Two numbers guard late work: the generation
 * drops posts made before a Reset, and the session ties Play and the button callbacks to their own
 * video.
 */
#include "platform/rewarded_ads.h"

#include <optional>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/task.h"
#include "engine/time.h"
#include "platform/frame_loop.h"

namespace platform {
namespace {

// All that belongs to the video on screen. The playback is filled before a Showing is stored in
// the state, which is why ViewState and Finish read it without a check. The record field is the
// index of this show's entry in the history.
struct Showing {
  uint64_t session = 0;
  AdInfo info;
  std::optional<AdPlayback> playback;
  RewardedAds::Completion done;
  std::unique_ptr<IAdView> view;
  size_t record = 0;
};

struct State {
  bool initialized = false;
  bool initializing = false;
  uint64_t generation = 0;  // bumped by Reset: callbacks posted before it are dropped
  uint64_t session = 0;     // one per video shown
  std::optional<Showing> showing;
  RewardedAds::ViewFactory viewFactory;
  std::vector<AdShowRecord> history;
  Event<> onInitialized;
  Event<const AdInfo&> onClicked;
  Event<const AdInfo&> onRevenuePaid;
  Event<const AdInfo&, const std::string&> onFailed;
};

State& S() {
  static State s;
  return s;
}

AdViewState ViewState(const Showing& sh) {
  AdViewState v;
  v.placement = sh.info.placement;
  v.countdown = sh.playback->countdown();
  v.progress = sh.playback->progress();
  v.ended = sh.playback->state() != AdPlayback::State::Playing;
  return v;
}

// Refuses a show: the failure event (where it is one) and the single completion, next frame.
void Refuse(const std::string& placement, AdOutcome outcome, const std::string& reason,
            RewardedAds::Completion done) {
  eng::Debug::LogWarning("[RewardedAds] " + reason + " (placement " + placement + ")");
  // The history gets its entry at once, while the event and the completion wait for the posted
  // call.
  S().history.push_back({placement, outcome, false});
  AdInfo info{placement, RewardedAds::NetworkName(), 0};
  uint64_t generation = S().generation;
  FrameLoop::Post([info, reason, outcome, generation, done = std::move(done)] {
    if (generation != S().generation) return;
    if (outcome == AdOutcome::Failed) S().onFailed.Raise(info, reason);
    if (done) done(false);
  });
}

void Finish() {
  auto& s = S();
  if (!s.showing) return;
  Showing sh = std::move(*s.showing);
  // The video is moved out and showing is emptied before the completion runs, so the completion
  // can ask for the next video without being refused as Busy.
  s.showing.reset();
  bool watched = sh.playback->watched();
  if (sh.record < s.history.size())
    s.history[sh.record].outcome = watched ? AdOutcome::Watched : AdOutcome::ClosedEarly;
  if (sh.view) sh.view->Close();
  eng::Debug::Log(std::string("[RewardedAds] Video closed, ") + (watched ? "watched to the end" : "closed early"));
  if (auto done = std::exchange(sh.done, nullptr)) done(watched);
}

eng::Task Play(uint64_t session) {
  // First frame: the impression is counted once the video is on screen.
  co_await eng::NextFrame();
  // The video may have been reset or replaced during the wait, so the session is compared after
  // each await before anything is touched.
  if (!S().showing || S().showing->session != session) co_return;
  S().onRevenuePaid.Raise(S().showing->info);
  bool headless = !S().showing->view;
  bool watchToEnd = eng::Settings::GetBool("ads.headless_watch", true);
  while (S().showing && S().showing->session == session) {
    // Taken anew on each pass, because a reference held across the await could point to a Showing
    // that is gone.
    Showing& sh = *S().showing;
    // Catches a close press made between frames before the video is ticked again. The same check
    // further down catches the headless close in the frame that made it.
    if (sh.playback->closed()) {
      Finish();
      co_return;
    }
    // Unscaled time keeps the countdown running while the game's own time is slowed or stopped.
    sh.playback->Tick(eng::Time::unscaledDeltaTime());
    if (headless) {
      // With ads.headless_watch on, the close waits for the end; with it off, the close comes at
      // half progress, about 2.5 seconds into a 5 second video.
      if (watchToEnd ? sh.playback->state() == AdPlayback::State::Ended
                     : sh.playback->progress() >= 0.5f)
        sh.playback->PressClose();
    } else {
      sh.view->Refresh(ViewState(sh));
    }
    if (sh.playback->closed()) {
      Finish();
      co_return;
    }
    co_await eng::NextFrame();
  }
}

}  // namespace

const char* AdOutcomeName(AdOutcome o) {
  switch (o) {
    case AdOutcome::Watched: return "watched";
    case AdOutcome::ClosedEarly: return "closed_early";
    case AdOutcome::Unavailable: return "unavailable";
    case AdOutcome::Failed: return "failed";
    case AdOutcome::Busy: return "busy";
  }
  return "failed";
}

void RewardedAds::Initialize() {
  auto& s = S();
  // The initializing flag covers the gap until the posted call runs, so two calls in one frame
  // raise the event once.
  if (s.initialized || s.initializing) return;
  s.initializing = true;
  uint64_t generation = s.generation;
  FrameLoop::Post([generation] {
    if (generation != S().generation) return;
    S().initializing = false;
    // Set before the event is raised, so a handler can show a video straight away.
    S().initialized = true;
    eng::Debug::Log("[RewardedAds] Initialised");
    S().onInitialized.Raise();
  });
}

bool RewardedAds::IsInitialized() { return S().initialized; }

bool RewardedAds::IsRewardedVideoAvailable() {
  // The ads.fail setting is not looked at here: with it on, a video counts as available and the
  // show itself is then refused as Failed.
  return S().initialized && !S().showing && eng::Settings::GetBool("ads.available", true);
}

bool RewardedAds::IsShowing() { return S().showing.has_value(); }

std::string RewardedAds::NetworkName() { return eng::Settings::GetString("ads.network", "local"); }

bool RewardedAds::ShowRewardedVideo(const std::string& placement, Completion done) {
  auto& s = S();
  // The first check that applies decides the outcome. With a video on screen and ads.available
  // off, the request is recorded as Busy, not Unavailable.
  if (!s.initialized) {
    Refuse(placement, AdOutcome::Unavailable, "Show asked before the client was initialised", std::move(done));
    return false;
  }
  if (s.showing) {
    Refuse(placement, AdOutcome::Busy, "Show asked while another video is on screen", std::move(done));
    return false;
  }
  if (!eng::Settings::GetBool("ads.available", true)) {
    Refuse(placement, AdOutcome::Unavailable, "No video is ready", std::move(done));
    return false;
  }
  if (eng::Settings::GetBool("ads.fail", false)) {
    Refuse(placement, AdOutcome::Failed, "The video failed to display", std::move(done));
    return false;
  }
  // Play advances only with the engine's frames; without an engine the video would not end and the
  // completion would not come.
  if (!eng::Engine::Instance()) {
    Refuse(placement, AdOutcome::Failed, "No frame loop to play the video on", std::move(done));
    return false;
  }
  Showing sh;
  sh.session = ++s.session;
  sh.info = AdInfo{placement, NetworkName(), static_cast<double>(eng::Settings::GetFloat("ads.revenue", 0.f))};
  sh.playback.emplace(eng::Settings::GetFloat("ads.duration", 5.f));
  sh.done = std::move(done);
  // This is the index of the entry pushed next. That entry starts as ClosedEarly, and Finish sets
  // the final outcome.
  sh.record = s.history.size();
  s.history.push_back({placement, AdOutcome::ClosedEarly, false});
  if (s.viewFactory) sh.view = s.viewFactory();
  // Stored before Open and Play, since both the view's first state and the button callbacks read
  // the video from here.
  s.showing = std::move(sh);
  uint64_t session = s.showing->session;
  if (s.showing->view) {
    IAdView::Callbacks cb;
    // The callbacks hold the session number and not the video, so a press that arrives after its
    // video has gone does nothing, even if another one is up.
    cb.close = [session] {
      if (S().showing && S().showing->session == session) S().showing->playback->PressClose();
    };
    cb.click = [session] {
      if (!S().showing || S().showing->session != session) return;
      if (S().showing->record < S().history.size()) S().history[S().showing->record].clicked = true;
      // The handlers get a copy, which stays valid if the video is closed while they run.
      AdInfo info = S().showing->info;
      S().onClicked.Raise(info);
    };
    s.showing->view->Open(ViewState(*s.showing), std::move(cb));
  }
  eng::Debug::Log("[RewardedAds] Showing a video for " + placement);
  eng::Task::Forget(Play(session));
  return true;
}

Event<>& RewardedAds::OnInitialized() { return S().onInitialized; }
Event<const AdInfo&>& RewardedAds::OnClicked() { return S().onClicked; }
Event<const AdInfo&>& RewardedAds::OnRevenuePaid() { return S().onRevenuePaid; }
Event<const AdInfo&, const std::string&>& RewardedAds::OnFailedToDisplay() { return S().onFailed; }

void RewardedAds::SetViewFactory(ViewFactory factory) { S().viewFactory = std::move(factory); }

const std::vector<AdShowRecord>& RewardedAds::History() { return S().history; }

// Drops a running video without calling its completion, and clears the history and the view
// factory too. The counters are carried over: if the last session was 3 the next is 4, so a Play
// still waiting on 3 stops.
void RewardedAds::Reset() {
  auto& s = S();
  if (s.showing && s.showing->view) s.showing->view->Close();
  uint64_t generation = s.generation + 1, session = s.session;
  s = State{};
  s.generation = generation;
  s.session = session;
}

}  // namespace platform
