// Comments, bonus banners, the combo picture and the floating score.
#include "board/board_screens.h"
#include "core/play_manager.h"
#include "play/combo_effect.h"
#include "play/combo_effect_text.h"
#include "play/ctr_game.h"
#include "play/ctr_pool.h"
#include "play/floating_number.h"
#include "ui/pool_manager.h"
#include "play/hud_fixture.h"

namespace {

// These tests call the HUD, the banners and the pooled effects directly on an opened play scene,
// then step time to just before and just after each moment when something should appear, fade or
// go. A call on the HUD passes a latch first and then reaches the banners, which run their own
// timing, while the combo picture takes its number from the count held by CtrGame. Delays are
// counted from the call, so the steps within a test add up and changing one moves every later
// check.
class FeedbackTest : public PlayTest {
 protected:
  // The banners are reached through the HUD, so the scene has to be open before they are read.
  void SetUp() override {
    PlayTest::SetUp();
    OpenPlay(0);
    banners = ui->_ComboEffectText.get();
  }
  // Looks at the whole parent chain, so a banner that is switched on under a hidden parent does
  // not count as shown.
  bool Shown(const eng::Ref<eng::CanvasGroup>& banner) const { return banner->gameObject()->activeInHierarchy(); }
  // Ordered by star count from two upwards, so the index is the stars minus 2; the table in
  // BannerByStarCount relies on this order.
  std::vector<eng::CanvasGroup*> StarBanners() const {
    return {banners->imageGetStar_Double.get(), banners->imageGetStar_Triple.get(), banners->imageGetStar_Quadra.get(),
            banners->imageGetStar_Penta.get(), banners->imageGetStar_Hexa.get()};
  }
  // Counts the lucky banner too, so zero means that no banner of either kind is up.
  int ShownCount() const {
    int n = 0;
    for (eng::CanvasGroup* b : StarBanners()) n += b->gameObject()->activeInHierarchy() ? 1 : 0;
    return n + (Shown(banners->imageLucky) ? 1 : 0);
  }
  ComboEffectText* banners = nullptr;
};

// Fewer than two stars give no banner, and six or more share the last one: 3 stars give index 1,
// while 7 and 25 both stay at index 4.
TEST_F(FeedbackTest, BannerByStarCount) {
  const struct {
    int stars;
    int index;  // into StarBanners, -1: none
  } cases[] = {{0, -1}, {1, -1}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 4}, {25, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(banners->StarBanner(c.stars), c.index < 0 ? nullptr : StarBanners()[static_cast<size_t>(c.index)])
        << c.stars;
  }
}

TEST_F(FeedbackTest, OneStarOrNoneShowsNothing) {
  banners->GetStar(1);
  banners->GetStar(0);
  EXPECT_FALSE(banners->isGetStar);
  // Goes past the one-second wait of a star banner, so one that was wrongly queued would be up by
  // now.
  Seconds(1.5f);
  EXPECT_EQ(ShownCount(), 0);
}

// After the banner's first visible frame the checks fall at 0.25, 1.40, 1.48 and 1.53 s, around a
// fade that runs from 1.45 to 1.5 s. The last two are only 0.05 s apart, so small changes to the
// steps can miss the fade.
TEST_F(FeedbackTest, StarBannerWaitsASecondPopsAndIsHiddenAtOneAndAHalf) {
  banners->GetStar(7);
  EXPECT_TRUE(banners->isGetStar);
  Seconds(0.95f);
  EXPECT_FALSE(Shown(banners->imageGetStar_Hexa));
  while (!Shown(banners->imageGetStar_Hexa) && eng::Time::time() < 5.f) Frame();
  // This reads the clock itself and not the time since GetStar, so it also needs the set-up to use
  // almost no game time. The 5 s limit on the loop above ends the wait if the banner never comes.
  EXPECT_LT(eng::Time::time(), 1.1f);
  EXPECT_LT(banners->imageGetStar_Hexa->transform()->localScale().x, 0.6f);  // popping from 0
  Seconds(0.25f);  // popped in
  EXPECT_NEAR(banners->imageGetStar_Hexa->transform()->localScale().x, 1.f, 0.02f);
  Seconds(1.15f);  // 1.4 s after showing: not fading yet
  EXPECT_FLOAT_EQ(banners->imageGetStar_Hexa->alpha, 1.f);
  Seconds(0.08f);  // fading from 1.45 s
  EXPECT_TRUE(Shown(banners->imageGetStar_Hexa));
  EXPECT_LT(banners->imageGetStar_Hexa->alpha, 1.f);
  Seconds(0.05f);  // hidden at 1.5 s, alpha back to 1
  EXPECT_FALSE(Shown(banners->imageGetStar_Hexa));
  EXPECT_FALSE(banners->isGetStar);
  // The alpha is restored on hiding, otherwise the next use of this banner would start out
  // transparent.
  EXPECT_FLOAT_EQ(banners->imageGetStar_Hexa->alpha, 1.f);
}

// The method called picks the latch and the argument picks the banner. Calls at 0 s and 0.5 s show
// x4 and x6 one second later, at 1 s and 1.5 s, and the checks at 1.1 s and 1.6 s also find that
// the blocked x5 never came up.
TEST_F(FeedbackTest, StarBonusLatchBlocksOnlyItsOwnOperation) {
  ui->GetStarBonus_Double(4);  // the banner follows the stars: x4
  Seconds(0.5f);
  ui->GetStarBonus_Double(5);  // blocked
  ui->GetStarBonus_Triple(6);  // its own latch: shows x6
  Seconds(0.6f);
  EXPECT_TRUE(Shown(banners->imageGetStar_Quadra));
  EXPECT_FALSE(Shown(banners->imageGetStar_Penta));
  Seconds(0.5f);
  EXPECT_TRUE(Shown(banners->imageGetStar_Hexa));
  EXPECT_FALSE(Shown(banners->imageGetStar_Penta));
  Seconds(0.8f);  // 2.4 s: the Double latch is free again
  EXPECT_FALSE(ui->isGetStar_Double);
  ui->GetStarBonus_Double(5);
  Seconds(1.1f);
  EXPECT_TRUE(Shown(banners->imageGetStar_Penta));
}

// The calls come at 0, 1 and 3 s. The second falls inside the latch and must leave the count alone
// as well as the banner; the third comes after its release and counts.
TEST_F(FeedbackTest, LuckyBonusOnceWithinItsLatch) {
  PlayManager* pm = PlayManager::Instance();
  ui->LuckyBonus();
  Seconds(1);
  ui->LuckyBonus();
  EXPECT_EQ(pm->countLuckyBonus, 1);
  Seconds(2);
  ui->LuckyBonus();
  EXPECT_EQ(pm->countLuckyBonus, 2);
  Frame(2);
  EXPECT_TRUE(Shown(banners->imageLucky));
}

// No time passes between the two calls, so the latch can only have been freed by NextTurnReady and
// not by its own timer.
TEST_F(FeedbackTest, NextTurnReadyFreesTheLuckyLatch) {
  ui->LuckyBonus();
  ui->NextTurnReady();
  ui->LuckyBonus();
  EXPECT_EQ(PlayManager::Instance()->countLuckyBonus, 2);
}

// Both comments share one image, and the second does not restart the first one's timer. Shown at
// 0.5 s, it is taken down at about 0.76 s, after roughly a quarter of a second.
TEST_F(FeedbackTest, ScoreCommentsReplaceAndTheFirstHidesTheImage) {
  eng::GameObject* image = ui->imageScoreCommemt->gameObject();
  ui->ShowScoreComment(2);
  Frame();
  EXPECT_TRUE(image->activeSelf());
  const std::string firstWords = image->transform()->Find("Text")->GetComponent<eng::Text>()->text;
  EXPECT_FALSE(firstWords.empty());
  Seconds(0.5f);
  ui->ShowScoreComment(3);
  Seconds(0.2f);  // 0.7 s after the first
  EXPECT_TRUE(image->activeSelf());
  Seconds(0.1f);  // past 0.76 s
  EXPECT_FALSE(image->activeSelf());
  // Runs past the end of the second comment's own time, to show that its timer does not bring the
  // image back.
  Seconds(0.5f);
  EXPECT_FALSE(image->activeSelf());
}

TEST_F(FeedbackTest, ComboCommentLastsASecond) {
  eng::GameObject* image = ui->imageComboCommemt->gameObject();
  ui->ShowComboComment();
  Seconds(0.95f);
  EXPECT_TRUE(image->activeSelf());
  Seconds(0.1f);
  EXPECT_FALSE(image->activeSelf());
}

// With no pictures to choose from, both calls must leave their image hidden. The check at 0.3 s
// lies within the normal life of either comment, so an image that had been shown would still be
// up.
TEST_F(FeedbackTest, EmptyCommentArtShowsNothing) {
  ui->spriteScoreComment.clear();
  ui->spriteComboComment.clear();
  ui->ShowScoreComment(2);
  ui->ShowComboComment();
  Seconds(0.3f);
  EXPECT_FALSE(ui->imageScoreCommemt->gameObject()->activeSelf());
  EXPECT_FALSE(ui->imageComboCommemt->gameObject()->activeSelf());
}

// The count is capped at 10 for both the words and the size, and the picture starts at the count
// plus 0.5: 12 becomes "x10" at scale 10.5. It has shrunk to its normal size 0.2 s later.
TEST_F(FeedbackTest, ComboPictureJumpsInAtItsScaleAndGoesBack) {
  // Set before SetCombo, which reads the count when it is called.
  CtrGame::instance()->comboCount = 12;
  eng::GameObject* go = PoolManager::Spawn(CtrPool::instance()->pComboEffect, {540, 960, 0});
  ASSERT_NE(go, nullptr);
  auto* combo = go->GetComponent<ComboEffect>();
  combo->SetCombo();
  eng::Transform* picture = combo->imageCombo->transform();
  EXPECT_FLOAT_EQ(picture->localScale().x, 10.5f);
  EXPECT_EQ(picture->Find("Text")->GetComponent<eng::Text>()->text, "x10");
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(picture->localScale().x, 1.f);
  EXPECT_LT(combo->imageCombo_overay->color.a, 1.f);
  // The picture may be gone by the later checks, so they go through a reference that can be tested
  // first, not through the raw pointer.
  eng::Ref<eng::GameObject> ref(go);
  Seconds(0.9f);
  EXPECT_TRUE(ref && ref->activeInHierarchy());  // still fading at 1.1 s
  Seconds(0.1f);
  EXPECT_FALSE(ref && ref->activeInHierarchy());  // back to its pool 1.15 s in
}

// The low end of the same rule, with no cap in play: 2 + 0.5 = 2.5.
TEST_F(FeedbackTest, ComboOfTwoStartsAtTwoAndAHalf) {
  CtrGame::instance()->comboCount = 2;
  eng::GameObject* go = PoolManager::Spawn(CtrPool::instance()->pComboEffect, {540, 960, 0});
  auto* combo = go->GetComponent<ComboEffect>();
  combo->SetCombo();
  EXPECT_FLOAT_EQ(combo->imageCombo->transform()->localScale().x, 2.5f);
  EXPECT_EQ(combo->imageCombo->transform()->Find("Text")->GetComponent<eng::Text>()->text, "x2");
}

// The number is created under the given rectangle, starts at height 0 and has risen more than 60
// units after half a second. By 1.1 s it no longer exists, so the raw pointer must not be used
// after the last wait.
TEST_F(FeedbackTest, FloatingScoreAppearsInTheRectangleAndLeaves) {
  eng::RectTransform* rect = board->fieldTransform.get();
  ui->ShowAddScore(rect, 1234);
  auto* number = rect->GetComponentInChildren<FloatingNumber>();
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text->text, "+1,234");
  EXPECT_FLOAT_EQ(number->rectTransform()->anchoredPosition.y, 0.f);
  Seconds(0.5f);
  EXPECT_GT(number->rectTransform()->anchoredPosition.y, 60.f);
  eng::Ref<FloatingNumber> ref(number);
  Seconds(0.6f);
  EXPECT_FALSE(ref);
}

