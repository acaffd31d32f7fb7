// The booster tutorials' flip-books (frame timing per member) and the prize-table popups.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/user_progress.h"
#include "play/popup_prize_reward.h"
#include "play/popup_prize_table.h"
#include "play/tutorial_booster.h"
#include "ui/game_popup_manager.h"
#include "ui/ui_test.h"

namespace {

class FlipBookTutorialTest : public UiTest {
 protected:
  template <class T>
  T* Make(int frames, float speed = 1) {
    eng::GameObject* go = eng::GameObject::Create("Tutorial");
    go->SetActive(false);
    auto* t = go->AddComponent<T>();
    t->speedStep = speed;
    for (int i = 0; i < frames; ++i) {
      eng::GameObject* f = eng::GameObject::Create("Frame" + std::to_string(i), go->transform());
      f->SetActive(false);  // the pictures start hidden, as laid out
      t->Step_Tutorial.push_back(f);
    }
    go->SetActive(true);
    Frame();  // start-up
    return t;
  }
  // The frames on, as a string of digits ("0", "35"...; letters a-c for 10 to 12).
  static std::string On(const TutorialBooster* t) {
    std::string s;
    for (size_t i = 0; i < t->Step_Tutorial.size(); ++i)
      if (t->Step_Tutorial[i]->activeSelf()) s += i < 10 ? char('0' + i) : char('a' + (i - 10));
    return s;
  }
  // What shows every `step` seconds, sampled between ticks (frames of 1/60 s).
  std::vector<std::string> Timeline(const TutorialBooster* t, float step, int count) {
    const int frames = static_cast<int>(step * 60 + 0.5f);
    Frame(frames / 2);
    std::vector<std::string> seen;
    for (int i = 0; i < count; ++i) {
      Frame(frames);
      seen.push_back(On(t));
    }
    return seen;
  }
};

TEST_F(FlipBookTutorialTest, SlowsForTheLastFramesAndStartsOver) {
  auto* t = Make<Tutorial_Booster_1>(6);
  EXPECT_EQ(On(t), "0");
  // Frame 0 for 1 s, 1 to 3 for 0.5 s, 4 and 5 for 1 s, then 0 again (sampled every 0.25 s).
  const auto seen = Timeline(t, 0.25f, 23);
  const std::vector<std::string> expected = {"0", "0", "0", "1", "1", "2", "2", "3", "3", "4", "4", "4",
                                             "4", "5", "5", "5", "5", "0", "0", "1", "1", "2", "2"};
  EXPECT_EQ(seen, expected);
}

TEST_F(FlipBookTutorialTest, NeverSlowsAndPaceTwoHalvesEveryFrame) {
  auto* t = Make<Tutorial_Booster_3>(5);
  EXPECT_EQ(Timeline(t, 0.5f, 7), (std::vector<std::string>{"0", "1", "2", "3", "4", "0", "1"}));
  auto* fast = Make<Tutorial_Booster_2>(5, 2);
  EXPECT_EQ(Timeline(fast, 0.25f, 5), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST_F(FlipBookTutorialTest, InitialPatternKeepsItsLastFramesOn) {
  auto* t = Make<Tutorial_Booster_0_initial>(8);
  const auto seen = Timeline(t, 0.5f, 9);
  EXPECT_EQ(seen[5], "5");
  EXPECT_EQ(seen[6], "0567");   // the seventh tick: 5 to 7 on and a fresh start
  EXPECT_EQ(seen[7], "1567");
}

TEST_F(FlipBookTutorialTest, PatternBOpensWithThreeFramesAndEndsOnItsClosingPicture) {
  auto* t = Make<Tutorial_Booster_0>(13);
  EXPECT_EQ(On(t), "0b");  // start-up leaves the opening's frame 0 and the overlay 11
  const auto seen = Timeline(t, 0.5f, 4);
  EXPECT_EQ(seen[0], "012b");
  EXPECT_EQ(seen[1], "12b");
  EXPECT_EQ(seen[3], "b");  // step 3: nothing of 0 to 8
}

TEST_F(FlipBookTutorialTest, EnablingAgainRestartsTheSequence) {
  auto* t = Make<Tutorial_Booster_1>(6);
  Seconds(1.75f);
  EXPECT_EQ(On(t), "2");
  t->gameObject()->SetActive(false);
  Seconds(3.f);
  t->gameObject()->SetActive(true);
  EXPECT_EQ(On(t), "02");  // reset turns frame 0 on; the next tick tidies the rest
  Seconds(0.6f);
  EXPECT_EQ(On(t), "0");
  Seconds(0.5f);
  EXPECT_EQ(On(t), "1");
}

TEST_F(FlipBookTutorialTest, PrizeTableFollowsThePlayTypeOnEveryOpening) {
  GamePopupManager* manager = GamePopupManager::Build(canvas->transform());
  manager->gameObject()->SetActive(true);
  GameManager* gm = GameManager::Instance();
  gm->game_mode = 1;
  eng::GameObject* go = eng::GameObject::Instantiate(PopupPrizeTable::Template(), manager->transform());
  auto* popup = go->GetComponent<PopupPrizeTable>();
  Frame(2);
  EXPECT_TRUE(popup->TableChallenge->activeSelf());
  EXPECT_FALSE(popup->TableTournament->activeSelf());
  EXPECT_EQ(popup->TableChallenge->transform()->childCount(), 3) << "rows from the designers' table";
  go->SetActive(false);
  gm->game_mode = 2;
  go->SetActive(true);
  EXPECT_FALSE(popup->TableChallenge->activeSelf());
  EXPECT_TRUE(popup->TableTournament->activeSelf());
  go->SetActive(false);
  gm->game_mode = 0;
  go->SetActive(true);
  EXPECT_TRUE(popup->TableTournament->activeSelf()) << "Classic keeps what was showing";
  popup->Click_Home_For_Pause();
  Seconds(1.4f);
  EXPECT_FALSE(PlayManager::Instance()->isLoadScene);
  Seconds(0.2f);
  EXPECT_TRUE(PlayManager::Instance()->isLoadScene);
}

}  // namespace
