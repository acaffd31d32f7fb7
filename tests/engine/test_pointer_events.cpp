/*
 * Feeds scripted pointer, key and text input into a small UI scene and checks what its probes,
 * buttons, scroll view and input field make of it. Input reaches the scene in two ways: the Inject
 * calls post one event that the next Frame() handles, while the Queue calls hold a whole gesture
 * that plays out over several frames. Expectations therefore come after a Frame() or a timed step,
 * and leaving one out would test the state before the event. Positions are given in canvas pixels
 * with y running down, but deltas and mousePosition() use screen y, which runs up.
 */
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/scroll_rect.h"
#include "event_probe.h"
#include "ui_fixture.h"

using namespace eng;
using eng::testing::EventProbe;
using eng::testing::UiTest;

class PointerEvents : public UiTest {
 protected:
  // The probe sits on the same object as the image, so a pointer event that hits the image is
  // written to the probe's log.
  EventProbe* ProbeAt(float x, float y, float w = 300, float h = 300) {
    return ImageAt("target", x, y, w, h)->gameObject()->AddComponent<EventProbe>();
  }
};

TEST_F(PointerEvents, DragBeginsOnlyPastTheThreshold) {
  auto* p = ProbeAt(540, 960);
  Input::InjectPointerDown({540, 960});
  Frame();
  Input::InjectPointerMove({549, 960});  // 9 px: still a press
  Frame();
  EXPECT_EQ(p->Count("begin"), 0);
  Input::InjectPointerMove({551, 960});  // 11 px from the press
  Frame();
  EXPECT_EQ(p->Count("begin"), 1);
  // The frame that crosses the threshold gives both the begin and the first drag, so no movement
  // is lost.
  EXPECT_EQ(p->Count("drag"), 1);
  Input::InjectPointerMove({600, 980});
  Frame();
  EXPECT_EQ(p->Count("drag"), 2);
  // The delta runs from the previous move, not from the press: 600 - 551 = 49, and 20 px down the
  // canvas becomes -20.
  EXPECT_EQ(p->lastDelta, Vector2(49, -20));  // screen y runs up
  Input::InjectPointerUp({600, 980});
  Frame();
  // The order matters to handlers: up comes before end, and a press that became a drag gives no
  // click.
  EXPECT_EQ(p->log, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
}

TEST_F(PointerEvents, ButtonClicksOnlyWhenReleasedOverItAndNotAfterADrag) {
  Image* img = ImageAt("button", 540, 960, 300, 150);
  auto* b = img->gameObject()->AddComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  struct Case { Vector2 down, via, up; int clicks; };
  // In the wobble row the pointer moves (5, 3), about 5.8 px, which stays under the threshold. In
  // the fourth row it moves 120 px, so the click is lost even though the release is back at the
  // press point.
  const Case cases[] = {
      {{540, 960}, {540, 960}, {540, 960}, 1},    // tap
      {{540, 960}, {545, 963}, {545, 963}, 1},    // small wobble is still a tap
      {{540, 960}, {900, 960}, {900, 960}, 0},    // released outside
      {{540, 960}, {660, 960}, {540, 960}, 0},    // dragged away and back
      {{100, 100}, {540, 960}, {540, 960}, 0},    // pressed elsewhere, released on it
  };
  for (const auto& c : cases) {
    // The rows share one button and one counter, so each starts again from zero.
    clicks = 0;
    Input::InjectPointerDown(c.down);
    Frame();
    Input::InjectPointerMove(c.via);
    Frame();
    Input::InjectPointerUp(c.up);
    Frame();
    EXPECT_EQ(clicks, c.clicks) << "down " << c.down.x << " via " << c.via.x << " up " << c.up.x;
  }
  // Not interactable, directly or through a canvas group: no click.
  clicks = 0;
  b->SetInteractable(false);
  Tap({540, 960});
  EXPECT_EQ(clicks, 0);
  // The button is switched back on first, so that only the canvas group can be what stops the
  // second tap.
  b->SetInteractable(true);
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  Tap({540, 960});
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerEvents, ButtonInsideAScrollViewLetsTheDragScroll) {
  GameObject* view = ImageAt("view", 540, 960, 600, 600)->gameObject();
  auto* sr = view->AddComponent<ScrollRect>();
  GameObject* content = Box("content", 300, 300, 600, 1200, view->transform());
  sr->content = content->rectTransform();
  sr->horizontal = false;
  Image* btnImg = ImageAt("btn", 300, 300, 400, 200, Color::white(), content->transform());
  auto* b = btnImg->gameObject()->AddComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  // Taken before the drag as the baseline; only y is compared because horizontal scrolling is off.
  float y0 = content->rectTransform()->anchoredPosition.y;
  Input::QueueDrag({540, 960}, {540, 860}, 0.2f);
  while (!Input::QueueIdle()) Frame();
  Frame();
  EXPECT_EQ(clicks, 0);
  // The button must also let go of its pressed state once the scroll view has the drag.
  EXPECT_FALSE(b->IsPressed());
  EXPECT_NE(content->rectTransform()->anchoredPosition.y, y0);
}

TEST_F(PointerEvents, APressHeldStillRaisesPressOnceAfterHalfASecond) {
  auto* p = ProbeAt(540, 960);
  Input::InjectPointerDown({540, 960});
  engine.StepSeconds(0.45f);
  EXPECT_EQ(p->Count("press"), 0);
  // 0.45 + 0.1 = 0.55 s, just past the half second; the further second below shows that the press
  // does not repeat.
  engine.StepSeconds(0.1f);
  EXPECT_EQ(p->Count("press"), 1);
  engine.StepSeconds(1.0f);
  EXPECT_EQ(p->Count("press"), 1);
  Input::InjectPointerUp({540, 960});
  Frame();
  // A press that moves past the threshold first is a drag, never a held press.
  p->log.clear();
  Input::InjectPointerDown({540, 960});
  Frame();
  Input::InjectPointerMove({600, 960});
  engine.StepSeconds(1.0f);
  EXPECT_EQ(p->Count("press"), 0);
  Input::InjectPointerUp({600, 960});
  Frame();
}

TEST_F(PointerEvents, ScriptedTapAndDragPlayAcrossFrames) {
  auto* p = ProbeAt(540, 960, 600, 600);
  Input::QueueTap({540, 960});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(p->log, (std::vector<std::string>{"down"}));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(p->log, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_TRUE(Input::QueueIdle());
  // Cleared so that the counts below belong to the drag alone, not to the tap.
  p->log.clear();
  Input::QueueDrag({400, 960}, {700, 960}, 0.5f);
  int frames = 0;
  while (!Input::QueueIdle()) {
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames, 31, 1);  // press, 0.5 s of moves, release
  EXPECT_EQ(p->Count("begin"), 1);
  EXPECT_EQ(p->Count("end"), 1);
  EXPECT_EQ(p->Count("click"), 0);
  // Both positions read 960 because that is the middle of the 1920 px height; a canvas y of 700
  // would be 1220 on screen.
  EXPECT_EQ(Input::mouseCanvasPosition(), Vector2(700, 960));
  EXPECT_EQ(Input::mousePosition(), Vector2(700, 960));  // screen y up: 1920 - 960
}

TEST_F(PointerEvents, KeysAreDownForOneFrameAndHeldUntilReleased) {
  Input::InjectKeyDown(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Input::InjectKeyUp(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  // A queued key needs no release from the caller: it goes down on one frame and up on the next.
  Input::QueueKey(KeyCode::LeftArrow);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
}

TEST_F(PointerEvents, InputFieldTakesTypedTextWithinItsLimitAndNeverAsMarkup) {
  Image* bg = ImageAt("field", 540, 960, 500, 100);
  Text* t = UIBuilder::AddText("Text", bg->transform(), UIBuilder::Stretch(10, 10, 0, 0), "", 40);
  t->richText = true;  // the field turns it off: typed text is plain
  auto* f = bg->gameObject()->AddComponent<InputField>();
  f->textComponent = t;
  f->characterLimit = 8;
  std::vector<std::string> changes, ends;
  f->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  f->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  Tap({540, 960});
  // Stops the test here if the tap gave no focus, since the typing below depends on it.
  ASSERT_TRUE(f->isFocused());
  Input::InjectText("<b>Zoë\x07");  // a control character is dropped
  Frame();
  EXPECT_EQ(f->text(), "<b>Zoë");
  EXPECT_EQ(t->text, "<b>Zoë");
  EXPECT_FALSE(t->richText);
  Input::InjectText("123456");
  Frame();
  // "<b>Zoë" is 6 code points but 7 bytes in UTF-8, so two more characters fit and "3456" is cut
  // off.
  EXPECT_EQ(f->text(), "<b>Zoë12");  // 8 code points
  Input::InjectKeyDown(KeyCode::Backspace);
  Frame();
  Input::InjectKeyUp(KeyCode::Backspace);
  EXPECT_EQ(f->text(), "<b>Zoë1");
  Tap({100, 100});  // elsewhere: the edit ends
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"<b>Zoë1"}));
  // Two typed texts and one backspace; ending the edit does not count as a change.
  EXPECT_EQ(changes.size(), 3u);
}
