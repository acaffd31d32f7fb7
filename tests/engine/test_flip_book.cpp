/*
 * Checks which picture a FlipBook shows at a given time, first through the pure FrameAt function
 * and then by stepping an engine with a book attached to an Image or a SpriteRenderer. The stepped
 * tests run at 60 steps a second against 10 or 5 pictures a second, so expected indexes follow
 * from the step count. The time scale is shared static state, and the test that changes it puts it
 * back.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/flip_book.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"

using namespace eng;

namespace {

constexpr float kDt = 1.f / 60.f;

struct FrameCase {
  float t;
  int count;
  float fps;
  bool loop;
  int expected;
};

class FrameAtTable : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameAtTable, FrameShowingAtTime) {
  const auto& c = GetParam();
  EXPECT_EQ(FlipBook::FrameAt(c.t, c.count, c.fps, c.loop), c.expected) << "t=" << c.t;
}

// Without loop the last index holds, so 9 s gives 3; with loop it wraps, so 0.55 s at 10 a second
// is picture 5, and 5 modulo 4 is 1. Negative time gives 0, while no frames or a zero rate gives
// -1.
INSTANTIATE_TEST_SUITE_P(Table, FrameAtTable,
                         ::testing::Values(FrameCase{0.f, 4, 10, false, 0}, FrameCase{0.099f, 4, 10, false, 0},
                                           FrameCase{0.1f, 4, 10, false, 1},
                                           // 6 frames of 1/60 s summed in floats land a hair short
                                           FrameCase{6 * kDt, 4, 10, false, 1}, FrameCase{0.39f, 4, 10, false, 3},
                                           FrameCase{0.5f, 4, 10, false, 3}, FrameCase{9.f, 4, 10, false, 3},
                                           FrameCase{0.4f, 4, 10, true, 0}, FrameCase{0.55f, 4, 10, true, 1},
                                           FrameCase{-1.f, 4, 10, true, 0}, FrameCase{1.f, 0, 10, true, -1},
                                           FrameCase{1.f, 3, 0, true, -1}));

// Engine is a member, so it exists before SetUp creates the object.
class FlipBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    go = GameObject::CreateUI("Hand");
    image = go->AddComponent<Image>();
    book = go->AddComponent<FlipBook>();
    book->SetFrames({"dice_1", "dice_2", "dice_3", "dice_4"});
    book->frameRate = 10;
  }
  Engine engine;
  GameObject* go = nullptr;
  Image* image = nullptr;
  FlipBook* book = nullptr;
};

TEST_F(FlipBookTest, SinglePlayShowsEachFrameOnTimeAndEndsOnce) {
  book->loop = false;
  int ends = 0;
  book->onEnd = [&] { ++ends; };
  int frame = 0;
  engine.Step(kDt);  // starts here (frames were set after AddComponent) and runs this frame
  for (; frame < 40; ++frame) {
    // At the top of pass n the book has run n + 1 steps. Pass 5 is therefore at 0.1 s, where
    // picture 1 starts.
    const float t = static_cast<float>(frame + 1) * kDt;
    const int expected = FlipBook::FrameAt(t, 4, 10, false);
    ASSERT_EQ(book->frameIndex(), expected) << "frame " << frame;
    ASSERT_TRUE(image->sprite == book->frames[static_cast<size_t>(expected)]);
    // Four pictures at 10 a second end at 0.4 s, reached on pass 23; the tolerance covers float
    // rounding. Later passes still expect 1, so a second call to onEnd would fail.
    EXPECT_EQ(ends, t >= 0.4f - 1e-4f ? 1 : 0) << "frame " << frame;
    engine.Step(kDt);
  }
  EXPECT_EQ(book->frameIndex(), 3);
  EXPECT_FALSE(book->isPlaying());
}

TEST_F(FlipBookTest, LoopStartsOverAndRealTimeIgnoresTheTimeScale) {
  // Looping is not set here, so this also relies on it being on by default.
  engine.StepFrames(30);  // 0.5 s: frame 1 of the second cycle
  EXPECT_EQ(book->frameIndex(), 1);
  Time::SetTimeScale(0);
  engine.StepFrames(30);
  EXPECT_EQ(book->frameIndex(), 1);  // held with the game's time
  book->unscaledTime = true;
  book->Play();
  // 13 steps are 0.217 s, picture 2, counted from Play. Had Play carried on from 0.5 s, the index
  // would be 3.
  engine.StepFrames(13);
  EXPECT_EQ(book->frameIndex(), 2);
  // Left at zero, the scale would freeze later tests in the same process.
  Time::SetTimeScale(1);
}

TEST_F(FlipBookTest, WorksOnASpriteRendererAndRefusesWithoutATarget) {
  auto* world = GameObject::Create("Die");
  auto* sr = world->AddComponent<SpriteRenderer>();
  auto* fb = world->AddComponent<FlipBook>();
  fb->SetFrames({"dice_5", "dice_6"});
  fb->frameRate = 5;
  ASSERT_TRUE(fb->Play());
  engine.StepFrames(12);  // 0.2 s
  EXPECT_EQ(fb->frameIndex(), 1);
  EXPECT_TRUE(sr->sprite == fb->frames[1]);

  // This object has neither an Image nor a SpriteRenderer, so Play returns false and logs the
  // object's name.
  auto* bare = GameObject::Create("Bare")->AddComponent<FlipBook>();
  bare->SetFrames({"dice_1"});
  Debug::BeginCapture();
  EXPECT_FALSE(bare->Play());
  EXPECT_TRUE(Debug::CapturedContains("[FlipBook] 'Bare' cannot play"));
  Debug::EndCapture();
}

TEST_F(FlipBookTest, DisablingStopsAndEnablingStartsOver) {
  // 20 steps are 0.333 s, inside the fourth picture.
  engine.StepFrames(20);
  ASSERT_EQ(book->frameIndex(), 3);
  go->SetActive(false);
  EXPECT_FALSE(book->isPlaying());
  go->SetActive(true);
  // Checked without a step in between, so enabling itself must reset the index.
  EXPECT_EQ(book->frameIndex(), 0);
  EXPECT_TRUE(book->isPlaying());
}

}  // namespace
