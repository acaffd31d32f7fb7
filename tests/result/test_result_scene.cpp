// The result screen as the player sees it: the score and bests, the record ribbon, the bonus
// claims (plain and by video), the rank text and the end of a trial theme.
#include <gtest/gtest.h>

#include "core/data.h"
#include "core/game_data.h"
#include "core/play_manager.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "play/ctr_ui.h"
#include "play/play_popup_fixture.h"
#include "result/ctr_result.h"
#include "result/result_rules.h"
#include "result/result_scene.h"
#include "support/covered_texts.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"

namespace {

// Checks the end-of-game results at two levels: the plain rules and text helpers called directly,
// and the whole result scene run in the engine. For the scene, Open puts the finished game into
// the managers, loads the scene and hands back its controller; the test then steps time past the
// opening show and reads texts, buttons and saved values. Bests, coins, ranks and themes live in
// stored preferences, so tests set the ones they depend on before Open. The controller belongs to
// one loaded scene and must be taken again after each Open.
struct RecordCase {
  int score, best, stage, bestStage, stars, bestStars;
  bool record;
};
class RecordTable : public ::testing::TestWithParam<RecordCase> {};
// The score counts when it equals the stored best, while stage and stars must exceed theirs.
TEST_P(RecordTable, ABeatenBestOrAMatchedScoreIsARecord) {
  const RecordCase& c = GetParam();
  EXPECT_EQ(ResultRules::IsRecord(c.score, c.best, c.stage, c.bestStage, c.stars, c.bestStars), c.record);
}
// The order is score, best, stage, best stage, stars, best stars. A matched score needs points:
// 100 against 100 is a record, 0 against 0 is not. That zero row also has stage 1 against a best
// of 0, so reaching the first stage is no record by itself.
INSTANTIATE_TEST_SUITE_P(Cases, RecordTable,
                         ::testing::Values(RecordCase{100, 100, 1, 5, 0, 9, true},    // matched score: the game set it
                                           RecordCase{99, 100, 5, 5, 0, 9, false},    // matched level
                                           RecordCase{99, 100, 4, 5, 9, 9, false},    // matched stars
                                           RecordCase{99, 100, 4, 5, 8, 9, false},
                                           RecordCase{100, 6150, 3, 3, 0, 0, false},  // no stars, at the best stage
                                           RecordCase{0, 0, 1, 0, 0, 0, false},       // a first game of nothing
                                           RecordCase{50, 0, 1, 0, 0, 0, true},       // a first game that scored
                                           RecordCase{101, 100, 1, 5, 0, 9, true},    // beaten score
                                           RecordCase{99, 100, 6, 5, 0, 9, true},     // beaten level
                                           RecordCase{99, 100, 4, 5, 10, 9, true}));  // beaten stars

// The multiplier depends on the play type: 3 for types 0 to 2, and 2 for type 3. The video claim
// is judged on the multiplied amount, not on the stars: 2 x 100 = 200 is enough, 3 x 66 = 198 is
// not.
TEST(ResultRules, MultiplierAndVideoThreshold) {
  EXPECT_EQ(ResultRules::BonusMultiplier(0), 3);
  EXPECT_EQ(ResultRules::BonusMultiplier(1), 3);
  EXPECT_EQ(ResultRules::BonusMultiplier(2), 3);
  EXPECT_EQ(ResultRules::BonusMultiplier(3), 2);
  EXPECT_TRUE(ResultRules::VideoClaimOffered(3, 67));   // 201
  EXPECT_FALSE(ResultRules::VideoClaimOffered(3, 66));  // 198
  EXPECT_TRUE(ResultRules::VideoClaimOffered(2, 100));
}

// The teens are the trap: 11, 12, 13 and 111 take "th" although 21 takes "st", so the last two
// digits matter, not just the last one. RankText adds the "#" and turns 0 into a dash, while
// AddOrdinal leaves 0 a bare number.
TEST(RankText, OrdinalsAndNoRank) {
  const std::pair<int, const char*> cases[] = {{1, "#1st"},   {2, "#2nd"},   {3, "#3rd"},   {4, "#4th"},
                                               {11, "#11th"}, {12, "#12th"}, {13, "#13th"}, {21, "#21st"},
                                               {111, "#111th"}, {0, "-"}};
  for (const auto& [rank, text] : cases) EXPECT_EQ(CtrUI::RankText(rank), text) << rank;
  EXPECT_EQ(CtrResult::AddOrdinal(0), "0");
  EXPECT_EQ(CtrResult::AddOrdinal(22), "22nd");
}

class ResultSceneTest : public PopupPlayTest {
 protected:
  void SetUp() override {
    PopupPlayTest::SetUp();
    // Keeps the video short enough to finish within the 1.5 s that the claim tests step.
    eng::Settings::Override("ads.duration", "1");
    gm = StartedManager();
    // The builder must be registered under the scene's name before Open loads that name.
    eng::SceneManager::Register(Data::scene_result, BuildResultScene);
  }

