/*
 * Drives an animator frame by frame at a fixed time step and checks which state it is in and how
 * often a state's end callback ran. The fixture builds one object with a small state graph, and
 * tests add further states and transitions to it before stepping. Setting a trigger or parameter
 * only takes effect in a stepped frame, while Play switches within the call. Integer comparisons
 * run in a separate parameterised fixture that makes its own engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween_shortcuts.h"

using namespace eng;

namespace {

// At this step the 0.25 s merge takes 15 frames and a 0.1 s motion takes 6; the frame counts in
// the tests follow from that.
constexpr float kDt = 1.f / 60.f;

// A brick-like controller: Default, and "Merge" (a 0.25 s motion) on its trigger, back to
// Default when the motion ends.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    go = GameObject::Create("Brick");
    anim = go->AddComponent<Animator>();
    anim->AddState("Default");
    // The counter tells a motion that ran to its end from one that was cut, which the current
    // state alone can't show.
    anim->AddState("Merge", [](Sequence& s) { s.AppendInterval(0.25f); }).OnEnd([this] { ++mergeEnds; });
    anim->AddAnyStateTransition("Merge").OnTrigger("Merge");
    anim->AddExitTransition("Merge", "Default");
  }
  void Step(int frames = 1) { engine.StepFrames(frames, kDt); }
  // Constructed with the fixture, so the engine exists before SetUp creates the object.
  Engine engine;
  GameObject* go = nullptr;
  Animator* anim = nullptr;
  int mergeEnds = 0;
};

TEST_F(AnimatorTest, TriggerEntersStateWhoseEndLeadsToTheNext) {
  Step();
  EXPECT_EQ(anim->GetCurrentState(), "Default");
  anim->SetTrigger("Merge");
  Step();  // taken in the frame it was set; the motion runs from this frame
  EXPECT_EQ(anim->GetCurrentState(), "Merge");
  Step(13);  // 14 frames of motion: 0.233 s
  EXPECT_EQ(anim->GetCurrentState(), "Merge");
  EXPECT_EQ(mergeEnds, 0);
  // The 15th frame completes the motion, and the end callback and the exit transition both happen
  // within it.
  Step();  // 0.25 s
  EXPECT_EQ(mergeEnds, 1);
  EXPECT_EQ(anim->GetCurrentState(), "Default");
  Step(30);  // the trigger was used up: no second merge
  EXPECT_EQ(anim->GetCurrentState(), "Default");
  EXPECT_EQ(mergeEnds, 1);
}

TEST_F(AnimatorTest, MotionMovesItsTargetAndSpeedScalesIt) {
  Transform* t = go->transform();
  anim->AddState("Land", [t](Sequence& s) {
    s.Append(DOScale(t, 0.8f, 0.1f).SetEase(Ease::Linear)).Append(DOScale(t, 1.f, 0.1f).SetEase(Ease::Linear));
  });
  anim->AddAnyStateTransition("Land").OnTrigger("Land");
  anim->AddExitTransition("Land", "Default");
  // Speed multiplies the motion's time: the two 0.1 s tweens take 6 frames together instead of 12.
  anim->speed = 2;
  anim->SetTrigger("Land");
  Step(3);  // 0.1 s of motion at double speed: the bottom of the squash
  EXPECT_NEAR(t->localScale().x, 0.8f, 1e-3f);
  Step(3);
  EXPECT_NEAR(t->localScale().x, 1.f, 1e-3f);
  EXPECT_EQ(anim->GetCurrentState(), "Default");
}

TEST_F(AnimatorTest, TriggerSetWhileInactiveRunsOnceActiveAgain) {
  Step();
  go->SetActive(false);
  anim->SetTrigger("Merge");
  // 20 frames are more than the 15 a merge needs, so a motion running while inactive would have
  // raised the counter.
  Step(20);
  EXPECT_EQ(anim->GetCurrentState(), "");  // dropped while inactive
  EXPECT_EQ(mergeEnds, 0);
  go->SetActive(true);
  Step();
  EXPECT_EQ(anim->GetCurrentState(), "Merge");
  // Together with the entering frame this makes 16, one more than the motion needs.
  Step(15);
  EXPECT_EQ(mergeEnds, 1);
  EXPECT_EQ(anim->GetCurrentState(), "Default");
}

TEST_F(AnimatorTest, TriggerSetWhileDisabledOrBeforeTheFirstFrameIsKept) {
  anim->SetTrigger("Merge");  // before the animator ever ran
  Step();
  EXPECT_EQ(anim->GetCurrentState(), "Merge");
  // Long enough for the first merge to end, so the Merge seen at the end of the test must come
  // from the second trigger.
  Step(20);
  anim->SetEnabled(false);
  anim->SetTrigger("Merge");
  Step(5);
  EXPECT_EQ(anim->GetCurrentState(), "");
  anim->SetEnabled(true);
  Step();
  EXPECT_EQ(anim->GetCurrentState(), "Merge");
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
  Step();
  anim->SetTrigger("Merge");
  anim->ResetTrigger("Merge");
  Step(5);
  EXPECT_EQ(anim->GetCurrentState(), "Default");
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndTheCutMotionNeverEnds) {
  anim->AddState("Close", [](Sequence& s) { s.AppendInterval(0.1f); });
  anim->SetTrigger("Merge");
  Step();
  ASSERT_EQ(anim->GetCurrentState(), "Merge");
  EXPECT_TRUE(anim->Play("Close"));
  EXPECT_EQ(anim->GetCurrentState(), "Close");  // before any frame
  // 30 frames outlast both the 6 of Close and the 15 of the cut Merge, so a Merge still running in
  // the background would have counted an end.
  Step(30);
  EXPECT_EQ(mergeEnds, 0);
  EXPECT_EQ(anim->GetCurrentState(), "Close");  // no way out of Close
  EXPECT_TRUE(anim->CurrentStateEnded());
  Debug::BeginCapture();
  EXPECT_FALSE(anim->Play("Open"));
  EXPECT_TRUE(Debug::CapturedContains("State 'Open' could not be found"));
  Debug::EndCapture();
}

TEST_F(AnimatorTest, UnknownParameterIsLoggedOnceAndChangesNothing) {
  EXPECT_TRUE(anim->HasParameter("Merge"));
  EXPECT_FALSE(anim->HasParameter("Open"));
  EXPECT_TRUE(anim->HasParameter(Animator::StringToHash("Merge")));
  Step();
  Debug::BeginCapture();
  anim->SetTrigger("Open");
  anim->SetTrigger("Open");
  anim->SetBool("Merge", true);  // a trigger, not a bool
  auto lines = Debug::EndCapture();
  // Three calls give two lines: the repeated "Open" adds nothing, and setting a trigger as a bool
  // is reported separately.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].second.find("[Animator] Parameter 'Open' does not exist."), std::string::npos);
  // A bool write to "Merge" must not arm the trigger of that name, or the state would change here.
  Step(3);
  EXPECT_EQ(anim->GetCurrentState(), "Default");
}

TEST_F(AnimatorTest, HashedTriggerIdsWorkLikeNames) {
  static const int kMerge = Animator::StringToHash("Merge");
  EXPECT_NE(kMerge, Animator::StringToHash("Land"));
  Step();
  anim->SetTrigger(kMerge);
  Step();
  EXPECT_EQ(anim->GetCurrentState(), "Merge");
}

TEST_F(AnimatorTest, LoopingStateEndsEveryPassAndLeavesAtTheFirstEnd) {
  int blinks = 0;
  anim->AddState("Blink", [](Sequence& s) { s.AppendInterval(0.1f); }).SetLoop().OnEnd([&] { ++blinks; });
  anim->AddAnyStateTransition("Blink").OnTrigger("Blink");
  // Stays blinking while the warning is on.
  anim->AddTransition("Blink", "Default").When("Warning", false).AfterEnd();
  anim->SetBool("Warning", true);
  anim->SetTrigger("Blink");
  // Five passes of 6 frames make 30, and the 31st frame is already in the sixth pass.
  Step(31);  // 0.5 s of blinking
  EXPECT_EQ(blinks, 5);
  EXPECT_EQ(anim->GetCurrentState(), "Blink");
  anim->SetBool("Warning", false);
  // The sixth pass is only 2 frames in, so AfterEnd is met by a pass that ended earlier and the
  // exit doesn't wait for the current one.
  Step();
  EXPECT_EQ(anim->GetCurrentState(), "Default");
}

// One row of the table: the transition is expected to be taken when "value mode threshold" holds,
// as in 3 Greater 2.
struct ConditionCase {
  AnimatorConditionMode mode;
  int threshold;
  int value;
  bool taken;
};

class IntConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(IntConditions, TransitionFollowsTheComparison) {
  const auto& c = GetParam();
  Engine engine;
  auto* anim = GameObject::Create("a")->AddComponent<Animator>();
  anim->AddState("Idle");
  anim->AddState("Other");
  anim->AddTransition("Idle", "Other").WhenInt("Count", c.mode, c.threshold);
  anim->SetInteger("Count", c.value);
  engine.StepFrames(2, kDt);
  EXPECT_EQ(anim->GetCurrentState(), c.taken ? "Other" : "Idle");
}

// Greater and Less each get a row where the value equals the threshold of 2 and the transition is
// not taken, which fixes both comparisons as strict.
INSTANTIATE_TEST_SUITE_P(Table, IntConditions,
                         ::testing::Values(ConditionCase{AnimatorConditionMode::Greater, 2, 3, true},
                                           ConditionCase{AnimatorConditionMode::Greater, 2, 2, false},
                                           ConditionCase{AnimatorConditionMode::Less, 2, 1, true},
                                           ConditionCase{AnimatorConditionMode::Less, 2, 2, false},
                                           ConditionCase{AnimatorConditionMode::Equals, 4, 4, true},
                                           ConditionCase{AnimatorConditionMode::Equals, 4, 5, false},
                                           ConditionCase{AnimatorConditionMode::NotEqual, 4, 5, true},
                                           ConditionCase{AnimatorConditionMode::NotEqual, 4, 4, false}));

TEST_F(AnimatorTest, AnyStateTransitionMayBeBarredFromRestartingItsState) {
  // The board's sizes: "Big" set again while big stays pending until reset.
  anim->AddState("Big", [](Sequence& s) { s.AppendInterval(0.05f); });
  anim->AddState("Small", [](Sequence& s) { s.AppendInterval(0.05f); });
  anim->AddAnyStateTransition("Big").OnTrigger("Big").CanTransitionToSelf(false);
  anim->AddAnyStateTransition("Small").OnTrigger("Small").CanTransitionToSelf(false);
  anim->Play("Big");
  Step();
  anim->SetTrigger("Big");
  // The barred transition does not use up its trigger, so "Big" stays pending through these
  // frames.
  Step(10);
  EXPECT_EQ(anim->GetCurrentState(), "Big");
  // While Big is current its own transition is barred, so Small is taken although Big was declared
  // first and is still set. Once Small is current the bar no longer applies, and the pending
  // trigger leads back to Big.
  anim->SetTrigger("Small");
  Step();
  EXPECT_EQ(anim->GetCurrentState(), "Small");
  Step();  // the old "Big" was still set
  EXPECT_EQ(anim->GetCurrentState(), "Big");
}

TEST_F(AnimatorTest, MotionCutShortFromOutsideStillEndsTheState) {
  GameObject* child = GameObject::Create("Face", go->transform());
  Transform* ct = child->transform();
  anim->AddState("Destroy", [ct](Sequence& s) { s.Append(DOScale(ct, 0.f, 1.f)); });
  anim->AddAnyStateTransition("Destroy").OnTrigger("Destroy");
  anim->AddExitTransition("Destroy", "Default");
  anim->SetTrigger("Destroy");
  Step(5);
  ASSERT_EQ(anim->GetCurrentState(), "Destroy");
  // The tween loses its target 5 frames into a motion of 60. The state has to count as ended
  // anyway, or its exit transition would not be taken and the animator would stay in Destroy.
  Object::Destroy(child);
  Step(2);
  EXPECT_EQ(anim->GetCurrentState(), "Default");
}

TEST_F(AnimatorTest, HeldLayerPausesItsMotion) {
  int fades = 0;
  // A layer of weight 0 enters its first state but does not advance the motion, so the 20 frames
  // below pass without an end although the motion needs only 6.
  int layer = anim->AddLayer("Fade", 0.f);
  anim->AddState("Fading", [](Sequence& s) { s.AppendInterval(0.1f); }, layer).OnEnd([&] { ++fades; });
  EXPECT_EQ(anim->GetLayerIndex("Fade"), layer);
  Step(20);
  EXPECT_EQ(anim->GetCurrentState(layer), "Fading");
  EXPECT_EQ(fades, 0);
  anim->SetLayerWeight(layer, 1.f);
  Step(7);
  EXPECT_EQ(fades, 1);
  EXPECT_EQ(anim->GetCurrentState(0), "Default");  // the base layer went its own way
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTimeIsStopped) {
  Step();
  Time::SetTimeScale(0);
  anim->SetTrigger("Merge");
  Step(30);
  EXPECT_EQ(mergeEnds, 0);
  anim->unscaledTime = true;
  // One frame more than the motion's 15, now counted in unscaled time.
  Step(16);
  EXPECT_EQ(mergeEnds, 1);
  // The scale is set through a static call and not held by the fixture, so it is put back for the
  // tests that follow.
  Time::SetTimeScale(1);
}

}  // namespace
