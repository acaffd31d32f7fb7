// The next piece holder and the figures, driven by injected touches.
#include <gtest/gtest.h>

#include "board/figure_controller.h"
#include "board/merged_brick.h"
#include "board/next_brick_controller.h"
#include "board_engine_fixture.h"

namespace {

// A holder of two bricks side by side, 200 x 100, centred at canvas (540, 1536), lifted 150 above
// the finger, resting at 0.8 scale.
class NextPiece : public BoardEngineTest {
 protected:
  // Canvas points count from the top left. The anchor (0.5, 0.2) on a canvas of 1080 x 1920 gives
  // x 540 and y 0.8 * 1920 = 1536.
  static constexpr eng::Vector2 kHome{540, 1536};

  void SetUp() override {
    BoardEngineTest::SetUp();
    using UB = eng::UIBuilder;
    eng::GameObject* go = UB::CreateObject("NextBrick", canvas->transform(), UB::Anchored({0.5f, 0.2f}, {0, 0}, {200, 100}));
    // Almost invisible, but it gives touches something to hit over the whole holder, with or
    // without bricks.
    go->AddComponent<eng::Image>()->color = eng::Color(1, 1, 1, 0.01f);
    go->transform()->SetLocalScale({0.8f, 0.8f, 1});
    holder = go->AddComponent<NextBrickController>();
    holder->verticalOffset = 150;
    for (int i = 0; i < 2; ++i) {
      eng::GameObject* b = eng::GameObject::Instantiate(BrickTemplates::Merged(), go->transform());
      // With both anchors in the middle, positions are measured from the holder's centre; the
      // bricks then sit at x -50 and 50 and touch at the pivot.
      eng::RectTransform* rt = b->rectTransform();
      rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
      rt->anchoredPosition = {i * 100.f - 50.f, 0};
      holder->bricks.push_back(b->GetComponent<Brick>());
    }
    // The two counters tell the gestures apart: a tap raises clicks, and a finished drag raises
    // ups.
    holder->PointerClick.Subscribe([this](NextBrickController*) { ++clicks; });
    holder->PointerUp.Subscribe([this](NextBrickController*) { ++ups; });
    Frame();
  }

  // Press, MoveTo and Release each run one frame, so the holder handles them as separate steps, as
  // with a real finger.
  void Press(eng::Vector2 p) {
    eng::Input::InjectPointerDown(p);
    Frame();
  }
  void MoveTo(eng::Vector2 p) {
    eng::Input::InjectPointerMove(p);
    Frame();
  }
  void Release(eng::Vector2 p) {
    eng::Input::InjectPointerUp(p);
    Frame();
  }
  eng::RectTransform* Rect() const { return holder->rectTransform(); }
  float Rotation() const { return holder->transform()->localRotation(); }
  float BrickRotation(int i) const { return holder->bricks[i]->transform()->localRotation(); }

