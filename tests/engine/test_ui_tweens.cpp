/*
 * Steps an engine by fixed times and compares linear UI tweens with their expected midpoints, then
 * checks that destroying a target ends its tween and that a chosen cursor is remembered with no
 * window. Each test builds its own Engine first, since the tweens move on only when it is stepped.
 */
#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/cursor.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/tween_ui.h"

using namespace eng;

namespace {

TEST(TweenUi, FadesColoursFillsAndGroupsDieWithTheirTargets) {
  Engine engine;
  GameObject* go = GameObject::CreateUI("Widget");
  auto* img = go->AddComponent<Image>();
  auto* group = go->AddComponent<CanvasGroup>();
  img->type = Image::Type::Filled;
  img->fillAmount = 0;
  DOFade(static_cast<Graphic*>(img), 0.f, 0.5f).SetEase(Ease::Linear);
  DOFade(group, 0.5f, 0.5f).SetEase(Ease::Linear);
  DOFillAmount(img, 2.f, 0.5f).SetEase(Ease::Linear);  // kept within 0..1
  engine.Step(0.25f);
  EXPECT_NEAR(img->color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(group->alpha, 0.75f, 1e-4f);
  // Half way from 0 to an end of 2 would already be 1, so 0.5 shows that the end value itself is
  // limited to 1.
  EXPECT_NEAR(img->fillAmount, 0.5f, 1e-4f);
  engine.Step(0.25f);
  EXPECT_FLOAT_EQ(img->fillAmount, 1);
  DOColor(img, Color(1, 0, 0, 1), 1.f);
  Object::Destroy(img);
  engine.StepFrames(2);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(CursorTest, KeepsTheCursorAskedForWithoutAWindow) {
  Engine engine;
  Cursor::SetCursor(Sprite::Get("tap_hand"), {45, 25});
  EXPECT_EQ(Cursor::Current().name(), "tap_hand");
  EXPECT_EQ(Cursor::CurrentHotspot(), Vector2(45, 25));
  Cursor::Reset();
  EXPECT_FALSE(Cursor::Current());
}

}  // namespace
