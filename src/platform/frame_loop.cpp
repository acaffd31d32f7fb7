/*
 * Runs callbacks on a later frame by giving each to a detached coroutine that remembers the
 * generation it was posted in. CancelAll does not stop those coroutines; they still wake, but find
 * the generation changed and skip the call.
 */
#include "platform/frame_loop.h"

#include <cstdint>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/task.h"

namespace platform {
namespace {

// Bumped by CancelAll: a posted callback of an older generation is dropped.
uint64_t g_generation = 1;

// Parameters are taken by value because the coroutine outlives Start, where references would
// dangle.
eng::Task RunPosted(uint64_t generation, float realtimeDelay, std::function<void()> fn) {
  if (realtimeDelay > 0)
    co_await eng::DelayRealtime(realtimeDelay);
  else
    co_await eng::NextFrame();
  if (generation == g_generation && fn) fn();
}

void Start(float delay, std::function<void()> fn) {
  if (!fn) return;
  if (!eng::Engine::Instance()) {
    eng::Debug::LogWarning("[Platform] No frame loop is running; a service callback runs at once");
    fn();
    return;
  }
  eng::Task::Forget(RunPosted(g_generation, delay, std::move(fn)));
}

}  // namespace

void FrameLoop::Post(std::function<void()> fn) { Start(0.f, std::move(fn)); }

void FrameLoop::PostAfterRealtime(float seconds, std::function<void()> fn) {
  Start(seconds > 0 ? seconds : 0.f, std::move(fn));
}

void FrameLoop::CancelAll() { ++g_generation; }

}  // namespace platform
