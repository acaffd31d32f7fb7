// Numbered bricks: what they show, their theme colours, their moves and animation timings;
// the move helpers and the lift above the blocker.
#include <gtest/gtest.h>

#include "board/merged_brick.h"
#include "board/move_helper.h"
#include "board/play_sfx.h"
#include "board/sorting_order_applier.h"
#include "board/sound_collection.h"
#include "board_engine_fixture.h"
#include "core/data.h"
#include "engine/audio.h"

namespace {

// Makes bricks from the templates, calls a setter or starts an animation, steps the engine by
// frames and reads the brick back. The timing checks rest on a step of a sixtieth of a second, so
// a move of 0.1 s takes six frames. Bricks hang straight under the canvas and not in a field, so a
// test that needs a certain star number makes a board beside them and changes it there. A brick
// follows theme changes once it has started, which is why the theme tests run a frame first.
class Bricks : public BoardEngineTest {
 protected:
  // The scene owns the brick, so the pointer holds until the object is destroyed. The result has
  // the base type for the merged template too; a test that needs the derived type casts it.
  NumberedBrick* Make(const eng::Prefab& prefab = BrickTemplates::Numbered()) {
    eng::GameObject* go = eng::GameObject::Instantiate(prefab, canvas->transform());
    go->rectTransform()->sizeDelta = {100, 100};
    return go->GetComponent<NumberedBrick>();
  }