  NextBrickController* holder = nullptr;
  int clicks = 0, ups = 0;
};

TEST_F(NextPiece, ATapTurnsThePieceAQuarterClockwiseWithTheNumbersUpright) {
  Press(kHome);
  Release(kHome);
  EXPECT_EQ(clicks, 2);  // once on release, once as the engine's click
  EXPECT_EQ(ups, 0);
  EXPECT_TRUE(holder->isAnimating);
  Seconds(0.2f);
  EXPECT_FALSE(holder->isAnimating);
  EXPECT_FLOAT_EQ(Rotation(), -90.f);
  // Each brick turns back by the angle the holder turned: -90 + 90 = 0, so its number stays
  // upright.
  EXPECT_FLOAT_EQ(BrickRotation(0), 90.f);
  EXPECT_FLOAT_EQ(BrickRotation(1), 90.f);
  Press(kHome);
  Release(kHome);
  Seconds(0.2f);
  // Turns add up from the current angle rather than going back to a fixed one.
  EXPECT_FLOAT_EQ(Rotation(), -180.f);
  EXPECT_FLOAT_EQ(BrickRotation(0), 180.f);
}

TEST_F(NextPiece, AMoveBelowTheDragThresholdIsStillATap) {
  struct Case {
    // The drag threshold lies between 9.5 and 11 canvas units here.
    float dx;
    bool tap;
  } cases[] = {{0, true}, {8, true}, {9.5f, true}, {11, false}, {60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    clicks = ups = 0;
    // An earlier case may have left the piece turned, so each one starts from the resting pose.
    holder->ResetPosition();
    Press(kHome);
    MoveTo({kHome.x + c.dx, kHome.y});
    Release({kHome.x + c.dx, kHome.y});
    EXPECT_EQ(clicks > 0, c.tap);
    EXPECT_EQ(ups, c.tap ? 0 : 1);
    // Waits out the turn or the glide home; a tap during a running turn would not start another.
    Seconds(0.3f);
  }
}

TEST_F(NextPiece, ADraggedPieceHoldsItsLowestBrickAboveTheFingerAndGlidesHomeOnRelease) {
  // Kept in anchored coordinates, because the checks while dragging use the screen position and
  // those after the release compare with this.
  const eng::Vector2 home = Rect()->anchoredPosition;
  Press(kHome);
  // The first move passes the threshold and starts the drag; the second takes the piece to the
  // point that is checked. The wait afterwards lets the lift and the growth to full size finish.
  MoveTo({kHome.x + 30, kHome.y});
  MoveTo({kHome.x + 100, kHome.y - 200});
  Seconds(0.15f);
  // the bricks' lowest edge is their centre line (y 0), so the holder's pivot is 150 above the finger
  const eng::Vector2 finger = eng::Input::CanvasToScreen({kHome.x + 100, kHome.y - 200});
  EXPECT_NEAR(Rect()->position().x, finger.x, 0.01f);
  EXPECT_NEAR(Rect()->position().y, finger.y + 150, 0.01f);
  EXPECT_EQ(holder->transform()->localScale(), eng::Vector3::one());
  EXPECT_EQ(clicks, 0);

  Release({kHome.x + 100, kHome.y - 200});
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 0);
  // The release starts a glide and not a jump, so the piece is still away from home in this frame
  // and arrives within 0.12 seconds.
  EXPECT_NE(Rect()->anchoredPosition, home);
  Seconds(0.12f);
  EXPECT_NEAR(Rect()->anchoredPosition.x, home.x, 0.01f);
  EXPECT_NEAR(Rect()->anchoredPosition.y, home.y, 0.01f);
  EXPECT_NEAR(holder->transform()->localScale().x, 0.8f, 1e-5f);
}

TEST_F(NextPiece, ATapDuringATurnStartsNoSecondTurn) {
  Press(kHome);
  Release(kHome);
  Press(kHome);
  Release(kHome);  // the turn still runs: the release does nothing, the click still reports
  // The first tap counts twice, as above; the second counts once, from the engine's click alone.
  EXPECT_EQ(clicks, 3);
  Seconds(0.4f);
  // One quarter in all, although two taps were made and there was time for both turns.
  EXPECT_FLOAT_EQ(Rotation(), -90.f);
  EXPECT_FLOAT_EQ(BrickRotation(0), 90.f);
}

TEST_F(NextPiece, ADragRightAfterATapStillLetsLaterTapsTurn) {
  Press(kHome);
  Release(kHome);
  Press(kHome);
  MoveTo({kHome.x + 80, kHome.y});
  Release({kHome.x + 80, kHome.y});  // during the turn: the glide home ends the turn at its target
  Seconds(0.3f);
  // A turn cut off halfway would leave an angle between 0 and -90. The tap that follows checks
  // that the holder no longer counts as turning, since it would otherwise refuse to turn.
  EXPECT_FLOAT_EQ(Rotation(), -90.f);
  Press(kHome);
  Release(kHome);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(Rotation(), -180.f);
}

TEST_F(NextPiece, ABlockedHolderStaysAndOnlyReportsClicks) {
  const eng::Vector2 home = Rect()->anchoredPosition;
  holder->SetIsBlocked(true);
  Press(kHome);
  MoveTo({kHome.x + 100, kHome.y - 100});
  Release({kHome.x + 100, kHome.y - 100});
  Seconds(0.2f);
  EXPECT_EQ(Rect()->anchoredPosition, home);
  EXPECT_EQ(ups, 0);
  // The finger moved too far for a click, and a blocked holder does not report the end of a drag,
  // so this gesture leaves no trace.
  EXPECT_EQ(clicks, 0);
  Press(kHome);
  Release(kHome);
  // One click instead of the usual two: the holder's own handling of the release is off, and the
  // engine's click remains.
  EXPECT_EQ(clicks, 1);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(Rotation(), 0.f);
}

TEST_F(NextPiece, AnEmptyHolderRaisesNothingAndRestsAtHome) {
  for (auto& b : holder->bricks) b->Destroy();
  // Destroying a brick does not take it out of the list, so the list is cleared as well. The
  // holder's image still catches the touches that follow.
  holder->bricks.clear();
  Frame();
  Press(kHome);
  MoveTo({kHome.x + 100, kHome.y});
  Release({kHome.x + 100, kHome.y});
  Press(kHome);
  Release(kHome);
  EXPECT_EQ(clicks + ups, 0);
  // The target must stay at home even after the drag, or the holder would glide away from its
  // place.
  EXPECT_EQ(holder->targetPosition, holder->cachedPosition);
  Seconds(0.2f);
  EXPECT_EQ(holder->currentOffset, eng::Vector2::zero());
}

TEST_F(NextPiece, ResettingDuringAGlideLeavesThePieceAtHome) {
  const eng::Vector2 home = Rect()->anchoredPosition;
  Press(kHome);
  MoveTo({kHome.x + 200, kHome.y - 300});
  Seconds(0.15f);
  Release({kHome.x + 200, kHome.y - 300});
  // Two frames put the reset in the middle of the glide. The angle is set by hand so that the
  // reset has a rotation to undo as well.
  Frame(2);
  holder->transform()->SetLocalRotation(-90);
  holder->ResetPosition();
  EXPECT_EQ(Rect()->anchoredPosition, home);
  Seconds(0.2f);
  // Checked again after the glide would have ended: one left running would have moved the piece
  // since the reset.
  EXPECT_EQ(Rect()->anchoredPosition, home);
  EXPECT_FLOAT_EQ(Rotation(), 0.f);
  EXPECT_NEAR(holder->transform()->localScale().x, 0.8f, 1e-5f);
  holder->transform()->SetLocalRotation(0);
  // Here a brick alone is turned, to check the call that straightens the bricks without the
  // holder.
  holder->bricks[0]->transform()->SetLocalRotation(90);
  holder->ResetBricksRotation();
  EXPECT_FLOAT_EQ(BrickRotation(0), 0.f);
}

TEST_F(NextPiece, RemovingThePieceDestroysItsBricksAndPutsTheHolderHome) {
  const eng::Vector2 home = Rect()->anchoredPosition;
  // A copy, because removing the piece empties the holder's own list. These references do not keep
  // the bricks alive and test false once they are destroyed.
  std::vector<eng::Ref<Brick>> bricks = holder->bricks;
  Press(kHome);
  MoveTo({kHome.x + 100, kHome.y - 100});
  // The piece is removed while the finger still drags it; the release that follows must not report
  // a drop of a piece that is gone.
  RemoveFigureMerged::Execute(holder);
  EXPECT_TRUE(holder->bricks.empty());
  EXPECT_EQ(Rect()->anchoredPosition, home);
  Release({kHome.x + 100, kHome.y - 100});
  EXPECT_EQ(ups + clicks, 0);
  for (auto& b : bricks) EXPECT_FALSE(b);
}

// A figure of three bricks in an L, resting at half size in its slot.
class Figure : public BoardEngineTest {
 protected:
  static constexpr eng::Vector2 kSlot{300, 1600};