  // Everything is set before the load, because the scene works from these values as it opens. The
  // stage level goes to the saved progress, the score and stars to PlayManager. Two frames let the
  // load take place and the controller appear, which is still early in the show.
  CtrResult* Open(int gameMode, int score, int stars, int stageLevel = 3) {
    gm->game_mode = gameMode;
    PlayManager* pm = PlayManager::Instance();
    pm->score = score;
    pm->stars = stars;
    UserProgress::Current().SetStage_Level(stageLevel);
    eng::SceneManager::LoadScene(Data::scene_result);
    engine->StepFrames(2);
    return CtrResult::instance();
  }
  // Being active is not enough, as the buttons are shown and hidden by scale: one still growing or
  // shrunk to nothing counts as hidden. So does an empty reference.
  static bool Visible(const eng::Ref<eng::Button>& b) {
    return b && b->gameObject()->activeInHierarchy() && b->transform()->localScale().x > 0.99f;
  }
  static bool Visible(const eng::Ref<eng::GameObject>& go) {
    return go && go->activeInHierarchy() && go->transform()->localScale().x > 0.99f;
  }
  // Tells coins that were really saved from coins only counted in memory, which is why the payment
  // tests read them through here.
  static int SavedCoins() {
    UserProgress::ResetCurrent();  // read back from the store
    return UserProgress::Current().Coins();
  }

  GameManager* gm = nullptr;
};

TEST_F(ResultSceneTest, SixtySevenStarsOfferTheVideoAndSixtySixDoNot) {
  CtrResult* r = Open(0, 1234, 67);
  ASSERT_NE(r, nullptr);
  // Three seconds cover the whole show; isShow is false by then and the buttons have their final
  // scale.
  engine->StepSeconds(3.f);
  EXPECT_EQ(r->BonusCoin_Ads_Ratio, 3);
  EXPECT_EQ(r->textBonusCoin_Claim->text, "67");
  EXPECT_EQ(r->textBonusCoin_Claim_Ads->text, "201");
  EXPECT_EQ(r->textBonusCoin_Ads_Ratio->text, "x3");
  EXPECT_TRUE(Visible(r->buttonClaim_Ads));
  EXPECT_TRUE(Visible(r->buttonClaim));
  EXPECT_FALSE(r->isShow);

  // The second load replaces the scene, so the old controller pointer must not be used any more.
  r = Open(0, 1234, 66);
  engine->StepSeconds(3.f);
  // The label is still filled in with 3 x 66 = 198; only the button stays hidden.
  EXPECT_EQ(r->textBonusCoin_Claim_Ads->text, "198");
  EXPECT_FALSE(Visible(r->buttonClaim_Ads));
  EXPECT_TRUE(Visible(r->buttonClaim));
}

TEST_F(ResultSceneTest, TutorialKeepsTheDoubleAndNoStarsShowNoClaim) {
  // Open stores stage level 3 by default, so the 0 read at the end is the scene's doing. With no
  // stars there is nothing to claim, and home and replay show straight away.
  CtrResult* r = Open(3, 50, 0);
  engine->StepSeconds(3.f);
  EXPECT_EQ(r->BonusCoin_Ads_Ratio, 2);
  EXPECT_FALSE(Visible(r->buttonClaim));
  EXPECT_FALSE(Visible(r->buttonClaim_Ads));
  EXPECT_TRUE(Visible(r->buttonHome));
  EXPECT_TRUE(Visible(r->buttonRestart));
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 0) << "the next Classic game sets its stage afresh";
}

