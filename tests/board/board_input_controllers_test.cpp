// Swipes, taps, arrow keys and column taps turned into the falling boards' events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/pointer_input_controller.h"
#include "board/standalone_input_controller.h"
#include "board/tap_input_controller.h"
#include "board_engine_fixture.h"

namespace {

// Writes the events to one log as short strings, so a test can compare both which events came and
// in what order.
class InputControllers : public BoardEngineTest {
 protected:
  void SetUp() override {
    BoardEngineTest::SetUp();
    tokens = {InputController::Left.Subscribe([this] { log.push_back("L"); }),
              InputController::Right.Subscribe([this] { log.push_back("R"); }),
              InputController::Down.Subscribe([this] { log.push_back("D"); })};
    moveToken = InputController::Move.Subscribe([this](int i) { log.push_back("M" + std::to_string(i)); });
  }
  // The events are static and their handlers capture this fixture, so they must be unsubscribed
  // before it goes away. The tokens are matched by position: 0 is Left, 1 is Right, 2 is Down.
  void TearDown() override {
    InputController::Left.Unsubscribe(tokens[0]);
    InputController::Right.Unsubscribe(tokens[1]);
    InputController::Down.Unsubscribe(tokens[2]);
    InputController::Move.Unsubscribe(moveToken);
    BoardEngineTest::TearDown();
  }

  // A full-screen swipe area.
  PointerInputController* SwipeArea() {
    using UB = eng::UIBuilder;
    eng::Image* area = UB::AddImage("Swipe", canvas->transform(), UB::Stretch(), {}, eng::Color(1, 1, 1, 0.01f));
    return area->gameObject()->AddComponent<PointerInputController>();
  }

  // Presses at the first point, moves through the rest and releases at the last, with a frame
  // after each step so that no two steps share one. A single point makes a plain tap; an empty
  // list is not allowed, since front() needs an element.
  void Gesture(std::vector<eng::Vector2> points) {
    eng::Input::InjectPointerDown(points.front());
    Frame();
    for (std::size_t i = 1; i < points.size(); ++i) {
      eng::Input::InjectPointerMove(points[i]);
      Frame();
    }
    eng::Input::InjectPointerUp(points.back());
    Frame();
  }

  std::vector<std::string> log;
  std::vector<EventToken> tokens;
  EventToken moveToken = 0;
};

TEST_F(InputControllers, ADragReportsEachMoveThresholdFromItsLastReport) {
  SwipeArea();
  Gesture({{300, 900}, {350, 900}, {380, 900}, {420, 900}, {459, 900}, {460, 900}});
  EXPECT_EQ(log, (std::vector<std::string>{"R", "R"}));  // at 380 (80 from the press), at 460 (80 from 380)
  log.clear();
  // 421 is 79 left of the press, one short of the threshold; 419 is 81 left and reports.
  Gesture({{500, 900}, {470, 900}, {421, 880}, {419, 860}});
  EXPECT_EQ(log, (std::vector<std::string>{"L"}));  // at 419: a report ends the tap, the release adds nothing
}

TEST_F(InputControllers, ATapSideOfItsPressIsASwipeAndCloserIsDown) {
  SwipeArea();
  // On release, more than 20 sideways is a swipe and 20 or less is Down. 79 stays under the drag
  // threshold of 80, so its single R comes from the release.
  struct Case {
    float dx;
    std::string event;
  } cases[] = {{21, "R"}, {20, "D"}, {0, "D"}, {-20, "D"}, {-21, "L"}, {79, "R"}};
  for (const Case& c : cases) {
    log.clear();
    Gesture({{500, 900}, {500 + c.dx, 903}});
    EXPECT_EQ(log, (std::vector<std::string>{c.event})) << c.dx;
  }
}

TEST_F(InputControllers, ATapEndingOffTheAreaReportsNothing) {
  using UB = eng::UIBuilder;
  // Centred on (540, 960), the area covers x 440 to 640 and y 860 to 1060. The drag goes on
  // reporting outside it: (700, 1200) is 160 right of the press.
  eng::Image* area = UB::AddImage("Swipe", canvas->transform(), UB::FromTopLeft(540, 960, 200, 200), {},
                                  eng::Color(1, 1, 1, 0.01f));
  area->gameObject()->AddComponent<PointerInputController>();
  Gesture({{540, 960}, {560, 960}, {700, 1200}});
  EXPECT_EQ(log, (std::vector<std::string>{"R"}));  // the drag's report; the release off the area adds none
  log.clear();
  // Ten to the right would count as Down if the release were still on the area, but y 1100 lies
  // below its edge at 1060.
  Gesture({{540, 960}, {550, 1100}});
  EXPECT_TRUE(log.empty());
}

TEST_F(InputControllers, ArrowKeysPressedTogetherReportLeftRightDownInThatOrder) {
  eng::GameObject::Create("Keys")->AddComponent<StandaloneInputController>();
  Frame();
  // The keys go down in the reverse of the expected order within one frame, so the order in the
  // log can come only from the controller's own checks.
  eng::Input::InjectKeyDown(eng::KeyCode::DownArrow);
  eng::Input::InjectKeyDown(eng::KeyCode::RightArrow);
  eng::Input::InjectKeyDown(eng::KeyCode::LeftArrow);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"L", "R", "D"}));
  Frame(3);  // held keys report once
  EXPECT_EQ(log.size(), 3u);
  eng::Input::InjectKeyUp(eng::KeyCode::DownArrow);
  eng::Input::InjectKeyUp(eng::KeyCode::RightArrow);
  eng::Input::InjectKeyUp(eng::KeyCode::LeftArrow);
  Frame();
  eng::Input::InjectKeyDown(eng::KeyCode::UpArrow);
  Frame();
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(InputControllers, ColumnTapsReportTheColumnOnPressAndDragAndDownOnRelease) {
  using UB = eng::UIBuilder;
  eng::GameObject* columns = UB::CreateObject("Columns", canvas->transform(), UB::FromTopLeft(540, 960, 500, 800));
  columns->AddComponent<TapInputController>();
  for (int i = 0; i < 5; ++i)
    UB::AddImage("Column" + std::to_string(i), columns->transform(), UB::Anchored({0, 0.5f}, {50.f + 100 * i, 0}, {100, 800}),
                 {}, eng::Color(1, 1, 1, 0.01f));
  // column i spans canvas x 290 + 100 i .. 390 + 100 i
  Gesture({{500, 960}, {530, 960}, {620, 960}, {700, 960}});
  // 500 and 530 both lie in column 2 (490 to 590), and the press and the drag step each report it,
  // hence M2 twice. The release adds D without repeating the column.
  EXPECT_EQ(log, (std::vector<std::string>{"M2", "M2", "M3", "M4", "D"}));
  log.clear();
  Gesture({{300, 960}});
  EXPECT_EQ(log, (std::vector<std::string>{"M0", "D"}));

  // a drag that leaves the columns for another touchable object reports no column there
  UB::AddImage("Preview", canvas->transform(), UB::FromTopLeft(540, 300, 500, 200), {}, eng::Color(1, 1, 1, 0.01f));
  log.clear();
  // x 540 would fall in column 2 if x alone decided, so this shows that the object under the
  // finger counts.
  Gesture({{300, 960}, {540, 300}});
  EXPECT_EQ(log, (std::vector<std::string>{"M0", "D"}));
}

}  // namespace