  void SetUp() override {
    BoardEngineTest::SetUp();
    board = MakeBoard({5, 5});
    using UB = eng::UIBuilder;
    slots = UB::CreateObject("Slots", canvas->transform(), UB::Stretch());
    eng::GameObject* go = UB::CreateObject("Figure", slots->transform(), UB::FromTopLeft(kSlot.x, kSlot.y, 200, 200));
    // A second child after the figure, so that moving the figure to the end of the order shows as
    // index 1 instead of 0.
    other = UB::CreateObject("Other", slots->transform(), UB::FromTopLeft(800, 1600, 200, 200));
    go->AddComponent<eng::Image>()->color = eng::Color(1, 1, 1, 0.01f);
    go->transform()->SetLocalScale({0.5f, 0.5f, 1});
    figure = go->AddComponent<FigureController>();
    figure->verticalOffset = 120;
    // Lower left, lower right and upper left, measured from the pivot. The order matters: landed
    // cells are reported in the order of the bricks.
    const eng::Vector2 cells[] = {{-50, -50}, {50, -50}, {-50, 50}};
    for (eng::Vector2 c : cells) {
      eng::GameObject* b = eng::GameObject::Instantiate(BrickTemplates::Numbered(), go->transform());
      eng::RectTransform* rt = b->rectTransform();
      rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
      rt->anchoredPosition = c;
      // The bricks let touches through, so that a press reaches the figure's own image beneath
      // them.
      b->GetComponent<NumberedBrick>()->sprite->raycastTarget = false;
      figure->bricks.push_back(b->GetComponent<Brick>());
    }
    figure->PointerUp.Subscribe([this](FigureController*) { ++ups; });
    figure->PointerClick.Subscribe([this](FigureController*) { ++clicks; });
    Frame();
  }

