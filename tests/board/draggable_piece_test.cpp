// The draggable piece every board mode drags, driven by touches through the event system.
#include <gtest/gtest.h>

#include <functional>

#include "board/draggable_piece.h"
#include "board_engine_fixture.h"

namespace {

// The smallest piece a mode could make: a release asks the mode, which takes the drop or not.
class TestPiece : public DraggablePiece {
 public:
  using DraggablePiece::LiftOn;
  explicit TestPiece(LiftOn liftOn) : DraggablePiece(liftOn) {}
  std::function<void(TestPiece*)> dropped;

 protected:
  bool OnReleased() override {
    if (HasBricks() && dropped) dropped(this);
    return false;
  }
};

using LiftOn = TestPiece::LiftOn;

// A piece of two bricks side by side, 200 x 100, resting at 0.8 scale with its pivot at canvas
// (540, 1536) below a 5 x 5 board; held 150 above the finger.
class DraggablePieceTest : public BoardEngineTest {
 protected:
  static constexpr eng::Vector2 kHome{540, 1536};
  static constexpr float kLift = 150;

  void SetUp() override {
    BoardEngineTest::SetUp();
    board = MakeBoard();
  }

  void Make(LiftOn liftOn) {
    using UB = eng::UIBuilder;
    eng::GameObject* go = UB::CreateObject("Piece", canvas->transform(), UB::Anchored({0.5f, 0.2f}, {0, 0}, {200, 100}));
    go->AddComponent<eng::Image>()->color = eng::Color(1, 1, 1, 0.01f);
    go->transform()->SetLocalScale({0.8f, 0.8f, 1});
    piece = go->AddComponent<TestPiece>(liftOn);
    piece->verticalOffset = kLift;
    for (int i = 0; i < 2; ++i) {
      eng::GameObject* b = eng::GameObject::Instantiate(BrickTemplates::Numbered(), go->transform());
      eng::RectTransform* rt = b->rectTransform();
      rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
      rt->anchoredPosition = {i * 100.f - 50.f, 0};
      b->GetComponent<NumberedBrick>()->sprite->raycastTarget = false;
      piece->bricks.push_back(b->GetComponent<Brick>());
    }
    Frame();
  }

  // Where the piece's pivot is drawn, in canvas pixels.
  eng::Vector2 Drawn() const { return eng::Input::ScreenToCanvas(piece->rectTransform()->position()); }
  float Scale() const { return piece->transform()->localScale().x; }
  // Where the lifted piece's pivot rides for a finger at `finger`: its bricks' lower edge (their
  // centre line) kLift above it.
  static eng::Vector2 Held(eng::Vector2 finger) { return {finger.x, finger.y - kLift}; }

  // Press at home, drag to `finger` past the drag threshold, and wait for the lift to end.
  void LiftTo(eng::Vector2 finger) {
    eng::Input::InjectPointerDown(kHome);
    Frame();
    eng::Input::InjectPointerMove({kHome.x + 30, kHome.y});
    Frame();
    eng::Input::InjectPointerMove(finger);
    Frame();
    Seconds(0.12f);
  }

  // Ends a case: the piece goes, the board stays.
  void Remove() {
    if (TestPiece* p = piece.get()) eng::Object::Destroy(p->gameObject());
    piece.reset();
    Frame();
  }