// What the other boards use of this feedback, through the board-level screens seam.
TEST_F(FeedbackTest, BoardsReachTheFeedbackThroughTheScreensSeam) {
  // The seam keeps no separate count: what is set through it is read back from CtrGame, and the
  // effect below takes its size from it, 3 giving 3.5. The count therefore has to be set before
  // the effect is shown.
  BoardScreens& screens = BoardScreens::Current();
  screens.SetComboCount(3);
  EXPECT_EQ(CtrGame::instance()->comboCount, 3);
  EXPECT_EQ(screens.ComboCount(), 3);

  screens.ShowComboEffect({300, 700, 0});
  ComboEffect* combo = nullptr;
  // ShowComboEffect hands nothing back, so the picture is looked up by type; the active check
  // passes over instances resting in the pool.
  for (ComboEffect* c : eng::Object::FindObjectsOfType<ComboEffect>())
    if (c->gameObject()->activeInHierarchy()) combo = c;
  ASSERT_NE(combo, nullptr);
  EXPECT_FLOAT_EQ(combo->transform()->position().x, 300.f);
  EXPECT_FLOAT_EQ(combo->imageCombo->transform()->localScale().x, 3.5f);

  eng::RectTransform* rect = board->fieldTransform.get();
  screens.ShowAddScore(rect, 75);
  auto* number = rect->GetComponentInChildren<FloatingNumber>();
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text->text, "+75");

  screens.ShowComboComment();
  Seconds(0.1f);
  EXPECT_TRUE(ui->imageComboCommemt->gameObject()->activeSelf());

  screens.SetComboCount(0);
  EXPECT_EQ(CtrGame::instance()->comboCount, 0);
}

}  // namespace
