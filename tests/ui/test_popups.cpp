/*
 * Follows popups through their states Hidden, Showing, Shown and Hidding, and checks how
 * PopupManager tracks them. Show looks a popup up by its id, adds it to activePopups and starts
 * the fade-in; Hide takes it off the list and runs the callback at once, while the fade-out goes
 * on for some frames. The later tests check what opening and closing do to the play board: it is
 * covered while a popup is open, and a pending stage reset runs when one closes. The steps are
 * timed by hand, so alpha can be compared with exact values.
 */
#include <gtest/gtest.h>

#include <any>

#include "engine/canvas.h"
#include "popup_fixture.h"

using Kvo::Popup;
using State = Popup::State;

TEST_F(PopupTest, ManagerStartsEveryRegisteredPopupHidden) {
  Popup* a = MakePopup("A");
  EXPECT_TRUE(a->gameObject()->activeSelf());
  // Popups are built active, and it is the manager's start that hides them.
  MakeManager({{"store", a}});
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->state, State::Hidden);
  EXPECT_EQ(a->CG()->alpha, 0);
}

TEST_F(PopupTest, ShowFadesInAndHideFadesOutWithOneCallback) {
  Popup* a = MakePopup("A", 0.5f);
  auto* m = MakeManager({{"store", a}});
  int calls = 0;
  bool wasCancelled = false;
  m->Show("store", {}, [&](bool cancelled, const Kvo::PopupData&) {
    ++calls;
    wasCancelled = cancelled;
  });
  EXPECT_EQ(a->state, State::Showing);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->CG()->alpha, 0);
  // The fade-in is linear, so 0.25 s of 0.5 s gives an alpha of 0.5.
  engine.Step(0.25f);
  EXPECT_NEAR(a->CG()->alpha, 0.5f, 1e-5f);
  engine.Step(0.25f);
  EXPECT_EQ(a->state, State::Shown);
  EXPECT_EQ(a->CG()->alpha, 1);

  // The callback runs inside Hide and not at the end of the fade, so the caller has its answer
  // while the popup is still visible.
  a->Hide(true);
  EXPECT_EQ(a->state, State::Hidding);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(wasCancelled);
  EXPECT_TRUE(m->activePopups.empty());  // the list lets go as the fade starts
  a->Hide(false);                        // ignored while closing
  engine.Step(0.5f);
  EXPECT_EQ(a->state, State::Hidden);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(calls, 1);
}

TEST_F(PopupTest, ASecondShowOfTheSameIdIsRefused) {
  Popup* a = MakePopup("A");
  auto* m = MakeManager({{"store", a}});
  int second = 0;
  m->Show("store");
  // The refused call's callback is dropped with it and does not run when the popup closes later.
  m->Show("store", {}, [&](bool, const Kvo::PopupData&) { ++second; });
  EXPECT_EQ(m->activePopups.size(), 1u);
  a->Hide(true);
  EXPECT_EQ(second, 0);
}

TEST_F(PopupTest, AnUnknownIdIsLogged) {
  auto* m = MakeManager({{"store", MakePopup("A")}});
  Capture();
  // Ids are compared with case, so "Store" does not find "store".
  m->Show("Store");
  EXPECT_TRUE(eng::Debug::CapturedContains("[PopupController] Popup with id Store does not exist"));
  EXPECT_TRUE(m->activePopups.empty());
}