  TestBoard* board = nullptr;
  eng::Ref<TestPiece> piece;
};

void ExpectNear(eng::Vector2 got, eng::Vector2 want, float within = 0.01f) {
  EXPECT_NEAR(got.x, want.x, within);
  EXPECT_NEAR(got.y, want.y, within);
}

TEST_F(DraggablePieceTest, ItLiftsOnItsOwnTriggerAndThenFollowsTheFingerInTheSameFrame) {
  struct Case {
    LiftOn liftOn;
    bool liftedByThePress;
  } cases[] = {{LiftOn::Press, true}, {LiftOn::DragStart, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.liftedByThePress ? "lifts on the press" : "lifts when the drag starts");
    Make(c.liftOn);
    eng::Input::InjectPointerDown(kHome);
    Frame();
    EXPECT_EQ(Scale() > 0.8f, c.liftedByThePress);
    Seconds(0.12f);
    if (!c.liftedByThePress) ExpectNear(Drawn(), kHome);
    const eng::Vector2 finger{740, 1100};
    eng::Input::InjectPointerMove({kHome.x + 30, kHome.y});
    Frame();
    eng::Input::InjectPointerMove(finger);
    Frame();
    Seconds(0.12f);
    ExpectNear(Drawn(), Held(finger));
    EXPECT_FLOAT_EQ(Scale(), 1.f);
    const eng::Vector2 next{400, 1200};
    eng::Input::InjectPointerMove(next);
    Frame();
    ExpectNear(Drawn(), Held(next));
    eng::Input::InjectPointerUp(next);
    Frame();
    Remove();
  }
}

TEST_F(DraggablePieceTest, ARefusedDropGlidesHomeInATenthOfASecond) {
  Make(LiftOn::Press);
  bool asked = false;
  piece->dropped = [&](TestPiece*) { asked = true; };  // the mode leaves the piece
  const eng::Vector2 finger{740, 1100};
  LiftTo(finger);
  const eng::Vector2 from = Held(finger);
  eng::Input::InjectPointerUp(finger);
  Frame(3);  // half of the glide: it is a straight line at an even pace
  EXPECT_TRUE(asked);
  ExpectNear(Drawn(), (from + kHome) * 0.5f, 0.5f);
  EXPECT_NEAR(Scale(), 0.9f, 1e-3f);
  Seconds(0.06f);
  ExpectNear(Drawn(), kHome);
  EXPECT_NEAR(Scale(), 0.8f, 1e-5f);
}

TEST_F(DraggablePieceTest, AnAcceptedDropLeavesTheBricksWhereTheModePutThemAndThePieceStill) {
  struct Case {
    const char* what;
    bool destroysThePiece;
  } cases[] = {{"the mode takes the bricks", false}, {"the mode takes the bricks and removes the piece", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(LiftOn::Press);
    std::vector<Vector2Int> landed;
    piece->dropped = [&](TestPiece* p) {
      if (!board->TryGetCoords(p->bricks, landed)) return;
      for (std::size_t i = 0; i < landed.size(); ++i) {
        eng::RectTransform* rt = p->bricks[i]->Rect();
        rt->transform()->SetParent(board->fieldTransform.get(), false);
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = board->GetBrickPosition({float(landed[i].x), float(landed[i].y)});
      }
      p->bricks.clear();
      if (c.destroysThePiece) eng::Object::Destroy(p->gameObject());
    };
    std::vector<eng::Ref<Brick>> bricks = piece->bricks;
    // the left brick's centre is 50 left of the pivot: over cell (1, 1), the right one over (2, 1)
    const eng::Vector2 cell = CellCanvas({1, 1});
    const eng::Vector2 finger{cell.x + 50, cell.y + kLift};
    LiftTo(finger);
    const eng::Vector2 droppedAt = Drawn();
    eng::Input::InjectPointerUp(finger);
    Frame();
    ASSERT_EQ(landed, (std::vector<Vector2Int>{{1, 1}, {2, 1}}));
    Seconds(0.2f);
    for (std::size_t i = 0; i < bricks.size(); ++i) {
      ASSERT_TRUE(bricks[i]);
      ExpectNear(eng::Input::ScreenToCanvas(bricks[i]->Rect()->position()), CellCanvas(landed[i]));
    }
    if (c.destroysThePiece) {
      EXPECT_FALSE(piece);  // gone at the end of its release frame
    } else {
      // empty, it neither glides nor lifts again: the mode refills it and puts it home
      ExpectNear(Drawn(), droppedAt);
      eng::Input::InjectPointerDown(droppedAt);
      Frame();
      eng::Input::InjectPointerMove({droppedAt.x + 100, droppedAt.y - 100});
      Frame();
      eng::Input::InjectPointerUp({droppedAt.x + 100, droppedAt.y - 100});
      Seconds(0.2f);
      ExpectNear(Drawn(), droppedAt);
    }
    for (eng::Ref<Brick>& b : bricks) b->Destroy();
    Remove();
  }
}

TEST_F(DraggablePieceTest, APressDuringTheGlideHomeTakesThePieceFromWhereItIs) {
  struct Case {
    LiftOn liftOn;
    const char* what;
  } cases[] = {{LiftOn::Press, "lifts on the press"}, {LiftOn::DragStart, "lifts when the drag starts"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(c.liftOn);
    const eng::Vector2 finger{740, 1100};
    LiftTo(finger);
    eng::Input::InjectPointerUp(finger);
    Frame(3);
    const eng::Vector2 midway = Drawn();
    const float midScale = Scale();
    ASSERT_GT((midway - kHome).Magnitude(), 100.f);
    // catch it mid-way: at the piece, then (for the second) just past the drag threshold
    eng::Input::InjectPointerDown(midway);
    if (c.liftOn == LiftOn::DragStart) eng::Input::InjectPointerMove({midway.x + 12, midway.y});
    Frame();
    // one frame of the lift from where it was drawn: a sixth of the way to 150 above the finger
    EXPECT_LT((Drawn() - midway).Magnitude(), 40.f);
    EXPECT_GT(Scale(), midScale - 0.02f);
    const eng::Vector2 next{midway.x + 12, midway.y - 200};
    eng::Input::InjectPointerMove(next);
    Seconds(0.12f);
    ExpectNear(Drawn(), Held(next));
    EXPECT_FLOAT_EQ(Scale(), 1.f);
    eng::Input::InjectPointerUp(next);
    Seconds(0.12f);
    ExpectNear(Drawn(), kHome);
    Remove();
  }
}

}  // namespace
