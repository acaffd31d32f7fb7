/*
 * Serves frame time from the running Engine and wall-clock time from either the system or a fake
 * clock. Without an engine the frame readers return fixed defaults and the setters do nothing. The
 * fake clock keeps a local start time and adds unscaled engine time, so pausing the game by time
 * scale doesn't stop it.
 */
#include "engine/time.h"

#include <chrono>
#include <ctime>

#include "engine/engine.h"

namespace eng {
namespace {
Engine* E() { return Engine::Instance(); }
// Clock state lives here too so the clock works before an engine exists.
bool g_fake = false;
int64_t g_fakeStartLocal = 0;
int g_fakeOffset = 0;
double g_fakeStartUnscaled = 0;
int64_t g_fakeExtra = 0;

// Includes daylight saving in force now: local 14:00 against universal 12:00 gives 120.
int SystemUtcOffsetMinutes() {
  std::time_t now = std::time(nullptr);
  std::tm local{}, utc{};
  localtime_r(&now, &local);
  gmtime_r(&now, &utc);
  // timegm of both broken-down times gives their difference in seconds
  return static_cast<int>((timegm(&local) - timegm(&utc)) / 60);
}
}  // namespace

float Time::deltaTime() { return E() ? E()->deltaTime : 0.f; }
float Time::unscaledDeltaTime() { return E() ? E()->unscaledDeltaTime : 0.f; }
float Time::time() { return E() ? static_cast<float>(E()->time) : 0.f; }
float Time::unscaledTime() { return E() ? static_cast<float>(E()->unscaledTime) : 0.f; }
double Time::timeAsDouble() { return E() ? E()->time : 0.0; }
double Time::unscaledTimeAsDouble() { return E() ? E()->unscaledTime : 0.0; }
float Time::timeScale() { return E() ? E()->timeScale : 1.f; }
void Time::SetTimeScale(float s) {
  if (E()) E()->timeScale = s < 0 ? 0 : s;
}
uint64_t Time::frameCount() { return E() ? E()->frameCount : 0; }
int Time::targetFrameRate() { return E() ? E()->targetFrameRate : 60; }
void Time::SetTargetFrameRate(int fps) {
  if (E()) E()->targetFrameRate = fps;
}

// The two Now methods call each other in opposite directions: a fake clock derives universal time
// from local, the system clock local from universal. Testing g_fake in both prevents endless
// recursion.
int64_t Clock::NowUtcMillis() {
  if (g_fake) return NowLocalMillis() - static_cast<int64_t>(g_fakeOffset) * 60000;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::NowLocalMillis() {
  if (g_fake) {
    // A start of 1000 ms with 2.5 s elapsed and no extra gives 3500.
    double elapsed = (E() ? E()->unscaledTime : 0.0) - g_fakeStartUnscaled;
    return g_fakeStartLocal + static_cast<int64_t>(elapsed * 1000.0) + g_fakeExtra;
  }
  return NowUtcMillis() + static_cast<int64_t>(SystemUtcOffsetMinutes()) * 60000;
}

int Clock::UtcOffsetMinutes() { return g_fake ? g_fakeOffset : SystemUtcOffsetMinutes(); }

// Takes the current unscaled time as the new zero and discards earlier Advance calls.
void Clock::SetFake(int64_t localMillisAtStart, int utcOffsetMinutes) {
  g_fake = true;
  g_fakeStartLocal = localMillisAtStart;
  g_fakeOffset = utcOffsetMinutes;
  g_fakeStartUnscaled = E() ? E()->unscaledTime : 0.0;
  g_fakeExtra = 0;
}

void Clock::UseSystem() { g_fake = false; }
bool Clock::IsFake() { return g_fake; }
void Clock::Advance(int64_t millis) { g_fakeExtra += millis; }

}  // namespace eng