  // A sprite-label theme: sprite k of the collection is named "sprite_k".
  static std::shared_ptr<ThemePreset> SpriteTheme() {
    auto theme = std::make_shared<ThemePreset>();
    theme->name = "Sprites";
    theme->label.labelType = LabelType::Sprite;
    theme->label.collection = std::make_shared<SpritesCollection>();
    for (int k = 0; k < 24; ++k)
      theme->label.collection->sprites.push_back(eng::Sprite::Get("sprite_" + std::to_string(k)));
    // The step of 0.1 makes the eight entries differ, so a wrong index shows up: entry 4 is (0.4,
    // 0.5, 0.5) for the brick and (0.5, 0.4, 0.5) for the label.
    for (int i = 0; i < 8; ++i) {
      theme->spriteColors.push_back(eng::Color(0.1f * i, 0.5f, 0.5f));
      theme->labelColors.push_back(eng::Color(0.5f, 0.1f * i, 0.5f));
    }
    return theme;
  }
};

TEST_F(Bricks, ANumberShowsAsTextAndMarksShowTheirImages) {
  NumberedBrick* b = Make();
  b->SetNumber(128);
  EXPECT_EQ(b->label->text, "128");
  b->SetIsItemCoin(true);
  b->SetIsFixed(true);
  EXPECT_TRUE(b->itemImage_Coin->enabled());
  EXPECT_FALSE(b->itemImage_Star->enabled());
  EXPECT_TRUE(b->itemImage_Fixed->enabled());
  // The marks are independent: taking the coin off must leave the fixed mark set.
  b->SetIsItemCoin(false);
  EXPECT_FALSE(b->itemImage_Coin->enabled());
  EXPECT_TRUE(b->IsFixed());
  b->DisableNumber();
  EXPECT_FALSE(b->label->gameObject()->activeSelf());
}

TEST_F(Bricks, TheDelayNeverGoesBelowAnEighthOfASecond) {
  NumberedBrick* b = Make();
  // 0.05 is raised to the floor of 0.125, while 0.4 lies above it and is kept as given.
  b->SetDelayTime(0.05f);
  EXPECT_FLOAT_EQ(b->DelayTime(), 0.125f);
  b->SetDelayTime(0.4f);
  EXPECT_FLOAT_EQ(b->DelayTime(), 0.4f);
}

TEST_F(Bricks, ColoursComeFromTheThemeByColourIndexClampedToTheLists) {
  NumberedBrick* b = Make();
  // The fixture has set a null theme, which leaves the board's own colours as the current theme,
  // so there is something to dereference here.
  const auto& theme = *ThemeController::Instance().currentTheme;
  b->SetColorIndex(2);
  EXPECT_EQ(b->sprite->color, theme.spriteColors[2]);
  EXPECT_EQ(b->label->color, theme.labelColors[2]);
  // Out-of-range indices are legal input: -3 reads the first entry and 500 the last, with no
  // wrapping round.
  b->SetColorIndex(-3);
  EXPECT_EQ(b->sprite->color, theme.spriteColors.front());
  EXPECT_EQ(b->label->color, theme.labelColors.front());
  b->SetColorIndex(500);
  EXPECT_EQ(b->sprite->color, theme.spriteColors.back());
}

TEST_F(Bricks, ASpriteThemeShowsSpritesFromTwoBelowTheStarNumberAndColouredTextBelow) {
  TestBoard* board = MakeBoard();
  board->numberForStars = 7;
  ThemeController::Instance().SetCurrentTheme(SpriteTheme());
  NumberedBrick* b = Make();
  Frame();  // started: follows the theme
  // With a star number of 7 sprites begin at colour index 5, and the label shows the sprite 16
  // places further on: index 5 gives sprite_21 and index 6 gives sprite_22, both inside the
  // collection of 24.
  for (int ci : {5, 6}) {
    b->SetColorIndex(ci);
    EXPECT_TRUE(b->labelImage->gameObject()->activeSelf()) << ci;
    EXPECT_FALSE(b->label->gameObject()->activeSelf()) << ci;
    EXPECT_EQ(b->labelImage->sprite.name(), "sprite_" + std::to_string(ci + 16)) << ci;
  }
  b->SetColorIndex(4);
  EXPECT_FALSE(b->labelImage->gameObject()->activeSelf());
  EXPECT_TRUE(b->label->gameObject()->activeSelf());
  // A second theme built here serves for the comparison, since each call gives equal colours.
  EXPECT_EQ(b->label->color, SpriteTheme()->labelColors[4]);
  EXPECT_EQ(b->sprite->color, SpriteTheme()->spriteColors[4]);
}

// A star brick wears the star in a text theme, whatever colour the theme gives its number:
// from the board's star number up, never when fixed, never on a board without stars.
TEST_F(Bricks, AStarBrickShowsTheStarAtAnyStarNumber) {
  TestBoard* board = MakeBoard();
  NumberedBrick* b = Make();
  Frame();
  struct Case {
    int numberForStars, number;
    bool fixed, star;
  } cases[] = {
      {5, 4, false, false}, {5, 5, false, true}, {5, 6, false, true},  {7, 6, false, false},
      {7, 7, false, true},  {7, 9, false, true}, {7, 8, true, false},  {10, 9, false, false},
      {10, 12, false, true}, {7, 1001, false, false},
  };
  // One brick goes through all the cases, so the star must also go away again: number 6 wears it
  // when stars start at 5 and loses it in the next case, where they start at 7.
  for (const Case& c : cases) {
    // This is a plain field that tells no brick about its change, so it is set before the setters
    // below, which bring the brick up to date.
    board->numberForStars = c.numberForStars;
    b->SetIsFixed(c.fixed);
    b->SetNumber(c.number);
    b->SetColorIndex(c.number - 1);
    EXPECT_EQ(b->starEmblem->gameObject()->activeSelf(), c.star) << c.numberForStars << " " << c.number;
    EXPECT_EQ(b->IsStarBrick(), c.star) << c.numberForStars << " " << c.number;
    EXPECT_TRUE(b->label->gameObject()->activeSelf());  // the number stays on the star
  }
}

TEST_F(Bricks, AThemeChangeRecoloursStartedBricksAndADestroyedBrickStopsFollowing) {
  NumberedBrick* b = Make();
  b->SetColorIndex(1);
  Frame();
  auto theme = SpriteTheme();
  theme->label.labelType = LabelType::Text;
  // Counted after the brick's first frame, so the brick is already among the followers and its
  // destruction must lower the count by exactly one.
  const size_t followers = ThemeController::Instance().ThemeChanged.Count();
  ThemeController::Instance().SetCurrentTheme(theme);
  // No setter is called after the change: the brick finds its new colour from the index 1 it was
  // given earlier.
  EXPECT_EQ(b->sprite->color, theme->spriteColors[1]);
  eng::Object::Destroy(b->gameObject());
  Frame();
  EXPECT_EQ(ThemeController::Instance().ThemeChanged.Count(), followers - 1);
  ThemeController::Instance().SetCurrentTheme(nullptr);
}

// 60 pixels in 0.1 s are six frames of 10 pixels each. After five frames the completion must not
// have run; the sixth puts the brick on the target itself, so the last check compares exactly and
// not within a tolerance.
TEST_F(Bricks, AMoveTakesItsDurationFromTheFirstFrameAndEndsExactly) {
  NumberedBrick* b = Make();
  b->moveDuration = 0.1f;
  b->Rect()->anchoredPosition = {0, 0};
  int done = 0;
  b->DoLocalMove({60, 0}, [&] { ++done; });
  Frame();
  EXPECT_NEAR(b->Rect()->anchoredPosition.x, 10.f, 0.01f);  // the first frame already moves
  Frame(4);
  EXPECT_EQ(done, 0);
  Frame();
  EXPECT_EQ(b->Rect()->anchoredPosition, eng::Vector2(60, 0));
  EXPECT_EQ(done, 1);
}

TEST_F(Bricks, APathOfThreePositionsCompletesOnceAfterTheThird) {
  NumberedBrick* b = Make();
  b->moveDuration = 0.1f;
  b->Rect()->anchoredPosition = {0, 0};
  int done = 0;
  // The duration counts for each leg and not for the whole path: three legs of six frames make 18
  // frames, and the completion waits for the last.
  b->DoLocalPath({{100, 0}, {100, 100}, {0, 100}}, [&] { ++done; });
  auto near = [](eng::Vector2 a, eng::Vector2 e) { return eng::Vector2::Distance(a, e) < 0.01f; };
  Frame(6);
  EXPECT_TRUE(near(b->Rect()->anchoredPosition, {100, 0}));
  Frame(6);
  EXPECT_TRUE(near(b->Rect()->anchoredPosition, {100, 100}));
  EXPECT_EQ(done, 0);
  Frame(6);
  EXPECT_EQ(b->Rect()->anchoredPosition, eng::Vector2(0, 100));
  EXPECT_EQ(done, 1);
  // An empty path has nothing to wait for, so its completion runs inside the call, before another
  // frame.
  b->DoLocalPath({}, [&] { ++done; });
  EXPECT_EQ(done, 2);
}

TEST_F(Bricks, AnimationsGoOnAQuarterSecondAfterTheirTrigger) {
  NumberedBrick* b = Make();
  Frame();
  int landed = 0, merged = 0;
  // Both completions are expected although the second trigger takes over the animator: each runs
  // on its own delay and does not depend on its clip being played to the end.
  b->DoLandingAnimation([&] { ++landed; });
  b->DoMergingAnimation([&] { ++merged; });
  Frame();
  EXPECT_EQ(b->animator->CurrentClip(), "Merge");  // one trigger after the other: the later plays
  // With the frame above this makes about 0.217 s, still short of 0.25; the next 0.1 s passes it.
  Seconds(0.2f);
  EXPECT_EQ(landed + merged, 0);
  Seconds(0.1f);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(merged, 1);
  EXPECT_EQ(b->transform()->localScale(), eng::Vector3::one());

  b->DoBlinkingAnimation();
  Seconds(0.2f);
  EXPECT_GT(b->transform()->localScale().x, 1.01f);
  b->DoStopBlinking();
  Seconds(0.3f);
  EXPECT_EQ(b->transform()->localScale(), eng::Vector3::one());
}

TEST_F(Bricks, DestroyAnimationRemovesTheBrickAfterItsCompletionAndWithoutOne) {
  // The references turn false once their bricks are destroyed, so they can be tested afterwards,
  // where a plain pointer would dangle.
  eng::Ref<NumberedBrick> a(Make()), b(Make());
  Frame();
  bool aliveInCompletion = false;
  // The completion has to run before the brick goes, so that it can still use it.
  a->DoDestroyAnimation([&] { aliveInCompletion = static_cast<bool>(a); });
  b->DoDestroyAnimation();
  Seconds(0.23f);
  EXPECT_TRUE(a);
  EXPECT_LT(a->transform()->localScale().x, 1.f);  // shrinking
  Seconds(0.05f);
  EXPECT_TRUE(aliveInCompletion);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

TEST_F(Bricks, MovesStopWithTheirBrickAndStandStillWhileTimeIsStopped) {
  NumberedBrick* b = Make();
  b->Rect()->anchoredPosition = {0, 0};
  int done = 0;
  b->DoLocalMove({60, 0}, [&] { ++done; });
  // At time scale zero frames still run but no game time passes, so the move neither advances nor
  // completes.
  eng::Time::SetTimeScale(0.f);
  Frame(10);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(b->Rect()->anchoredPosition, eng::Vector2(0, 0));
  eng::Time::SetTimeScale(1.f);
  Frame(2);
  b->gameObject()->SetActive(false);
  Frame(10);
  EXPECT_EQ(done, 0);
  // Active again, so that the delayed call below is stopped by the destruction and not by an
  // inactive owner.
  b->gameObject()->SetActive(true);
  int later = 0;
  MoveHelper::DelayedCall(b, 0.2f, [&] { ++later; });
  eng::Object::Destroy(b->gameObject());
  Seconds(0.5f);
  EXPECT_EQ(later, 0);
}

TEST_F(Bricks, MoveHelpersReachTheirTargetsInTheirTimes) {
  using UB = eng::UIBuilder;
  eng::GameObject* go = UB::CreateObject("Mover", canvas->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {10, 10}));
  eng::RectTransform* rt = go->rectTransform();
  MoveHelper::DoLocalMove(rt, {30, 60});
  MoveHelper::DoLocalScale(rt, {2, 2, 1});
  int turned = 0;
  // The turn takes longer than the move and the scale: they are done after six frames, the turn
  // after nine, which is 0.15 s.
  MoveHelper::DoRotation(rt, -90, [&] { ++turned; });
  std::vector<eng::Vector2> lerped;
  // The values go to the callback and not to the transform, so this can run beside the move on the
  // same object without disturbing its position.
  MoveHelper::DoLerp(rt, {0, 0}, {6, 0}, [&](eng::Vector2 v) { lerped.push_back(v); });
  Frame(6);
  EXPECT_EQ(rt->anchoredPosition, eng::Vector2(30, 60));
  EXPECT_EQ(rt->localScale(), eng::Vector3(2, 2, 1));
  EXPECT_EQ(lerped.back(), eng::Vector2(6, 0));
  EXPECT_EQ(turned, 0);
  Frame(3);
  EXPECT_EQ(turned, 1);
  EXPECT_FLOAT_EQ(rt->localRotation(), -90.f);
  int called = 0;
  // The delayed call needs a component as its owner; the image is there for that alone.
  MoveHelper::DelayedCall(go->AddComponent<eng::Image>(), 0.5f, [&] { ++called; });
  Seconds(0.45f);
  EXPECT_EQ(called, 0);
  Seconds(0.1f);
  EXPECT_EQ(called, 1);
}

TEST_F(Bricks, MergedBricksKnowTheirMaximumAndTurn) {
  // The cast fails with null if the template carries a plain numbered brick, and the assertion
  // then ends the test before the pointer is used.
  auto* b = dynamic_cast<MergedBrick*>(Make(BrickTemplates::Merged()));
  ASSERT_NE(b, nullptr);
  b->SetNumber(7);
  EXPECT_TRUE(b->IsMaxNumber());
  b->SetNumber(6);
  EXPECT_FALSE(b->IsMaxNumber());
  EXPECT_FALSE(b->sprite->raycastTarget);  // the holder takes the touches
  b->DoRotate(90);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(b->transform()->localRotation(), 90.f);
}

TEST_F(Bricks, TheLiftAddsOneCanvasAndLoweringRestoresTheObject) {
  NumberedBrick* b = Make();
  auto* applier = b->gameObject()->AddComponent<SortingOrderApplier>();
  applier->SetSortingOrder(12);
  applier->SetSortingOrder(14);  // lifted again: only the order changes
  ASSERT_EQ(b->gameObject()->GetComponents<eng::Canvas>().size(), 1u);
  EXPECT_TRUE(b->GetComponent<eng::Canvas>()->overrideSorting);
  EXPECT_EQ(b->GetComponent<eng::Canvas>()->sortingOrder, 14);
  // Lowering works at once: the canvas is gone in the next line without a frame in between.
  applier->Hide();
  EXPECT_EQ(b->GetComponent<eng::Canvas>(), nullptr);

  // an object with a canvas of its own keeps it
  auto* second = Make()->gameObject();
  // This canvas must exist before the applier lifts the object, because the applier has to tell it
  // from one it added itself and remember its order of 3.
  second->AddComponent<eng::Canvas>()->sortingOrder = 3;
  auto* keeper = second->AddComponent<SortingOrderApplier>();
  keeper->SetSortingOrder(20);
  EXPECT_EQ(second->GetComponent<eng::Canvas>()->sortingOrder, 20);
  keeper->Hide();
  ASSERT_NE(second->GetComponent<eng::Canvas>(), nullptr);
  EXPECT_EQ(second->GetComponent<eng::Canvas>()->sortingOrder, 3);
  EXPECT_FALSE(second->GetComponent<eng::Canvas>()->overrideSorting);
}

TEST_F(Bricks, BoardSoundsPlayOnlyWhileEffectsAreTurnedUp) {
  eng::Audio::Init(true);
  eng::GameObject* go = eng::GameObject::Create("Sounds");
  auto* source = go->AddComponent<eng::AudioSource>();
  source->SetClip(eng::AudioClip::Load("Sounds/board_landing"));
  auto* sfx = go->AddComponent<PlaySfx>();
  // Keeps the component from adding a play of its own to the count.
  sfx->playOnAwake = false;
  sfx->source = source;
  sfx->minPitch = 0.9f;
  sfx->maxPitch = 1.1f;
  auto* sounds = go->AddComponent<SoundCollection>();
  sounds->collection.push_back({SoundId::Landing, sfx});
  EXPECT_EQ(sounds->GetSfx(SoundId::Merging), nullptr);
  EXPECT_EQ(sounds->GetSfx(SoundId::Landing), sfx);

  auto plays = [] {
    int n = 0;
    // Counts by the name of the object that holds the source; each matching record adds one.
    for (const auto& e : eng::Audio::Record()) n += e.action == "Play" && e.source == "Sounds";
    return n;
  };
  // Cleared after the setup, so that the count starts at zero.
  eng::Audio::ClearRecord();
  Data::SetVolumeEffect(0.f);
  sounds->Play(SoundId::Landing);
  EXPECT_EQ(plays(), 0);
  Data::SetVolumeEffect(1.f);
  sounds->Play(SoundId::Landing);
  sounds->Play(SoundId::Destroying);  // not in the collection: nothing
  // Stops the test when nothing was played, since the next line takes the last record and an empty
  // list has none.
  ASSERT_EQ(plays(), 1);
  const float pitch = eng::Audio::Record().back().pitch;
  EXPECT_GE(pitch, 0.9f);
  EXPECT_LE(pitch, 1.1f);
}

}  // namespace