TEST_F(ResultSceneTest, AMatchedBestScoreShowsTheRibbonAndStoresNothingNew) {
  // Only the score matches: stage 3 is below 9 and 10 stars are below 40, so the ribbon can come
  // from nothing but the equal 500.
  GameData::SetBestScore(500);
  GameData::SetBestStageLevel(9);
  GameData::SetBestStars(40);
  CtrResult* r = Open(0, 500, 10, 3);
  engine->StepSeconds(0.2f);
  // At 0.2 s it is enough that some score text is there; the exact "500" is read at 1.4 s, when
  // the show has got past it.
  EXPECT_EQ(r->textScore->text.empty(), false);
  engine->StepSeconds(1.2f);
  EXPECT_TRUE(Visible(r->objRibon));
  EXPECT_EQ(GameData::BestScore(), 500);
  EXPECT_EQ(GameData::BestStageLevel(), 9);
  EXPECT_EQ(GameData::BestStars(), 40);
  EXPECT_EQ(r->textScore->text, "500");
  EXPECT_EQ(r->textBestScore->text, "500");
}

TEST_F(ResultSceneTest, NewBestsAreStoredAndNoRecordLeavesTheRibbonHidden) {
  // 12345 beats 1000 and stage 4 beats 2, and each best is stored on its own. The labels format
  // the values, with a comma for thousands.
  GameData::SetBestScore(1000);
  GameData::SetBestStageLevel(2);
  CtrResult* r = Open(0, 12345, 7, 4);
  engine->StepSeconds(2.f);
  EXPECT_TRUE(Visible(r->objRibon));
  EXPECT_EQ(GameData::BestScore(), 12345);
  EXPECT_EQ(GameData::BestStageLevel(), 4);
  EXPECT_EQ(GameData::BestStars(), 7);
  EXPECT_EQ(r->textBestScore->text, "12,345");
  EXPECT_EQ(r->textBestLevel->text, "Lv. 4");

  // The second game is below every best: 10 against 12345, stage 1 against 4, and 3 stars against
  // 50.
  GameData::SetBestStars(50);
  r = Open(0, 10, 3, 1);
  engine->StepSeconds(2.f);
  EXPECT_FALSE(Visible(r->objRibon));
  EXPECT_EQ(GameData::BestScore(), 12345);
}

// Laid out as the level-complete popup: the ribbon clears the coin bar, everything shown sits in
// the card, whose bottom row holds the claims and then home and replay, and no text is hidden.
TEST_F(ResultSceneTest, TheCardHoldsTheShowAndTheRibbonClearsTheCoinBar) {
  // The coin bar belongs to the shared overlay, so the overlay's prefab has to be registered
  // before the scene opens.
  RegisterCommonUIPrefab();
  using covered_texts::Box;
  // Boxes are compared in world space, because the ribbon, the coin bar and the card have
  // different parents.
  auto box = [](eng::GameObject* go) {
    return covered_texts::WorldBox(go->rectTransform(), go->rectTransform()->rect());
  };
  // The two star counts give the two bottom rows: 0 shows home and replay at once, 70 shows the
  // claims first, with the video one worth 210.
  for (const int stars : {0, 70}) {
    SCOPED_TRACE(std::to_string(stars) + " stars");
    // Set again on each pass, since the first pass stores 5000 as the new best.
    GameData::SetBestScore(100);
    CtrResult* r = Open(0, 5000, stars);
    engine->StepSeconds(4.f);
    CoinGem* coins = PlayManager::Instance()->GetCommonUI()->_CoinGem.get();
    ASSERT_NE(coins, nullptr);
    coins->Show();  // as the play scene leaves it
    engine->StepFrames(2);
    ASSERT_TRUE(Visible(r->objRibon));
    const Box rb = box(r->objRibon.get());
    // Graphics that are not drawn are skipped, so an invisible part of the bar cannot count as a
    // crossing.
    for (eng::Graphic* g : coins->GetComponentsInChildren<eng::Graphic>())
      if (covered_texts::Drawn(g)) EXPECT_FALSE(rb.Crosses(box(g->gameObject()), 0)) << "the ribbon crosses " << g->gameObject()->name;

    // Found by name: the card's object must go on being called "Panel", as "CtrResult" must for
    // the text check below.
    eng::GameObject* card = eng::GameObject::Find("Panel");
    ASSERT_NE(card, nullptr);
    const Box c = box(card);
    auto inCard = [&](eng::GameObject* go) {
      const Box b = box(go);
      return b.x0 >= c.x0 && b.x1 <= c.x1 && b.y0 >= c.y0 && b.y1 <= c.y1;
    };
    std::vector<eng::GameObject*> shown = {r->starObject.get(), r->StageLevelObject.get(), r->coinObject.get()};
    if (stars > 0) {
      ASSERT_TRUE(Visible(r->buttonClaim));
      shown.push_back(r->buttonClaim->gameObject());
      if (Visible(r->buttonClaim_Ads)) shown.push_back(r->buttonClaim_Ads->gameObject());
    } else {
      shown.push_back(r->buttonHome->gameObject());
      shown.push_back(r->buttonRestart->gameObject());
    }
    // Starts at the card's upper edge and drops to the lowest bottom edge among the shown objects.
    // With a card 1280 high, that edge must end less than 128 above the card's own.
    float lowest = c.y1;
    for (eng::GameObject* go : shown) {
      EXPECT_TRUE(inCard(go)) << go->name;
      lowest = std::min(lowest, box(go).y0);
    }
    // Filled: the bottom row sits near the card's lower edge (world units: the card is 1280 high).
    EXPECT_LT((lowest - c.y0) / (c.y1 - c.y0), 0.1f);
    // Each reported line must begin with the title's entry; rfind with position 0 is a starts-with
    // test.
    const auto covered = covered_texts::Find(eng::GameObject::Find("CtrResult"));
    // Only the title, which the record's ribbon takes the place of.
    for (const std::string& line : covered) EXPECT_EQ(line.rfind("text 'Result' (Title) under", 0), 0u) << line;

    if (stars > 0) {
      // Once the claim is taken, home and replay replace the claims and must fit the same card.
      r->Claim_bonusCoins();
      engine->StepSeconds(2.f);
      for (const auto& b : {r->buttonHome, r->buttonRestart}) {
        EXPECT_TRUE(Visible(b));
        EXPECT_TRUE(inCard(b->gameObject())) << b->gameObject()->name;
      }
    }
  }
}

