// The older booster count panel: plain stocks, shown and hidden.
#include <gtest/gtest.h>

#include "core/user_progress.h"
#include "engine/text.h"
#include "ui/game_panel_controller.h"
#include "ui_test.h"

namespace {

TEST_F(UiTest, BoosterPanelWritesPlainStocks) {
  // No panel has been created yet, so the static accessor must give null; after AddComponent it
  // must give this panel.
  EXPECT_EQ(GamePanelController::instance(), nullptr);
  eng::GameObject* go = eng::UIBuilder::CreateObject("GamePanel", canvas->transform(), eng::UIBuilder::Stretch());
  auto* panel = go->AddComponent<GamePanelController>();
  // The texts are siblings of this object, not its children, so hiding the boosters is judged on
  // this object alone.
  panel->Boosters = eng::UIBuilder::CreateObject("Boosters", go->transform(), eng::UIBuilder::Stretch());
  eng::Text* texts[3];
  for (int i = 0; i < 3; ++i)
    texts[i] = eng::UIBuilder::AddText("T", go->transform(), eng::UIBuilder::Stretch(), "", 30, eng::Color::white());
  panel->TxtNumberOfBooster_1 = texts[0];
  panel->TxtNumberOfBooster_2 = texts[1];
  panel->TxtNumberOfBooster_3 = texts[2];
  // Stocks are stored after the texts are wired, and CheckTextBoosters copies them across: 0 stays
  // visible as "0", and 1200 gets no comma.
  UserProgress::Current().SetBooster_1(0);
  UserProgress::Current().SetBooster_2(5);
  UserProgress::Current().SetBooster_3(1200);
  ASSERT_EQ(GamePanelController::instance(), panel);
  panel->CheckTextBoosters();
  EXPECT_EQ(texts[0]->text, "0");
  EXPECT_EQ(texts[1]->text, "5");
  EXPECT_EQ(texts[2]->text, "1200");
  panel->HideButtonBoosters();
  EXPECT_FALSE(panel->Boosters->activeSelf());
  panel->ShowButtonBoosters();
  EXPECT_TRUE(panel->Boosters->activeSelf());
}

}  // namespace
