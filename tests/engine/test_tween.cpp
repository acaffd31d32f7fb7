/*
 * Steps a real engine in fixed 1/60 s frames and checks what tweens write, on which frame their
 * callbacks fire and when their handles go dead. Easing, curves and the punch shape are plain
 * functions, tested without an engine. The rest share a fixture whose one float is both read and
 * written by the tweens under test, so a test builds a tween, steps some frames and compares that
 * float with a value worked out by hand. Middle values get a tolerance, while most end values are
 * compared exactly, because a tween must land on its end and not near it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation_curve.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"

using namespace eng;

namespace {

// The frame counts below follow from this: 15 frames are 0.25 s, 30 are 0.5 s and 60 are one
// second.
constexpr float kDt = 1.f / 60.f;

struct EaseCase {
  Ease ease;
  // May lie outside 0..1; the last two rows of the table expect it to be clamped first.
  float t;
  float expected;
};

class Eases : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Eases, KnownValues) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
}

// Several rows can be checked by hand: InCubic at 0.5 is 0.5^3 = 0.125, InOutCubic at 0.25 is 4 *
// 0.25^3 = 0.0625, OutSine at 1/3 is sin(30 degrees) = 0.5. OutBack and OutElastic pass 1 on the
// way, so a result must not be clamped, just the input: Linear at 2 gives 1 and InCubic at -1
// gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Eases,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{Ease::InOutCubic, 0.5f, 0.5f}, EaseCase{Ease::OutBack, 0.25f, 0.8174097f},
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::OutBack, 0.75f, 1.0641366f},
                      EaseCase{Ease::OutBounce, 0.2f, 0.3025f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::OutBounce, 0.9f, 0.988125f}, EaseCase{Ease::OutElastic, 0.1f, 1.25f},
                      EaseCase{Ease::OutElastic, 0.25f, 0.9116117f}, EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
                      EaseCase{Ease::OutSine, 0.5f, 0.7071068f}, EaseCase{Ease::OutSine, 1.f / 3.f, 0.5f},
                      EaseCase{Ease::InOutSine, 0.5f, 0.5f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::Linear, 2.f, 1.f}, EaseCase{Ease::InCubic, -1.f, 0.f}));

TEST(EaseEnds, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so it relies on the values running without gaps from 0 to
  // InOutFlash; an ease placed after that one would not be tested here.
  for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
    auto e = static_cast<Ease>(i);
    EXPECT_NEAR(Evaluate(e, 0.f), 0.f, 1e-6f) << EaseName(e);
    EXPECT_NEAR(Evaluate(e, 1.f), 1.f, 1e-6f) << EaseName(e);
  }
}

// Outside its keys a curve holds the nearest end value: the line from 0 to 2 gives 0 at -1 and 2
// at 3. A curve with no keys gives 0.
TEST(AnimationCurveTest, HermiteSegmentsAndClampedEnds) {
  AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 2);
  EXPECT_NEAR(line.Evaluate(0.25f), 0.5f, 1e-5f);
  EXPECT_EQ(line.Evaluate(-1.f), 0.f);
  EXPECT_EQ(line.Evaluate(3.f), 2.f);
  AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-5f);  // 3t^2 - 2t^3
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
}

// Fixture for tests that need a running engine. Tweens made by FloatTween capture this fixture, so
// they refer to value and sets directly.
class Tweening : public ::testing::Test {
 protected:
  void Step(int frames = 1) { engine.StepFrames(frames, kDt); }
  // Starts a tween of value towards end, with go as its target. The setter also counts its calls,
  // which tells a tween that wrote nothing from one that wrote the same number again.
  Tween FloatTween(float end, float duration) {
    return Tween::To(go, [this] { return value; }, [this](float v) { value = v; ++sets; }, end, duration);
  }
  // Declared before go so that the engine exists when GameObject::Create runs; members are
  // initialised in this order.
  Engine engine;
  GameObject* go = GameObject::Create("target");
  float value = 0;
  int sets = 0;
};

TEST_F(Tweening, RunsOverItsDurationAndEndsExactly) {
  bool done = false;
  FloatTween(10, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  // Half of the 30 frames, so 5. Completion must come on frame 30 exactly, which is why frame 29
  // is checked separately.
  Step(15);
  EXPECT_NEAR(value, 5.f, 1e-3f);
  EXPECT_FALSE(done);
  Step(14);
  EXPECT_FALSE(done);
  Step(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(value, 10.f);
  EXPECT_FALSE(Tweens::IsTweening(go));
}

TEST_F(Tweening, DefaultEaseIsOutQuad) {
  FloatTween(1, 1.f);
  Step(30);
  // Halfway, OutQuad gives 1 - 0.5^2 = 0.75; a linear default would give 0.5.
  EXPECT_NEAR(value, 0.75f, 1e-3f);
}

TEST_F(Tweening, DelayWaitsAndStartValueIsReadWhenItEnds) {
  FloatTween(10, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
  // The delay is 15 frames. During the first 14 the setter must not run at all; on the 15th it
  // runs once, with the start value.
  Step(14);
  EXPECT_EQ(sets, 0);
  value = 4;  // changed during the delay: the tween must start from here
  Step(1);
  EXPECT_EQ(sets, 1);
  EXPECT_NEAR(value, 4.f, 1e-3f);
  // Half of the way from 4 to 10 is 7. A start value read at creation, when it was 0, would give 5
  // here.
  Step(15);
  EXPECT_NEAR(value, 7.f, 1e-3f);
  Step(15);
  EXPECT_EQ(value, 10.f);
}

// The middle key is 1.2, so halfway the tween writes 10 * 1.2 = 12, beyond its end value. The last
// key is 1, which brings it back to 10.
TEST_F(Tweening, CustomCurveEaseMayOvershoot) {
  AnimationCurve peak({Keyframe(0, 0), Keyframe(0.5f, 1.2f), Keyframe(1, 1)});
  FloatTween(10, 1.f).SetEase(peak);
  Step(30);
  EXPECT_NEAR(value, 12.f, 1e-3f);
  Step(30);
  EXPECT_EQ(value, 10.f);
}

// One row of the loop table. A pass takes 30 frames, so the three passes end on frame 90.
struct LoopCase {
  LoopType type;
  int frames;  // of a 0.5 s tween 0 -> 10, linear, three passes
  float expected;
};

class Loops : public Tweening, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, PassesFollowTheLoopType) {
  bool done = false;
  FloatTween(10, 0.5f).SetEase(Ease::Linear).SetLoops(3, GetParam().type).OnComplete([&] { done = true; });
  Step(GetParam().frames);
  EXPECT_NEAR(value, GetParam().expected, 1e-3f);
  // OnComplete belongs to the whole run: the ends of the first two passes, at frames 30 and 60,
  // must not fire it.
  EXPECT_EQ(done, GetParam().frames >= 90);
}

// Yoyo at frame 39 is 9 frames into the backward pass: 10 - 10 * 9 / 30 = 7. Its third pass runs
// forward again, so it ends on 10. Incremental starts each pass where the one before ended, so
// frame 45 is 10 + 5 = 15 and the end is 30.
INSTANTIATE_TEST_SUITE_P(
    Table, Loops,
    ::testing::Values(LoopCase{LoopType::Restart, 15, 5}, LoopCase{LoopType::Restart, 45, 5},
                      LoopCase{LoopType::Restart, 90, 10}, LoopCase{LoopType::Yoyo, 45, 5},
                      LoopCase{LoopType::Yoyo, 39, 7}, LoopCase{LoopType::Yoyo, 60, 0},
                      LoopCase{LoopType::Yoyo, 90, 10}, LoopCase{LoopType::Incremental, 45, 15},
                      LoopCase{LoopType::Incremental, 90, 30}));

TEST_F(Tweening, EndlessYoyoKeepsGoingUntilKilled) {
  Tween t = FloatTween(1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
  Step(600);
  EXPECT_NEAR(value, 0.f, 1e-3f);  // 20 passes: back at the start
  EXPECT_TRUE(t.IsPlaying());
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  // Had the kill failed, 15 more frames would have brought the value to 0.5.
  Step(15);
  EXPECT_NEAR(value, 0.f, 1e-3f);
}

// SetRelative adds the end to the start value: 3 + 2 = 5. From swaps the ends, so the tween jumps
// to the given value and runs back to where the float was; From(true) takes the given value as an
// offset, 1 + 4 = 5. The jump happens in the call itself, before any frame is stepped.
TEST_F(Tweening, RelativeAndFrom) {
  value = 3;
  FloatTween(2, 0.5f).SetRelative();
  Step(30);
  EXPECT_EQ(value, 5.f);

  value = 1;
  FloatTween(0, 0.5f).From();
  EXPECT_EQ(value, 0.f);  // from-value applied at once
  Step(30);
  EXPECT_EQ(value, 1.f);

  value = 1;
  FloatTween(4, 0.5f).From(true);
  EXPECT_EQ(value, 5.f);
  Step(30);
  EXPECT_EQ(value, 1.f);
}

TEST_F(Tweening, PausePlayRestartAndElapsed) {
  Tween t = FloatTween(10, 1.f).SetEase(Ease::Linear);
  Step(30);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  // Paused frames don't count towards Elapsed, so after Play the tween goes on from 0.5 s and 15
  // frames later stands at 7.5.
  Step(30);
  EXPECT_NEAR(value, 5.f, 1e-3f);
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
  t.Play();
  Step(15);
  EXPECT_NEAR(value, 7.5f, 1e-3f);
  // Writes the start value at once, without waiting for a frame, and keeps the tween running.
  t.Restart();
  EXPECT_EQ(value, 0.f);
  Step(6);
  EXPECT_NEAR(value, 1.f, 1e-3f);
  EXPECT_EQ(t.Duration(), 1.f);
}

// Complete writes the end value, then calls OnComplete and OnKill in that order; Kill calls OnKill
// alone and writes nothing. Either way the handle is dead afterwards, and later calls through it
// must neither write nor fire a callback again, hence still three entries at the end.
TEST_F(Tweening, CompleteAndKillWithComplete) {
  std::vector<std::string> calls;
  Tween a = FloatTween(10, 1.f).OnComplete([&] { calls.push_back("a.complete"); }).OnKill([&] {
    calls.push_back("a.kill");
  });
  Step(3);
  a.Complete();
  EXPECT_EQ(value, 10.f);
  EXPECT_FALSE(a.IsActive());
  Tween b = FloatTween(0, 1.f).OnComplete([&] { calls.push_back("b.complete"); }).OnKill([&] {
    calls.push_back("b.kill");
  });
  b.Kill();
  EXPECT_EQ(value, 10.f);  // killed before its first update: nothing written
  EXPECT_EQ(calls, (std::vector<std::string>{"a.complete", "a.kill", "b.kill"}));
  a.Complete();  // inert handle
  b.Restart();
  Step(3);
  EXPECT_EQ(calls.size(), 3u);
}

// Kill and Complete by target, and KillById, return how many tweens they hit, and leave those of
// other targets or ids running.
TEST_F(Tweening, KillByTargetIdAndCompleteByTarget) {
  GameObject* other = GameObject::Create("other");
  float o = 0;
  Tween::To(other, [&] { return o; }, [&](float v) { o = v; }, 1.f, 1.f).SetId("pulse");
  FloatTween(1, 1.f);
  FloatTween(1, 1.f);
  Step(2);
  EXPECT_TRUE(Tweens::IsTweening(go));
  EXPECT_EQ(Tweens::Kill(go), 2);
  EXPECT_FALSE(Tweens::IsTweening(go));
  EXPECT_TRUE(Tweens::IsTweening(other));
  EXPECT_EQ(Tweens::KillById("nope"), 0);
  EXPECT_EQ(Tweens::KillById("pulse"), 1);
  EXPECT_FALSE(Tweens::IsTweening(other));

  bool done = false;
  FloatTween(7, 1.f).OnComplete([&] { done = true; });
  Step(1);
  EXPECT_EQ(Tweens::Complete(go), 1);
  EXPECT_TRUE(done);
  EXPECT_EQ(value, 7.f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, TargetDestroyedMidTweenStopsTheSetter) {
  bool completed = false, killed = false;
  FloatTween(10, 1.f).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
  Step(10);
  int before = sets;
  Object::Destroy(go);
  Step(1);  // destruction happens at the end of this frame
  Step(60);
  // Destroy takes effect at the end of the frame, so one more write is allowed in that frame and
  // none after it. A lost target counts as a kill, not a completion.
  EXPECT_LE(sets, before + 1);
  int after = sets;
  Step(60);
  EXPECT_EQ(sets, after);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(killed);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The tween's target is the transform, so destroying the object must also end the tweens of its
// components. Unlike Destroy there is no last frame in which the setter could still run.
TEST_F(Tweening, TargetDestroyedImmediatelyNeverSeesTheSetterAgain) {
  auto* t = go->transform();
  bool killed = false;
  DOLocalMove(t, Vector3(100, 0, 0), 1.f).OnKill([&] { killed = true; });
  Step(5);
  Object::DestroyImmediate(go);
  Step(5);  // would write through a dangling transform if the tween survived
  EXPECT_TRUE(killed);
  EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(Tweening, TimeScaleZeroFreezesScaledTweensOnly) {
  float real = 0;
  FloatTween(10, 1.f).SetEase(Ease::Linear);
  // SetUpdate(true) puts this one on unscaled time. With the scale at 0 for 30 frames it goes from
  // 5 to 10 while the scaled one holds at 5. The null target ties it to no object.
  Tween::To(nullptr, [&] { return real; }, [&](float v) { real = v; }, 10.f, 1.f)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  Step(30);
  Time::SetTimeScale(0);
  Step(30);
  EXPECT_NEAR(value, 5.f, 1e-3f);
  EXPECT_EQ(real, 10.f);
  Time::SetTimeScale(1);
  Step(30);
  EXPECT_EQ(value, 10.f);
}

TEST_F(Tweening, CompletionCallbackMayStartAndKillTweens) {
  Tween second;
  float other = 0;
  FloatTween(1, 0.1f).OnComplete([&] {
    second = FloatTween(2, 0.1f).SetEase(Ease::Linear);
    // Runs inside the callback of a tween with the same target, so the list of tweens changes
    // while it is being updated.
    Tweens::Kill(go);  // kills the new one and the finishing one: both must be safe
    second = FloatTween(3, 0.1f).SetEase(Ease::Linear);
    Tween::To(nullptr, [&] { return other; }, [&](float v) { other = v; }, 1.f, 0.1f).OnComplete([&] {
      Tweens::KillAll();
    });
  });
  // The first tween ends on frame 6. The value is still 1 because the replacement, started in that
  // same frame, has not advanced yet.
  Step(6);
  EXPECT_EQ(value, 1.f);
  EXPECT_TRUE(second.IsActive());
  Step(1);  // started in a tween callback: advances from the next frame
  EXPECT_NEAR(value, 1.f + 2.f / 6.f, 1e-3f);
  // Both tweens started in the callback take 6 frames and end here. The value must reach 3
  // although KillAll is called in the same frame.
  Step(5);
  EXPECT_EQ(value, 3.f);
  EXPECT_EQ(other, 1.f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Unlike a tween started from a tween callback, one started in Update already moves in that frame:
// 1 of 30 frames gives 1/30.
TEST_F(Tweening, TweenStartedInUpdateAdvancesThatFrame) {
  struct Starter : Component {
    // Borrowed from the fixture; must be set before the first Step, since the tween's getter and
    // setter go through it.
    float* v = nullptr;
    bool once = false;
    void Update() override {
      // Update runs every frame, and without this guard each frame would start another tween.
      if (once) return;
      once = true;
      Tween::To(this, [this] { return *v; }, [this](float x) { *v = x; }, 1.f, 0.5f).SetEase(Ease::Linear);
    }
  };
  auto* s = go->AddComponent<Starter>();
  s->v = &value;
  Step(1);
  EXPECT_NEAR(value, 1.f / 30.f, 1e-4f);
  Step(29);
  EXPECT_EQ(value, 1.f);
}

// A handle must not reach tweens of another engine, even while that engine is current; Kill
// through it has no effect there.
TEST_F(Tweening, HandlesFromAnEarlierEngineAreInert) {
  Tween t = FloatTween(1, 1.f);
  EXPECT_TRUE(t.IsActive());
  {
    Engine second;  // replaces the first as the current engine
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }
}

TEST_F(Tweening, SequenceRunsItsTimelineWithCallbacksOnTheirFrames) {
  std::vector<std::pair<std::string, uint64_t>> log;
  float b = 0;
  auto at = [&](const char* what) { log.emplace_back(what, Time::frameCount()); };
  Sequence s = Sequence::Create();
  // Append and AppendCallback place things at the current end; Join starts together with the last
  // appended tween and may move the end, here from 0.25 to 0.5. InsertCallback takes a fixed time
  // and leaves the end alone. PrependInterval shifts all of it, so the length is 0.75 + 0.25 = 1
  // s.
  s.AppendCallback([&] { at("start"); })
      .Append(FloatTween(1, 0.25f).SetEase(Ease::Linear))  // 0 .. 0.25
      .Join(Tween::To(nullptr, [&] { return b; }, [&](float v) { b = v; }, 1.f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { at("joined"); })  // 0.5
      .AppendInterval(0.25f)
      .InsertCallback(0.25f, [&] { at("quarter"); })
      .AppendCallback([&] { at("end"); })  // 0.75
      .PrependInterval(0.25f)               // everything 0.25 later
      .OnComplete([&] { at("complete"); });
  EXPECT_EQ(s.Duration(), 1.f);
  // Read before the first step, so a callback at time T is expected on frame f0 + 60 * T: quarter,
  // moved to 0.5 s, on f0 + 30. The last callback comes before OnComplete, in the same frame.
  uint64_t f0 = Time::frameCount();
  Step(1);
  Step(14);
  EXPECT_NEAR(value, 0.f, 1e-4f);
  Step(15);  // 0.5 s
  EXPECT_EQ(value, 1.f);
  EXPECT_NEAR(b, 0.5f, 1e-3f);
  Step(30);
  EXPECT_EQ(b, 1.f);
  std::vector<std::pair<std::string, uint64_t>> want = {
      {"start", f0 + 15}, {"quarter", f0 + 30}, {"joined", f0 + 45}, {"end", f0 + 60}, {"complete", f0 + 60}};
  EXPECT_EQ(log, want);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Tweening, SequenceRestartLoopsReplayCallbacksAndRewindValues) {
  int hits = 0;
  Sequence s = Sequence::Create();
  s.Append(FloatTween(1, 0.25f).SetEase(Ease::Linear))
      .Append(FloatTween(3, 0.25f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++hits; })
      .SetLoops(2);
  Step(15);
  EXPECT_NEAR(value, 1.f, 1e-4f);
  Step(14);
  // The second tween reads its start when its turn comes, so it runs from 1 to 3. After 14 of its
  // 15 frames it lacks 2/15.
  EXPECT_NEAR(value, 3.f - 2.f / 15.f, 1e-3f);
  EXPECT_EQ(hits, 0);
  Step(1);  // the end of the first pass is the start of the second
  EXPECT_EQ(hits, 1);
  // Restarting rewinds the float to what it was before the first tween, 0, and not to the start of
  // the last one.
  EXPECT_NEAR(value, 0.f, 1e-4f);
  Step(15);
  EXPECT_NEAR(value, 1.f, 1e-4f);
  Step(15);
  EXPECT_EQ(value, 3.f);
  EXPECT_EQ(hits, 2);
  EXPECT_FALSE(s.IsActive());
}

// The second pass plays the tweens in reverse order and backwards: 3 to 1 through the second
// tween, then 1 to 0 through the first.
TEST_F(Tweening, SequenceYoyoPlaysBackwards) {
  Sequence s = Sequence::Create();
  s.Append(FloatTween(1, 0.25f).SetEase(Ease::Linear))
      .Append(FloatTween(3, 0.25f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  Step(30);
  EXPECT_NEAR(value, 3.f, 1e-4f);
  Step(15);
  EXPECT_NEAR(value, 1.f, 1e-3f);
  Step(15);
  EXPECT_EQ(value, 0.f);
}

// Losing one target ends the whole sequence: the callback due at 0.5 s never runs and OnKill does.
TEST_F(Tweening, SequenceDiesWithATargetOfItsTweens) {
  bool late = false, killed = false;
  Sequence s = Sequence::Create();
  s.Append(FloatTween(1, 0.5f)).AppendCallback([&] { late = true; }).OnKill([&] { killed = true; });
  Step(10);
  Object::Destroy(go);
  Step(40);
  EXPECT_FALSE(late);
  EXPECT_TRUE(killed);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Tweening, KillByTargetReachesIntoSequences) {
  float b = 0;
  GameObject* other = GameObject::Create("other");
  Sequence s = Sequence::Create();
  s.Append(FloatTween(1, 0.5f).SetEase(Ease::Linear))
      .Join(Tween::To(other, [&] { return b; }, [&](float v) { b = v; }, 1.f, 0.5f).SetEase(Ease::Linear));
  Step(15);
  // Counts the nested tween, not the sequence that holds it. Destroying the target would end the
  // sequence; killing by target takes out that one tween.
  EXPECT_EQ(Tweens::Kill(go), 1);
  Step(15);
  EXPECT_NEAR(value, 0.5f, 1e-3f);  // stopped where it was
  EXPECT_EQ(b, 1.f);                 // the rest of the sequence went on
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Tweening, SequenceRefusesChangesOnceStartedAndNestedTweensAreDriven) {
  Tween t = FloatTween(1, 0.5f);
  Sequence s = Sequence::Create();
  s.Append(t);
  Debug::BeginCapture();
  t.Pause();  // has no effect on a nested tween
  // The first step starts the sequence, after which its timeline is fixed: AppendInterval is
  // refused and the duration stays 0.5.
  Step(1);
  s.AppendInterval(5.f);
  auto lines = Debug::EndCapture();
  // One message for the ignored Pause and one for the refused interval.
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(s.Duration(), 0.5f);
  EXPECT_TRUE(t.IsPlaying());
  Step(29);
  EXPECT_EQ(value, 1.f);
  EXPECT_FALSE(t.IsActive());
}

// A sequence of zero length has to run its callback even when no game time passes, and must then
// be finished, not run again on the next two frames.
TEST_F(Tweening, SequenceWithOnlyCallbacksAtZeroRunsThemOnce) {
  int n = 0;
  Sequence::Create().AppendCallback([&] { ++n; });
  Time::SetTimeScale(0);
  Step(3);
  EXPECT_EQ(n, 1);
  Time::SetTimeScale(1);
}

// --- shortcuts -------------------------------------------------------------------------

TEST_F(Tweening, TransformShortcutsWriteTheirAxisOnly) {
  Transform* t = go->transform();
  t->SetLocalPosition({1, 2, 3});
  t->SetLocalScale({1, 1, 1});
  DOLocalMoveX(t, 11, 0.5f);
  DOScaleY(t, 3, 0.5f);
  DOLocalRotate(t, -360, 0.5f).SetEase(Ease::Linear);
  Step(15);
  // The angle is tweened as a plain number: halfway to -360 is -180, with no shortest way taken
  // and no wrapping, so the turn ends on -360 and not on 0.
  EXPECT_NEAR(t->localRotation(), -180.f, 1e-2f);
  EXPECT_TRUE(Tweens::IsTweening(t));
  EXPECT_FALSE(Tweens::IsTweening(go));  // the transform is the target, not its object
  Step(15);
  EXPECT_EQ(t->localPosition(), Vector3(11, 2, 3));
  EXPECT_EQ(t->localScale(), Vector3(1, 3, 1));
  EXPECT_EQ(t->localRotation(), -360.f);
}

TEST_F(Tweening, AnchorAndSizeShortcuts) {
  GameObject* ui = GameObject::CreateUI("panel");
  RectTransform* rt = ui->rectTransform();
  rt->anchoredPosition = {0, 200};
  DOAnchorPosY(rt, 0, 0.2f).SetEase(Ease::OutBack);
  DOSizeDelta(rt, {300, 50}, 0.2f);
  Step(6);
  // OutBack is already past its end halfway, at about 1.088, so y is near -17.5 here; the check
  // asks for less than the linear 100.
  EXPECT_LT(rt->anchoredPosition.y, 100.f);
  Step(6);
  EXPECT_EQ(rt->anchoredPosition, Vector2(0, 0));
  EXPECT_EQ(rt->sizeDelta, Vector2(300, 50));
  Debug::BeginCapture();
  // A null target gives a dead handle and a log message naming the shortcut, rather than a tween.
  EXPECT_FALSE(DOAnchorPos(nullptr, {1, 1}, 1.f).IsActive());
  EXPECT_TRUE(Debug::CapturedContains("DOAnchorPos"));
  Debug::EndCapture();
}

// The peaks shrink as 1 - t: 0.975 at 0.025 and 0.925 at 0.075. The last argument scales the back
// swings alone, so 0.5 turns -0.925 into -0.4625.
TEST(Punch, ShapeStartsPeaksAndSettles) {
  EXPECT_EQ(PunchOffset(0, 10, 1), 0.f);
  EXPECT_EQ(PunchOffset(1, 10, 1), 0.f);
  EXPECT_NEAR(PunchOffset(0.025f, 10, 1), 0.975f, 1e-3f);   // first peak, almost full
  EXPECT_NEAR(PunchOffset(0.075f, 10, 1), -0.925f, 1e-3f);  // first back swing
  EXPECT_NEAR(PunchOffset(0.075f, 10, 0), 0.f, 1e-6f);      // no elasticity: no back swing
  EXPECT_NEAR(PunchOffset(0.075f, 10, 0.5f), -0.4625f, 1e-3f);
}

TEST_F(Tweening, PunchAndShakeReturnToTheStart) {
  Transform* t = go->transform();
  t->SetLocalScale({1, 1, 1});
  t->SetLocalPosition({5, 5, 0});
  DOPunchScale(t, Vector3(0.2f, 0.2f, 0), 0.5f, 5, 1);
  DOShakePosition(t, 0.5f, 10.f);
  float maxScale = 1, maxDist = 0;
  // Samples 29 of the 30 frames, leaving the last for the exact check below. The punch may add at
  // most its 0.2 to the scale, and the shake may move at most 10 from the start.
  for (int i = 0; i < 29; ++i) {
    Step(1);
    maxScale = std::max(maxScale, t->localScale().x);
    maxDist = std::max(maxDist, Vector3::Distance(t->localPosition(), {5, 5, 0}));
  }
  EXPECT_GT(maxScale, 1.15f);
  EXPECT_LE(maxScale, 1.2f + 1e-4f);
  EXPECT_GT(maxDist, 3.f);
  EXPECT_LE(maxDist, 10.f + 1e-3f);
  Step(1);
  EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(t->localPosition(), Vector3(5, 5, 0));
}

TEST_F(Tweening, JumpAndPath) {
  Transform* t = go->transform();
  // Halfway through one jump x has covered half the distance and y is at the full height of 4; y
  // comes back to 0 on landing.
  DOJump(t, Vector3(10, 0, 0), 4.f, 1, 1.f).SetEase(Ease::Linear);
  Step(30);
  EXPECT_NEAR(t->position().x, 5.f, 1e-3f);
  EXPECT_NEAR(t->position().y, 4.f, 1e-3f);
  Step(30);
  EXPECT_EQ(t->position(), Vector3(10, 0, 0));

  // The path begins where the jump left the transform, at (10, 0, 0). Both legs are 10 long, so
  // the corner falls at half time and the middle of the second leg at three quarters.
  DOPath(t, {Vector3(10, 10, 0), Vector3(0, 10, 0)}, 1.f).SetEase(Ease::Linear);
  Step(30);
  EXPECT_NEAR(t->position().x, 10.f, 1e-3f);
  EXPECT_NEAR(t->position().y, 10.f, 1e-3f);
  Step(15);
  EXPECT_NEAR(t->position().x, 5.f, 1e-3f);
  Step(15);
  EXPECT_EQ(t->position(), Vector3(0, 10, 0));
}

}  // namespace
