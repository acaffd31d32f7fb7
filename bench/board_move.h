#pragma once
// A move that runs across engine frames (a tap, a fall or a flight, a landing, merges shown one
// after another) is timed on the thread's CPU clock: the call that starts it, and every frame in
// which the board commits to the store, since that is where the landing, the merges, the stars
// and the score are worked out and saved. Frames that only move pictures are left out, but they
// are timed apart and reported (`anim_frame_us`, `anim_frame_max_us`): a frame that did rules
// work without saving would show there as an outlier, and `spike_us` adds up, per move, the
// frames without a commit that cost over four times the move's median frame (object spawns and
// destroys, a save that found nothing new to write). `all_us` is the whole move, every frame
// included. Benchmarks using it call UseManualTime().
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/prefs.h"

// Under `valgrind --tool=callgrind --collect-atstart=no` only what is timed is collected: the
// input, and the frames that saved in the first move (a move plays the same every time), so the
// total divided by the iterations is the instructions of one move. MB_MOVE_COLLECT=input
// collects the input alone, MB_MOVE_COLLECT=N (1, 2, ...) the N-th frame that saved alone.
// Outside valgrind these are a few no-op instructions.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define MB_MOVE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define MB_MOVE_COLLECT()
#endif

class MoveMeter {
 public:
  static double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }

  // The move's own input handling (a tap, a drop, a release).
  template <class F>
  void Input(F&& f) {
    const long long c0 = eng::PlayerPrefs::CommitCount();
    const double t0 = ThreadCpu();
    if (collectInput_) MB_MOVE_COLLECT();
    f();
    if (collectInput_) MB_MOVE_COLLECT();
    const double dt = ThreadCpu() - t0;
    move_ += dt;
    all_ += dt;
    commits_ += eng::PlayerPrefs::CommitCount() - c0;
    Trace("input", dt, eng::PlayerPrefs::CommitCount() - c0);
  }

  // One engine frame of the move.
  void Frame(eng::Engine& engine, float dt = 1.f / 60.f) {
    const long long c0 = eng::PlayerPrefs::CommitCount();
    const uint64_t e0 = eng::Engine::sceneEpoch();
    const double t0 = ThreadCpu();
    const std::size_t at = frameInMove_++;
    const bool collect = at < pattern_.size() && pattern_[at] && (collectFrame_ < 0 || collectFrame_ == SavedBefore(at) + 1);
    if (collect) MB_MOVE_COLLECT();
    engine.Step(dt);
    if (collect) MB_MOVE_COLLECT();
    const double spent = ThreadCpu() - t0;
    const long long c = eng::PlayerPrefs::CommitCount() - c0;
    if (moves_ == 0) pattern_.push_back(c > 0);
    all_ += spent;
    ++frames_;
    Trace("frame", spent, c, eng::Engine::sceneEpoch() - e0);
    if (c > 0) {
      move_ += spent;
      commits_ += c;
      ++workFrames_;
    } else {
      idle_.push_back(spent);
      anim_ += spent;
      animMax_ = std::max(animMax_, spent);
      ++animFrames_;
    }
  }

  // Frames until `done()` holds (at most `limit`); false when it never did.
  template <class Done>
  bool FramesUntil(eng::Engine& engine, Done&& done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame(engine);
    }
    return done();
  }

  // Ends one move: its CPU becomes the iteration's time.
  void EndMove(benchmark::State& st) {
    st.SetIterationTime(move_);
    totalAll_ += all_;
    if (!idle_.empty()) {
      std::vector<double> sorted = idle_;
      std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
      const double median = sorted[sorted.size() / 2];
      for (double f : idle_)
        if (f > 4 * median) spikes_ += f;
      idle_.clear();
    }
    ++moves_;
    frameInMove_ = 0;
    if (trace_ && moves_ <= 3) std::fprintf(stderr, "move %lld: %.1f us counted, %.1f us in all\n", moves_, move_ * 1e6, all_ * 1e6);
    move_ = all_ = 0;
  }

  long long Commits() const { return commits_; }

  // A window's first frame of a new board looks at each of its components once (what it draws,
  // what it hits); headless nothing is drawn, so the untimed reset does that with one hit test,
  // or the first tap of every move would pay it.
  static void SeenOnce() { eng::EventSystem::RaycastAll({1.f, 1.f}); }

  void Report(benchmark::State& st) const {
    if (moves_ == 0) return;
    // commits are counted in developer builds only; without them every frame looks idle
    if (commits_ == 0) st.SkipWithError("no commit was seen (a developer build counts them)");
    const double n = static_cast<double>(moves_);
    st.counters["commits"] = static_cast<double>(commits_) / n;
    st.counters["save_frames"] = static_cast<double>(workFrames_) / n;
    st.counters["frames"] = static_cast<double>(frames_) / n;
    st.counters["all_us"] = totalAll_ / n * 1e6;
    st.counters["spike_us"] = spikes_ / n * 1e6;
    st.counters["anim_frame_us"] = animFrames_ ? anim_ / static_cast<double>(animFrames_) * 1e6 : 0.0;
    st.counters["anim_frame_max_us"] = animMax_ * 1e6;
  }

 private:
  // MB_MOVE_TRACE=1 prints every frame of the first moves that did work or cost over 20 us.
  void Trace(const char* what, double spent, long long commits, uint64_t changes = 0) const {
    if (trace_ && moves_ < 3 && (commits > 0 || spent > 20e-6 || changes > 0))
      std::fprintf(stderr, "  %s %lld: %.1f us, %lld commits, %llu scene changes\n", what, frames_, spent * 1e6, commits,
                   static_cast<unsigned long long>(changes));
  }
  // how many frames before `at` saved in the first move
  long SavedBefore(std::size_t at) const { return std::count(pattern_.begin(), pattern_.begin() + static_cast<long>(at), true); }
  static const char* Collect() { return std::getenv("MB_MOVE_COLLECT"); }
  const bool trace_ = std::getenv("MB_MOVE_TRACE") != nullptr;
  const bool collectInput_ = !Collect() || std::string(Collect()) == "input";
  // -1: every frame that saved; 0: none; N: the N-th alone
  const long collectFrame_ = !Collect() ? -1 : std::atol(Collect());
  std::vector<bool> pattern_;  // which frames of the first move saved
  std::size_t frameInMove_ = 0;
  double move_ = 0, all_ = 0, totalAll_ = 0, anim_ = 0, animMax_ = 0, spikes_ = 0;
  std::vector<double> idle_;  // this move's frames without a commit
  long long commits_ = 0, frames_ = 0, workFrames_ = 0, animFrames_ = 0, moves_ = 0;
};

// What a timed run reports when a move goes wrong.
struct MoveErrors {
  const char* refused;      // the board did not take the input
  const char* unsettled;    // the frames ran out before the board settled
  const char* paidNothing;  // no move changed what it should (stars, coins, score)
};

// One timed move per iteration: `move` makes the input (false when refused), frames run until
// `settled`, `payout` reads what a move must change and `reset` puts the game back untimed.
template <class Move, class Settled, class Payout, class Reset>
void TimeMoves(benchmark::State& st, eng::Engine& engine, const MoveErrors& errors, Move&& move, Settled&& settled,
               Payout&& payout, Reset&& reset) {
  MoveMeter meter;
  int paid = 0;
  for (auto _ : st) {
    const int before = payout();
    bool accepted = false;
    meter.Input([&] { accepted = move(); });
    if (!accepted) {
      st.SkipWithError(errors.refused);
      break;
    }
    if (!meter.FramesUntil(engine, settled)) {
      st.SkipWithError(errors.unsettled);
      break;
    }
    meter.EndMove(st);
    paid += payout() - before;
    reset();
  }
  if (paid == 0) st.SkipWithError(errors.paidNothing);
  meter.Report(st);
}