  TestBoard* board = nullptr;
  eng::GameObject* slots = nullptr;
  eng::GameObject* other = nullptr;
  FigureController* figure = nullptr;
  int ups = 0, clicks = 0;
};

TEST_F(Figure, APressLiftsItAboveTheOtherFiguresAndAReleaseGlidesItHome) {
  const eng::Vector2 home = figure->rectTransform()->anchoredPosition;
  eng::Input::InjectPointerDown(kSlot);
  Frame();
  EXPECT_EQ(figure->transform()->GetSiblingIndex(), 1);
  Seconds(0.12f);
  // The offset below relies on full size: at the resting scale of 0.5 the lowest bricks would be
  // 25 below the pivot, not 50.
  EXPECT_EQ(figure->transform()->localScale(), eng::Vector3::one());
  // held by its lowest bricks (50 below its pivot), lifted 120 above the finger
  const eng::Vector2 finger = eng::Input::CanvasToScreen(kSlot);
  EXPECT_NEAR(figure->rectTransform()->position().y, finger.y + 50 + 120, 0.01f);
  eng::Input::InjectPointerMove({kSlot.x + 40, kSlot.y - 400});
  Frame();
  eng::Input::InjectPointerUp({kSlot.x + 40, kSlot.y - 400});
  Frame();
  EXPECT_EQ(ups, 1);
  Seconds(0.12f);
  EXPECT_NEAR(figure->rectTransform()->anchoredPosition.x, home.x, 0.01f);
  EXPECT_NEAR(figure->rectTransform()->anchoredPosition.y, home.y, 0.01f);
  EXPECT_NEAR(figure->transform()->localScale().x, 0.5f, 1e-5f);
}

TEST_F(Figure, AFigureDroppedOverTheBoardLandsOnTheCellsUnderItsBricks) {
  // hold it so that its lower-left brick is over cell (1, 1): that brick sits 50 left of the pivot
  const eng::Vector2 cell = CellCanvas({1, 1});
  // The pivot is held 50 + 120 above the finger and the brick is 50 below the pivot, so the brick
  // is 120 above the finger. Canvas y grows downwards, hence cell.y + 120.
  const eng::Vector2 finger{cell.x + 50, cell.y + 120};
  std::vector<Vector2Int> landed;
  bool fits = false;
  // The cells are looked up inside the event, while the bricks still hang over the board; after it
  // the figure glides back to its slot.
  figure->PointerUp.Subscribe([&](FigureController* f) { fits = board->TryGetCoords(f->bricks, landed); });
  eng::Input::InjectPointerDown(kSlot);
  Frame();
  eng::Input::InjectPointerMove(finger);
  Frame();
  Seconds(0.15f);
  eng::Input::InjectPointerUp(finger);
  Frame();
  ASSERT_TRUE(fits);
  EXPECT_EQ(landed, (std::vector<Vector2Int>{{1, 1}, {2, 1}, {1, 2}}));
}

TEST_F(Figure, ATurnedFigureIsStillHeldByItsLowestBrick) {
  figure->Rotate(90);
  // Rotate turns the bricks the opposite way, so their numbers stay upright.
  EXPECT_FLOAT_EQ(figure->bricks[0]->transform()->localRotation(), -90.f);
  eng::Input::InjectPointerDown(kSlot);
  Frame();
  eng::Input::InjectPointerMove({kSlot.x, kSlot.y - 300});
  Frame();
  Seconds(0.15f);
  // turned a quarter counter-clockwise, the L's lowest bricks are still 50 below the pivot
  const eng::Vector2 finger = eng::Input::CanvasToScreen({kSlot.x, kSlot.y - 300});
  EXPECT_NEAR(figure->rectTransform()->position().y, finger.y + 50 + 120, 0.01f);
  // turned by 45 degrees its lowest brick is the lower-left one, 50 * sqrt(2) below the pivot
  figure->Rotate(45);
  eng::Input::InjectPointerMove({kSlot.x, kSlot.y - 310});
  Frame();
  Frame();
  // The point in finger dates from the previous move and the finger is now 10 higher, which gives
  // the + 10; 70.7107 is 50 * sqrt(2).
  EXPECT_NEAR(figure->rectTransform()->position().y, finger.y + 10 + 70.7107f + 120, 0.05f);
  eng::Input::InjectPointerUp({kSlot.x, kSlot.y - 310});
  Frame();
}

TEST_F(Figure, AnEmptyFigureIgnoresPressesAndABlockedOneStillReportsTaps) {
  const eng::Vector2 home = figure->rectTransform()->anchoredPosition;
  figure->SetIsBlocked(true);
  Tap(kSlot);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ups, 0);
  EXPECT_EQ(figure->transform()->GetSiblingIndex(), 0);  // not lifted: blocked presses do nothing
  figure->SetIsBlocked(false);
  RemoveFigure::Execute(figure);
  // Lets the removal finish, so that the drag below meets a figure without bricks.
  Frame();
  eng::Input::InjectPointerDown(kSlot);
  Frame();
  eng::Input::InjectPointerMove({kSlot.x, kSlot.y - 300});
  Frame();
  eng::Input::InjectPointerUp({kSlot.x, kSlot.y - 300});
  Frame();
  Tap(kSlot);
  EXPECT_EQ(ups, 0);
  // Still the one click from the blocked tap: without bricks, neither the drag nor the tap is
  // reported.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(figure->rectTransform()->anchoredPosition, home);
}

}  // namespace