TEST_F(PopupTest, HidingDuringTheFadeInSnapsToOpaqueAndFadesOut) {
  Popup* a = MakePopup("A", 1.f);
  auto* m = MakeManager({{"store", a}});
  int calls = 0;
  m->Show("store", {}, [&](bool, const Kvo::PopupData&) { ++calls; });
  engine.Step(0.3f);
  // Alpha is about 0.3 at this point. Hide first sets it to 1, so the fade-out always has the same
  // start and length, however early the popup is closed.
  a->Hide(true);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(a->CG()->alpha, 1);
  // Half way through, ease-out has covered 1 - 0.5^3 = 0.875 of the way from 1 to 0, which leaves
  // 0.125.
  engine.Step(0.5f);
  EXPECT_NEAR(a->CG()->alpha, 0.125f, 1e-5f);  // ease-out at half time
  engine.Step(0.5f);
  EXPECT_EQ(a->state, State::Hidden);
  EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(PopupTest, ZoomOvershootsThenSettlesAndTheFadeOutKeepsTheScale) {
  Popup* a = MakePopup("A", 0.5f, Popup::AnimType::Zoom);
  auto* m = MakeManager({{"store", a}});
  eng::Transform* panel = a->animContainer.get();
  m->Show("store");
  EXPECT_EQ(panel->localScale().x, 0);
  float peak = 0;
  // The overshoot lies between the start and the end of the zoom, so the scale is sampled after
  // each frame to catch its peak.
  for (int i = 0; i < 30; ++i) {
    Frame();
    peak = std::max(peak, panel->localScale().x);
  }
  EXPECT_GT(peak, 1.02f);
  EXPECT_FLOAT_EQ(panel->localScale().x, 1);
  EXPECT_FLOAT_EQ(panel->localScale().y, 1);
  EXPECT_EQ(a->state, State::Shown);
  // Closing animates alpha alone, so the panel must still be at scale 1 once the popup is hidden.
  a->Hide(false);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(panel->localScale().x, 1);
  EXPECT_EQ(a->state, State::Hidden);
}

TEST_F(PopupTest, HideWithActionHandsBackTheText) {
  Popup* a = MakePopup("A");
  auto* m = MakeManager({{"reward_granted", a}});
  bool cancelled = true;
  std::string action;
  m->Show("reward_granted", {}, [&](bool c, const Kvo::PopupData& out) {
    cancelled = c;
    // Inside a lambda a failed ASSERT leaves just the lambda, which is enough to keep the next
    // line from reading an empty list.
    ASSERT_EQ(out.size(), 1u);
    // any_cast needs the exact stored type, so the popup has to pack a std::string; a plain char
    // pointer would make this throw.
    action = std::any_cast<std::string>(out[0]);
  });
  a->HideWithAction("next-level");
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(action, "next-level");
}

TEST_F(PopupTest, ZeroDurationReachesEachEndOnTheNextStep) {
  Popup* a = MakePopup("A", 0);
  auto* m = MakeManager({{"store", a}});
  m->Show("store");
  // A duration of 0 does not finish inside Show or Hide; each end state still takes one step.
  Frame();
  EXPECT_EQ(a->state, State::Shown);
  a->Hide(false);
  Frame();
  EXPECT_EQ(a->state, State::Hidden);
}

TEST_F(PopupTest, BackKeyClosesTheNewestOnlyWhenItAllowsIt) {
  Popup* a = MakePopup("A");
  Popup* b = MakePopup("B");
  b->canAndroidBackClosePopup = false;
  auto* m = MakeManager({{"store", a}, {"game_continue", b}});
  EXPECT_FALSE(m->CloseActivePopup());
  m->Show("store");
  m->Show("game_continue");
  // The result tells whether a popup was open, not whether one closed. b refuses the back key but
  // still uses it up, so a underneath is not closed in its place.
  EXPECT_TRUE(m->CloseActivePopup());
  EXPECT_EQ(b->state, State::Showing);
  EXPECT_EQ(m->activePopups.size(), 2u);
  b->Hide(false);
  EXPECT_TRUE(m->CloseActivePopup());
  EXPECT_EQ(a->state, State::Hidding);
  EXPECT_TRUE(m->activePopups.empty());
}

TEST_F(PopupTest, TheBoardIsCoveredWhileAnyPopupIsOpenInThePlayScene) {
  FakeBoard* board = MakePlayScene();
  Popup* a = MakePopup("A");
  Popup* b = MakePopup("B");
  auto* m = MakeManager({{"store", a}, {"settings", b}});
  m->Show("store");
  EXPECT_TRUE(board->covered);
  m->Show("settings");
  b->Hide(true);
  // The cover is lifted when the last popup closes, not at each closing.
  EXPECT_TRUE(board->covered);
  a->Hide(true);
  EXPECT_FALSE(board->covered);
}

TEST_F(PopupTest, OutsideThePlaySceneTheBoardIsLeftAlone) {
  FakeBoard* board = MakePlayScene();
  PlayManager::Instance()->sceneType = SceneType::Home;
  // Both flags that make a stage reset due are set, so the scene type alone has to hold it back.
  board->isLevelComplete = board->isLevelComplete_Popup = true;
  Popup* a = MakePopup("A");
  auto* m = MakeManager({{"store", a}});
  m->Show("store");
  a->Hide(true);
  EXPECT_FALSE(board->covered);
  EXPECT_EQ(board->resets, 0);
}

TEST_F(PopupTest, StageResetRunsOncePerStageUpAndOnlyAfterTheStageWasRaised) {
  FakeBoard* board = MakePlayScene();
  Popup* a = MakePopup("A");
  Popup* b = MakePopup("B");
  auto* m = MakeManager({{"store", a}, {"settings", b}});

  // The goal is reached but the level-complete flow has not raised the stage yet.
  board->isLevelComplete = true;
  m->Show("store");
  a->Hide(true);
  EXPECT_EQ(board->resets, 0);

  // Raised: the first popup to close runs the reset, even with another still open; the next
  // closing finds nothing pending.
  board->isLevelComplete_Popup = true;
  // Gives the earlier fade-out of a time to finish before the same popup is shown again.
  Frame(20);
  m->Show("store");
  m->Show("settings");
  b->Hide(true);
  EXPECT_EQ(board->resets, 1);
  a->Hide(true);
  EXPECT_EQ(board->resets, 1);
}

TEST_F(PopupTest, StageResetIsClassicOnly) {
  FakeBoard* board = MakePlayScene();
  GameManager::Instance()->game_mode = 2;
  // The reset would be due by its flags, so the game mode is what prevents it here.
  board->isLevelComplete = board->isLevelComplete_Popup = true;
  Popup* a = MakePopup("A");
  auto* m = MakeManager({{"store", a}});
  m->Show("store");
  a->Hide(true);
  EXPECT_EQ(board->resets, 0);
}
