// The HUD's pure rules: camera size by aspect ratio, the rank text, the combo picture's index and
// start scale, the free-coins placements.
#include <gtest/gtest.h>

#include "play/combo_effect.h"
#include "play/ctr_ui.h"

namespace {

// Checks the HUD's static rules with plain numbers, without opening a scene. Tables pair each
// input with its expected result, and the chosen inputs sit on and beside the bounds, where a
// wrong comparison would show. The combo checks chain two rules, since the start scale takes the
// index that the combo count was turned into.
struct AspectCase {
  float width, height;
  float size;
};

TEST(CtrUIRules, CameraSizeFollowsTheScreenShape) {
  const AspectCase cases[] = {
      {1080, 2400, 7.8f},  // 0.45
      {1080, 2340, 7.8f},  // 0.4615
      {1080, 2280, 7.6f},  // 0.4737
      {1080, 2220, 7.4f},  // 0.4865
      {1080, 2160, 7.2f},  // 0.5
      {1080, 1920, 6.4f},  // 0.5625
      {1536, 2048, 6.4f},  // 0.75, a tablet
  };
  for (const AspectCase& c : cases) EXPECT_FLOAT_EQ(CtrUI::CameraSizeForAspect(c.width / c.height), c.size) << c.height;
}

// A ratio exactly on a bound belongs to the range above it, never to no range at all.
TEST(CtrUIRules, CameraSizeBoundsAreHalfOpen) {
  EXPECT_FLOAT_EQ(CtrUI::CameraSizeForAspect(0.47f), 7.6f);
  // 1080 / 2250 is worked out at run time and must land in the same range as the literal 0.48, so
  // rounding in the division must not push it below the bound.
  EXPECT_FLOAT_EQ(CtrUI::CameraSizeForAspect(1080.f / 2250.f), 7.4f);  // exactly 0.48
  EXPECT_FLOAT_EQ(CtrUI::CameraSizeForAspect(0.48f), 7.4f);
  EXPECT_FLOAT_EQ(CtrUI::CameraSizeForAspect(0.495f), 7.2f);
  EXPECT_FLOAT_EQ(CtrUI::CameraSizeForAspect(0.55f), 6.4f);
  EXPECT_FLOAT_EQ(CtrUI::CameraSizeForAspect(0.4699f), 7.8f);
  EXPECT_FLOAT_EQ(CtrUI::CameraSizeForAspect(0.5499f), 7.2f);
}

// 11, 12 and 13 take "th" despite their last digit, and so do 111 and 112, so the last two digits
// decide before the last one. A rank of zero or less gives a dash.
TEST(CtrUIRules, RankTextUsesEnglishOrdinals) {
  const std::pair<int, const char*> cases[] = {
      {0, "-"},       {-4, "-"},      {1, "#1st"},    {2, "#2nd"},    {3, "#3rd"},     {4, "#4th"},
      {11, "#11th"},  {12, "#12th"},  {13, "#13th"},  {21, "#21st"},  {22, "#22nd"},   {23, "#23rd"},
      {101, "#101st"}, {111, "#111th"}, {112, "#112th"}, {1002, "#1002nd"},
  };
  for (const auto& [rank, text] : cases) EXPECT_EQ(CtrUI::RankText(rank), text) << rank;
}

// The index is held to the last sprite and never passes 9, even with 14 sprites. With no sprites
// it is -1, which callers must not use as an index.
TEST(ComboEffectRules, IndexIsTheComboLessOneWithinTheSprites) {
  const struct {
    int combo, sprites, index;
  } cases[] = {{2, 10, 1}, {1, 10, 0}, {0, 10, 0}, {-3, 10, 0}, {10, 10, 9}, {12, 10, 9},
               {5, 3, 2},  {1, 1, 0},  {7, 0, -1}, {11, 14, 9}};
  for (const auto& c : cases) EXPECT_EQ(ComboEffect::ComboIndex(c.combo, c.sprites), c.index) << c.combo << "/" << c.sprites;
}

// The scale is 1.5 plus the index: combo 2 has index 1 and starts at 2.5, while combo 12 is held
// to index 9 and starts at 10.5.
TEST(ComboEffectRules, StartScaleGrowsWithTheIndex) {
  EXPECT_FLOAT_EQ(ComboEffect::StartScale(ComboEffect::ComboIndex(2)), 2.5f);
  EXPECT_FLOAT_EQ(ComboEffect::StartScale(ComboEffect::ComboIndex(0)), 1.5f);
  EXPECT_FLOAT_EQ(ComboEffect::StartScale(ComboEffect::ComboIndex(12)), 10.5f);
}

// The tutorial has no placement, and the empty name stands for no offer.
TEST(CtrUIRules, FreeCoinsPlacementByPlayType) {
  EXPECT_EQ(CtrUI::RewardAdCoinsPlacement(0), "RV_game_classic_reward_ad_coins");
  EXPECT_EQ(CtrUI::RewardAdCoinsPlacement(1), "RV_game_dailychallenge_reward_ad_coins");
  EXPECT_EQ(CtrUI::RewardAdCoinsPlacement(2), "RV_game_journey_reward_ad_coins");
  EXPECT_EQ(CtrUI::RewardAdCoinsPlacement(3), "");
}

}  // namespace