// The game: 100 points against a best of 6,150, at the best stage, no stars.
TEST_F(ResultSceneTest, AGameBelowEveryBestShowsNoRibbon) {
  GameData::SetBestScore(6150);
  // The stage equals its best, and a tie counts for the score alone, so it must not bring out the
  // ribbon.
  GameData::SetBestStageLevel(3);
  CtrResult* r = Open(0, 100, 0, 3);
  engine->StepSeconds(3.f);
  EXPECT_FALSE(Visible(r->objRibon));
  EXPECT_EQ(r->textBestScore->text, "6,150");
  EXPECT_EQ(GameData::BestScore(), 6150);
}

TEST_F(ResultSceneTest, PlainClaimIsSavedAtOnceAndPaidOnce) {
  UserProgress::Current().SetCoins(10);
  CtrResult* r = Open(1, 300, 25);
  engine->StepSeconds(3.f);
  r->Claim_bonusCoins();
  // 10 + 25 = 35, read with no frame stepped after the press: the payment does not wait for the
  // coin animation.
  EXPECT_EQ(SavedCoins(), 35);
  // Neither a second press nor a completion call arriving after the claim may pay; the latter
  // would otherwise add coins on top of the 35.
  r->Claim_bonusCoins();
  r->CompleteMethod(true);
  EXPECT_EQ(SavedCoins(), 35);
  EXPECT_FALSE(r->Group_BonusCoins->activeSelf());
  engine->StepSeconds(1.5f);
  EXPECT_TRUE(Visible(r->buttonHome));
  EXPECT_TRUE(Visible(r->buttonRestart));
  // The running total of stars also takes the 25 once.
  EXPECT_EQ(eng::PlayerPrefs::GetInt("total_stars", 0), 25);
}

TEST_F(ResultSceneTest, WatchedVideoPaysTheTripleAndAClosedOneRestoresTheClaim) {
  UserProgress::Current().SetCoins(0);
  CtrResult* r = Open(0, 300, 70);
  engine->StepSeconds(3.f);
  r->Click_ClaimRewardAds();
  // The value is 1 while a video claim is under way and goes back to 0 when the video is closed
  // early, which makes the claim possible again.
  EXPECT_EQ(r->switch_coinObject_Ads, 1);
  r->Click_ClaimRewardAds();  // one video at a time
  engine->StepSeconds(1.5f);
  // 3 x 70 = 210; had the second press counted, it would be 420.
  EXPECT_EQ(SavedCoins(), 210);

  // From here on videos end before they are fully watched. The coins of the first half stay, so
  // the expected sum is still 210.
  eng::Settings::Override("ads.headless_watch", "false");
  r = Open(0, 300, 70);
  engine->StepSeconds(3.f);
  r->Click_ClaimRewardAds();
  engine->StepSeconds(1.5f);
  EXPECT_EQ(SavedCoins(), 210) << "nothing is paid for a video closed early";
  EXPECT_EQ(r->switch_coinObject_Ads, 0);
  // The claims come back by growing, and Visible wants almost full scale, hence the extra time.
  engine->StepSeconds(0.3f);
  EXPECT_TRUE(Visible(r->buttonClaim));
  EXPECT_TRUE(Visible(r->buttonClaim_Ads));
}

