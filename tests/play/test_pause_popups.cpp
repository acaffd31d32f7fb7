// The template pause popup, the plain pause panel, the older continue offer and the
// new-block popup, in a play scene as the popups see it.
#include "core/data.h"
#include "core/game_data.h"
#include "core/sound_list.h"
#include "platform/link_opener.h"
#include "core/play_manager.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "play/game_start_popup.h"
#include "play/popup_game_pause.h"
#include "play/popup_pause.h"
#include "popup_scene_fixture.h"
#include "support/covered_texts.h"
#include "ui/game_popup_manager.h"
#include "play/popup_game_continue.h"

namespace {

// Drives each popup by calling its click handlers directly, then checks the outcome through the
// game manager `gm`, the fake-side counter `board->continues`, saved progress or the recorded
// links and sounds. Time moves only when a test steps `engine`, so delays and animations are
// checked at exact moments.
class PausePopupsTest : public PopupSceneTest {
 protected:
  // Opens the popup by its manager name, then looks it up by type, so T has to be the class that
  // the name opens. The result can be null, and the two frames run before the lookup, not after
  // it.
  template <class T>
  T* ShowTemplate(const std::string& field) {
    GamePopupManager::Instance()->Show(field);
    engine->StepFrames(2);
    return eng::Object::FindObjectOfType<T>();
  }
  // An unset reference counts as not shown, so a false result alone doesn't prove the button
  // exists. Checking the hierarchy also catches a button that is active itself but sits under a
  // hidden parent.
  static bool Shown(const eng::Ref<eng::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
};

TEST_F(PausePopupsTest, BoostersSideKeyFlipsEachChange) {
  auto* pause = ShowTemplate<PopupGamePause>("popup_gamePause");
  ASSERT_NE(pause, nullptr);
  // Both handlers flip the same stored key, so the second undoes the first: 1, then 0. The -1
  // default keeps a key that was never written from passing as a stored 0.
  pause->Change_Right_Position_Boosters();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("right_position_boosters", -1), 1);
  pause->Change_Right_Position_Boosters_GamePause();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("right_position_boosters", -1), 0);
  EXPECT_EQ(pause->appVersion->text, "Version: " + Data::version);
  EXPECT_EQ(gm->gameStatus(), GameManager::GameState::Play_Popup_Pause);
}

// Every control the popup shows does something in play: the booster-side switch (which nothing
// reads) and the tutorial (i) (which only the home screen can start) are left out.
TEST_F(PausePopupsTest, TheLayoutShowsOnlyControlsThatActInPlay) {
  auto* pause = ShowTemplate<PopupGamePause>("popup_gamePause");
  ASSERT_NE(pause, nullptr);
  for (const char* gone : {"BoostersSide", "ButtonTutorial"}) EXPECT_EQ(eng::GameObject::Find(gone), nullptr) << gone;
  for (const char* kept : {"ButtonReview", "ButtonTerms", "ButtonPrivacy", "ButtonOtherGames", "ButtonSocial"})
    EXPECT_NE(eng::GameObject::Find(kept), nullptr) << kept;
}

// The buttons follow the title with no empty band between them (where a removed switch sat),
// and the last line under them clears the row of links.
TEST_F(PausePopupsTest, ThePauseButtonsSitUnderTheTitleAboveTheLinks) {
  // The last pass returns to play type 0 after 1, so anything the layout carried over from the
  // other type would show up in the measurements.
  for (int mode : {0, 1, 0}) {
    SCOPED_TRACE("play type " + std::to_string(mode));
    gm->game_mode = mode;
    auto* pause = ShowTemplate<PopupGamePause>("popup_gamePause");
    ASSERT_NE(pause, nullptr);
    engine->StepSeconds(0.5f);
    // Gives the lowest and highest world y of a named child. Taking min and max of two opposite
    // corners makes the pair ordered whichever way y grows. A missing name fails the test and
    // yields an empty span.
    auto span = [&](const std::string& name) {
      for (eng::Transform* t : pause->GetComponentsInChildren<eng::Transform>(true))
        if (t->gameObject()->name == name) {
          eng::Vector2 c[4];
          t->rectTransform()->GetWorldCorners(c);
          return std::pair{std::min(c[0].y, c[2].y), std::max(c[0].y, c[2].y)};
        }
      ADD_FAILURE() << name;
      return std::pair{0.f, 0.f};
    };
    const auto title = span("Title"), resume = span("ButtonResume"), leaving = span("textLeaving"),
               links = span("ButtonReview");
    // World distances depend on the canvas scale, so the title, 110 canvas pixels tall, serves as
    // the ruler. If it measures 55 world units, one pixel is 0.5 and a gap of 30 units counts as
    // 60 pixels.
    const float unit = (title.second - title.first) / 110.f;  // one canvas pixel
    // At most one of the two differences is positive, whichever box is higher. With the title at
    // 900..1010 and the button at 700..850 they are 50 and -310, so the band is 50. Overlapping
    // boxes make both negative, which the check above zero catches.
    const float band = std::max(title.first - resume.second, resume.first - title.second) / unit;
    EXPECT_GT(band, 0.f);
    EXPECT_LT(band, 120.f);
    const float gap = std::max(leaving.first - links.second, links.first - leaving.second) / unit;
    EXPECT_GT(gap, 0.f);
    EXPECT_LT(gap, 120.f);
    pause->Click_Close();
    engine->StepSeconds(1.f);
  }
}

