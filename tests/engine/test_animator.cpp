#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/canvas.h"
#include "engine/cursor.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"

using namespace eng;

namespace {

struct Heard : StateMachineBehaviour {
  std::vector<std::string>* log;
  std::string name;
  Heard(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void OnStateEnter(Animator&, int layer) override { log->push_back("enter " + name + " " + std::to_string(layer)); }
  void OnStateExit(Animator&, int) override { log->push_back("exit " + name); }
};

class AnimatorTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* go = GameObject::Create("Animated");
  Animator* anim = go->AddComponent<Animator>();
  std::vector<std::string> log;

  // A state whose motion moves the object to x over 0.5 s.
  Animator::State MoveState(const std::string& name, float x, int layer = 0) {
    Transform* t = go->transform();
    return {name, layer, [t, x](Animator&) {
              auto s = Sequence::Create(t);
              s.Append(DOLocalMoveX(t, x, 0.5f).SetEase(Ease::Linear));
              return s;
            },
            {std::make_shared<Heard>(&log, name)}};
  }
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndTriggersMoveOnTheNextUpdate) {
  anim->AddState(MoveState("Idle", 0));
  anim->AddState(MoveState("Open", 100));
  anim->AddTrigger("Open", "Open");
  engine.StepFrames(1);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  EXPECT_TRUE(anim->HasParameter("Open"));
  EXPECT_FALSE(anim->HasParameter("Close"));
  anim->SetTrigger("Open");
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  engine.Step(0.25f);
  EXPECT_EQ(anim->CurrentStateName(), "Open");
  EXPECT_NEAR(go->transform()->localPosition().x, 50, 1e-3f);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Idle 0", "exit Idle", "enter Open 0"}));
  // Triggering the state it is in does not restart it.
  anim->SetTrigger("Open");
  engine.Step(0.25f);
  EXPECT_NEAR(go->transform()->localPosition().x, 100, 1e-3f);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(AnimatorTest, PlayEntersAtOnceAndCutsTheRunningMotion) {
  anim->AddState(MoveState("Open", 100));
  anim->AddState(MoveState("Close", -100));
  engine.StepFrames(1);
  engine.Step(0.25f);
  anim->Play("Close");
  EXPECT_EQ(anim->CurrentStateName(), "Close");
  engine.Step(0.5f);
  EXPECT_NEAR(go->transform()->localPosition().x, -100, 1e-3f);
  Debug::BeginCapture();
  anim->Play("Nowhere");
  anim->SetTrigger("Nothing");
  EXPECT_TRUE(Debug::CapturedContains("[Animator] State 'Nowhere' could not be found on Animated"));
  EXPECT_TRUE(Debug::CapturedContains("[Animator] Parameter 'Nothing' does not exist on Animated"));
  Debug::EndCapture();
}

TEST_F(AnimatorTest, ALayerOfWeightZeroChangesStateWithoutMoving) {
  anim->AddState(MoveState("Base", 0));
  anim->AddState(MoveState("Wave", 0, 1));
  anim->AddState(MoveState("Wave2", 200, 1));
  anim->SetLayerWeight(1, 0);
  anim->SetLayerWeight(0, 0);  // the base layer always weighs 1
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1);
  engine.StepFrames(1);
  anim->Play("Wave2");
  engine.Step(0.5f);
  EXPECT_EQ(anim->CurrentStateName(1), "Wave2");
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0);
  EXPECT_EQ(anim->layerCount(), 2);
}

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