TEST_F(ResultSceneTest, WithoutAVideoTheVideoClaimIsHiddenAndPressingItChangesNothing) {
  eng::Settings::Override("ads.available", "false");
  UserProgress::Current().SetCoins(5);
  // 3 x 90 = 270 would be offered, so the button can only be hidden because no video is available.
  CtrResult* r = Open(0, 300, 90);
  engine->StepSeconds(3.f);
  EXPECT_FALSE(Visible(r->buttonClaim_Ads));
  r->Click_ClaimRewardAds();
  EXPECT_EQ(r->switch_coinObject_Ads, 0);
  EXPECT_EQ(SavedCoins(), 5);
}

TEST_F(ResultSceneTest, RankTextReadsTheStoredRank) {
  gm->myRank_High_Scores = 21;
  eng::PlayerPrefs::SetInt("myRank_High_Scores", 21);  // a signed-in record rereads it
  CtrResult* r = Open(0, 10, 0);
  engine->StepSeconds(3.f);
  EXPECT_EQ(r->textMyRank->text, "#21st");
  // Changing the field does not touch the label; CheckMyRank redraws it.
  gm->myRank_High_Scores = 0;
  r->CheckMyRank();
  EXPECT_EQ(r->textMyRank->text, "-");
  // A rank that arrives later updates the label and is stored as well.
  r->RankLoaded(3);
  EXPECT_EQ(r->textMyRank->text, "#3rd");
  EXPECT_EQ(eng::PlayerPrefs::GetInt("myRank_High_Scores", 0), 3);
}

TEST_F(ResultSceneTest, ABoughtThemeStaysAndATrialOrUnownedOneEnds) {
  struct Case {
    bool owned, trial;
    int expected;
  };
  // Only a theme that is owned and not marked as a trial survives. The trial mark ends it even
  // when it is owned.
  for (const Case c : {Case{true, false, 7}, Case{true, true, 0}, Case{false, false, 0}}) {
    // Wiped on each pass, or the unlock key of the first case would make the last one look owned.
    eng::PlayerPrefs::DeleteAll();
    if (c.owned) eng::PlayerPrefs::SetInt("ThemeUnlockStatus_Theme-7", 1);
    if (c.trial) eng::PlayerPrefs::SetInt("try_skin7", 1);
    eng::PlayerPrefs::SetInt("skin_selected", 7);
    gm->skin_theme = 7;
    Open(0, 10, 0);
    // The manager and the stored choice must agree on the fallback theme 0, and the trial mark is
    // gone in each case.
    EXPECT_EQ(gm->skin_theme, c.expected) << c.owned << c.trial;
    EXPECT_EQ(eng::PlayerPrefs::GetInt("skin_selected", -1), c.expected);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("try_skin7", 0), 0);
  }
}

TEST_F(ResultSceneTest, BackKeyWaitsForTheShowThenGoesHome) {
  Open(0, 10, 0);
  // This press falls two frames into the show; the same press three seconds later leaves the
  // scene.
  eng::Input::InjectKeyDown(eng::KeyCode::Escape);
  engine->StepFrames(1);
  eng::Input::InjectKeyUp(eng::KeyCode::Escape);
  EXPECT_FALSE(PlayManager::Instance()->isLoadScene) << "ignored while the show runs";
  engine->StepSeconds(3.f);
  eng::Input::InjectKeyDown(eng::KeyCode::Escape);
  engine->StepFrames(1);
  eng::Input::InjectKeyUp(eng::KeyCode::Escape);
  EXPECT_TRUE(PlayManager::Instance()->isLoadScene);
}

TEST_F(ResultSceneTest, ReplayStartsFromTheSavedScore) {
  CtrResult* r = Open(0, 777, 4);
  // Opening the result has already saved the score and stars; pressing replay only raises the flag
  // and starts the load. The play scene's opening then takes the saved values and clears the flag.
  EXPECT_EQ(GameData::Save_Score(), 777);
  EXPECT_EQ(GameData::Save_Stars(), 4);
  r->Button_ClickReplay();
  EXPECT_TRUE(PlayManager::Instance()->isSaveGameStart);
  EXPECT_TRUE(PlayManager::Instance()->isLoadScene);
}

}  // namespace