TEST_F(PausePopupsTest, PauseResultGoesToTheResultSceneOnlyInClassic) {
  // The refused case has to come first: once play type 0 has started a load, `isLoadScene` is set
  // and could no longer show that play type 1 started nothing.
  gm->game_mode = 1;
  auto* pause = ShowTemplate<PopupGamePause>("popup_gamePause");
  pause->LoadScene_ResultScene();
  EXPECT_FALSE(PlayManager::Instance()->isLoadScene);
  gm->game_mode = 0;
  pause->LoadScene_ResultScene();
  EXPECT_TRUE(PlayManager::Instance()->isLoadScene);
}

// Only Classic keeps its board for later: each play type's pause says what leaving does, and
// "End game" (the result screen) is offered only where it leads somewhere of its own.
TEST_F(PausePopupsTest, EachPlayTypesPauseSaysWhatLeavingDoes) {
  const struct {
    int mode;
    const char *home, *leaving;
    bool endGame;
  } cases[] = {
      {0, "Save and go home", "Your board is kept: Classic picks it up where you left it.", true},
      {1, "Quit to home", "Leaving ends this try: the day's challenge starts afresh.", false},
      {2, "Quit to home", "Leaving ends this try: the level starts afresh.", false},
      {3, "Quit to home", "Leaving ends the tutorial: it starts afresh next time.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("play type " + std::to_string(c.mode));
    gm->game_mode = c.mode;
    auto* pause = ShowTemplate<PopupGamePause>("popup_gamePause");
    ASSERT_NE(pause, nullptr);
    engine->StepSeconds(0.5f);  // opened in full
    // The search has to include inactive children, because ButtonResult must be found even in the
    // play types that hide it.
    auto named = [&](const std::string& name) -> eng::GameObject* {
      for (eng::Transform* t : pause->GetComponentsInChildren<eng::Transform>(true))
        if (t->gameObject()->name == name) return t->gameObject();
      return nullptr;
    };
    eng::GameObject* home = named("ButtonHome");
    eng::GameObject* leaving = named("textLeaving");
    eng::GameObject* result = named("ButtonResult");
    ASSERT_TRUE(home && leaving && result);
    EXPECT_EQ(home->transform()->Find("Text")->gameObject()->GetComponent<eng::Text>()->text, c.home);
    EXPECT_EQ(leaving->GetComponent<eng::Text>()->text, c.leaving);
    EXPECT_TRUE(leaving->activeInHierarchy());
    EXPECT_EQ(result->activeInHierarchy(), c.endGame);
    // The list of covered texts is read with `front()` only when the check fails, that is, when it
    // has an entry.
    const auto covered = covered_texts::Find(pause->gameObject());
    EXPECT_TRUE(covered.empty()) << covered.front();
    pause->Click_Close();
    engine->StepSeconds(1.f);
  }
}

TEST_F(PausePopupsTest, PauseLinksOpenTheGamesOwnPages) {
  auto* pause = ShowTemplate<PopupGamePause>("popup_gamePause");
  pause->Click_PrivacyPolicy();
  pause->Click_Review();
  const auto& asked = platform::LinkOpener::Requests();
  // Stops here on a wrong count, since the lines below index both entries in click order.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].url, Data::url_policy);
  EXPECT_EQ(asked[1].url, Data::url_app);
}

TEST_F(PausePopupsTest, MusicIndexWrapsBothWays) {
  // Nine tracks, 0 to 8. A start outside that range gives the same result as a start at 0: 42
  // stepped by 1 gives 1, and -5 stepped by -1 gives 8.
  const struct { int from, delta, to; } cases[] = {{0, -1, 8}, {8, 1, 0}, {3, 1, 4}, {3, -1, 2}, {42, 1, 1}, {-5, -1, 8}};
  for (const auto& c : cases) EXPECT_EQ(PopupPause::StepMusicIndex(c.from, c.delta), c.to) << c.from;
}

TEST_F(PausePopupsTest, PausePanelStopsTheClockOnceAndShowsTheTrack) {
  auto* panel = eng::Object::FindObjectOfType<PopupPause>(true);
  ASSERT_NE(panel, nullptr);
  GameData::SetBestScore(12345);
  panel->Open();
  // The repeated Open must not take the already stopped clock as the speed to return to, or the
  // time scale would not be 1 after closing.
  panel->Open();
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  EXPECT_EQ(panel->textBest->text, "12,345");
  EXPECT_EQ(panel->textMusic->text, "Music 1");
  // Stepping left from track 0 wraps to 8. The label counts from one, so stored index 8 reads
  // "Music 9".
  panel->Click_Music_Left_Arrow();
  EXPECT_EQ(GameData::BgmCount(), 8);
  EXPECT_EQ(panel->textMusic->text, "Music 9");
  panel->Click_Music_Right_Arrow();
  EXPECT_EQ(panel->textMusic->text, "Music 1");
  // Drops the sounds made so far, so the count below covers only the two Close calls, of which
  // just the first may play the closing sound.
  eng::Audio::ClearRecord();
  panel->Close();
  panel->Close();
  int closes = 0;
  for (const auto& r : eng::Audio::Record())
    if (r.clip.find(SoundList::items_dice_02) != std::string::npos) ++closes;
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(PausePopupsTest, ContinuePriceRisesByTenPerContinueTaken) {
  // The price is 200 plus 10 for each continue taken, so five give 250. With 3 as the first
  // argument it stays at 200, and a negative count is treated as zero.
  EXPECT_EQ(PopupGameContinue::Price(0, 0), 200);
  EXPECT_EQ(PopupGameContinue::Price(0, 1), 210);
  EXPECT_EQ(PopupGameContinue::Price(0, 5), 250);
  EXPECT_EQ(PopupGameContinue::Price(2, 3), 230);
  EXPECT_EQ(PopupGameContinue::Price(3, 5), 200);
  EXPECT_EQ(PopupGameContinue::Price(0, -4), 200);
  gm->game_mode = 1;
  // Play type 1 prices from its own counter: two continues taken make 200 + 2 * 10 = 220.
  gm->continue_no_dailychallenge = 2;
  auto* popup = ShowTemplate<PopupGameContinue>("popup_gameContinue");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->textCoinsForContinue->text, "220");
}

TEST_F(PausePopupsTest, ExactCoinsContinueOnceAndLeaveNothing) {
  UserProgress::Current().SetCoins(210);
  gm->game_mode = 0;
  // One continue taken puts the price at 210, exactly the balance, so this checks that equal coins
  // are enough.
  gm->continue_no = 1;
  auto* popup = ShowTemplate<PopupGameContinue>("popup_gameContinue");
  engine->StepFrames(1);
  EXPECT_EQ(popup->textCoinsForContinue->color, eng::Color(0.04f, 0.1f, 0.06f, 1));
  popup->Click_Continue_Coins();
  // The first click has already settled the offer, so neither a second coin click nor the video
  // button may continue again.
  popup->Click_Continue_Coins();
  popup->Click_Continue();
  EXPECT_EQ(board->continues, 1);
  // Discards the progress held in memory, so the balance read next shows what was stored, not what
  // the popup left in the live object.
  UserProgress::ResetCurrent();
  EXPECT_EQ(UserProgress::Current().Coins(), 0) << "the charge is saved at once";
}

TEST_F(PausePopupsTest, TooFewCoinsKeepTheCoinsAndTheOffer) {
  // One coin short of the base price of 200, the closest balance that must be refused.
  UserProgress::Current().SetCoins(199);
  auto* popup = ShowTemplate<PopupGameContinue>("popup_gameContinue");
  engine->StepFrames(1);
  EXPECT_EQ(popup->textCoinsForContinue->color, eng::Color(1, 0, 0, 1));
  popup->Click_Continue_Coins();
  EXPECT_EQ(UserProgress::Current().Coins(), 199);
  EXPECT_EQ(board->continues, 0);
  // A refused purchase still has an effect: it selects shop category 2, while the balance and the
  // offer stay as they were.
  EXPECT_EQ(gm->indexShopCategory, 2);
}

TEST_F(PausePopupsTest, DeclineAppearsAfterTwoAndAHalfSecondsWithAVideo) {
  auto* popup = ShowTemplate<PopupGameContinue>("popup_gameContinue");
  // The two checks bracket the delay: still hidden after 2.4 seconds, visible after 2.55.
  engine->StepSeconds(2.4f);
  EXPECT_FALSE(Shown(popup->btnNoThanks));
  EXPECT_TRUE(Shown(popup->buttonContinueAds));
  EXPECT_TRUE(Shown(popup->buttonContinueCoins));
  engine->StepSeconds(0.15f);
  EXPECT_TRUE(Shown(popup->btnNoThanks));
}

TEST_F(PausePopupsTest, DeclineAppearsLaterWithoutAVideo) {
  // Set before the popup opens, so it is shown with no video from the start. The video button
  // stays hidden, and the decline button arrives between 2.65 and 2.8 seconds.
  eng::Settings::Override("ads.available", "false");
  auto* popup = ShowTemplate<PopupGameContinue>("popup_gameContinue");
  engine->StepSeconds(2.65f);
  EXPECT_FALSE(Shown(popup->btnNoThanks));
  EXPECT_FALSE(Shown(popup->buttonContinueAds));
  engine->StepSeconds(0.15f);
  EXPECT_TRUE(Shown(popup->btnNoThanks));
}

TEST_F(PausePopupsTest, WatchedVideoContinuesOnceAndAClosedOneLeavesTheOffer) {
  // Enough for the coin price, so the unchanged 500 at the end shows that the coin click was
  // ignored, not that it was unaffordable.
  UserProgress::Current().SetCoins(500);
  auto* popup = ShowTemplate<PopupGameContinue>("popup_gameContinue");
  engine->StepSeconds(0.6f);
  // The video ends unwatched, which must grant nothing and clear `switchRewardAds_Continue`, so
  // that the same popup accepts the second try below.
  eng::Settings::Override("ads.headless_watch", "false");
  popup->Click_Continue();
  engine->StepSeconds(1.5f);
  EXPECT_EQ(board->continues, 0);
  EXPECT_FALSE(popup->switchRewardAds_Continue);
  eng::Settings::Override("ads.headless_watch", "true");
  popup->Click_Continue();
  popup->Click_Continue_Coins();  // the video's choice holds
  engine->StepSeconds(1.5f);
  EXPECT_EQ(board->continues, 1);
  EXPECT_EQ(UserProgress::Current().Coins(), 500);
}

TEST_F(PausePopupsTest, StartPopupPicksTheStagePicture) {
  // Stage numbers start at one and picture indexes at zero, and the result is held within the
  // list: stage 25 of 10 pictures gives 9, stage 0 gives 0. An empty list gives -1.
  EXPECT_EQ(Kvo::GameStartPopup::PictureIndex(1, 10), 0);
  EXPECT_EQ(Kvo::GameStartPopup::PictureIndex(0, 10), 0);
  EXPECT_EQ(Kvo::GameStartPopup::PictureIndex(25, 10), 9);
  EXPECT_EQ(Kvo::GameStartPopup::PictureIndex(3, 0), -1);
  gm->game_mode = 0;
  UserProgress::Current().SetStage_Level(25);
  Manager()->Show(Kvo::GameStartPopup::kPopupId);
  auto* popup = eng::Object::FindObjectOfType<Kvo::GameStartPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->NewBlock_Level.back()->activeSelf());
  EXPECT_FALSE(popup->NewBlock_Level.front()->activeSelf());
  gm->game_mode = 2;
  // Called again on the popup already open, so the picture shown for stage 25 has to be switched
  // off, not merely left unselected.
  popup->CheckNewBlock_Level();
  for (auto& p : popup->NewBlock_Level) EXPECT_FALSE(p->activeSelf());
}

}  // namespace
