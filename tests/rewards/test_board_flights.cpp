// The flights of the boards and the level's end: stars, stones and badges to the star counter,
// latches, month trophies, lightning with its bolts, and tutorial hands.
#include <algorithm>
#include <cmath>

#include "engine/ui_builder.h"
#include "flights_fixture.h"
#include "rewards/flights/get_latch.h"
#include "rewards/flights/get_lightning.h"
#include "rewards/flights/get_stars_game.h"
#include "rewards/flights/get_trophy_game.h"
#include "rewards/flights/lightning.h"

namespace {

// These tests start flights on the shared overlay, step frames by hand, and then check which
// sprites are on screen, where and when each one landed and which sounds played. Watch has to come
// before the flight starts, because its landing times count from the moment of subscribing. Each
// call subscribes a further list to the same flight object, so looped cases take a new list and
// read only that one. Time moves only while frames are stepped, which lets a check fall between a
// burst and its landing.
float Distance(eng::Vector2 a, eng::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
eng::Vector2 XY(eng::Vector3 p) { return {p.x, p.y}; }

class BoardFlights : public FlightsTest {
 protected:
  // The two star counters are put 700 apart on x, so a landing position alone tells which of them
  // a flight chose.
  void SetUp() override {
    FlightsTest::SetUp();
    stars = ui->_GetStars_Game.get();
    stars->posStars_Game->SetPosition({200, 300, 0});
    stars->posStars_Game_Right->SetPosition({900, 300, 0});
  }
  // Counts the bolts existing right now, not the strikes so far: one that has run out drops from
  // the number.
  static int Bolts() { return static_cast<int>(eng::Object::FindObjectsOfType<Lightning>().size()); }
  GetStars_Game* stars = nullptr;
};

// Only game mode 1 uses the right-hand counter; 0, 2 and 3 share the left one.
TEST_F(BoardFlights, StarsLandOnTheCounterOfThePlayTypeKeepingTheirSize) {
  struct Case {
    int gameMode;
    eng::Vector2 counter;
  } cases[] = {{0, {200, 300}}, {1, {900, 300}}, {2, {200, 300}}, {3, {200, 300}}};
  for (const Case& c : cases) {
    GameManager::Instance()->game_mode = c.gameMode;
    auto& landed = Watch(stars->_itemStars_Game.get());
    RewardsServices::Current().GetItemStars_Game(5, {540, 900, 0});
    // The scale is read after every frame rather than once at the end, so even a brief growth on
    // the way fails.
    for (int f = 0; f < 50; ++f) {
      Frame();
      for (eng::Transform* s : Sprites(stars->_itemStars_Game.get())) ASSERT_FLOAT_EQ(s->localScale().x, 1.f);
    }
    ASSERT_EQ(landed.size(), 5u) << c.gameMode;
    for (const Landing& l : landed) {
      EXPECT_LT(Distance(l.where, c.counter), 0.01f);
      // Landings are noticed only when a frame runs, so the 0.75 to 0.85 s window is widened by
      // one frame at both ends.
      EXPECT_GE(l.at, 0.75f - kDt);
      EXPECT_LE(l.at, 0.85f + kDt);
    }
  }
  // The record is not cleared between cases: four flights of five stars give 4, one sound per
  // flight and not per star.
  EXPECT_EQ(Played("special_6"), 4);
}

// An empty or negative star flight shows nothing but still plays its sound, while a badge below 2
// gives neither sprite nor sound.
TEST_F(BoardFlights, NoStarsNoStonesAndNoBadgeBelowTwoStars) {
  struct Case {
    const char* what;
    int value;
    int sprites;
    int sounds;
  } cases[] = {{"stars", 0, 0, 1}, {"stars", -2, 0, 1}, {"stones", 0, 0, 1}, {"stones", 3, 3, 1},
               {"badge", 1, 0, 0},  {"badge", -5, 0, 0}, {"badge", 2, 1, 1}};
  for (const Case& c : cases) {
    eng::Audio::ClearRecord();
    const std::string what = c.what;
    if (what == "stars") RewardsServices::Current().GetItemStars_Game(c.value, {540, 900, 0});
    if (what == "stones") RewardsServices::Current().GetItemStone_Game(c.value, {540, 900, 0});
    if (what == "badge") RewardsServices::Current().GetItemStars_Multiple(c.value, {540, 900, 0});
    Seconds(0.22f);
    EXPECT_EQ(static_cast<int>(Sprites(stars->_itemStars_Game.get()).size()), c.sprites) << what << c.value;
    EXPECT_EQ(Played("special_6"), c.sounds) << what << c.value;
    // Lets this case's sprites finish, since the next case counts whatever is on screen on the
    // same object.
    Seconds(1.2f);
  }
}

// Badges stop at x9, so 40 stars show the same sprite as 9.
TEST_F(BoardFlights, TheBadgeShowsHowManyStarsWereWonAtOnce) {
  struct Case {
    int stars;
    const char* badge;
  } cases[] = {{2, "Flight_Multiple_x2"}, {3, "Flight_Multiple_x3"}, {9, "Flight_Multiple_x9"}, {40, "Flight_Multiple_x9"}};
  for (const Case& c : cases) {
    auto& landed = Watch(stars->_itemStars_Game.get());
    RewardsServices::Current().GetItemStars_Multiple(c.stars, {540, 900, 0});
    Seconds(0.16f);
    const auto sprites = Sprites(stars->_itemStars_Game.get());
    ASSERT_EQ(sprites.size(), 1u);
    // Finding the badge name at position 0 is a prefix test, so the sprite's name may carry a
    // suffix.
    EXPECT_EQ(sprites[0]->gameObject()->name.rfind(c.badge, 0), 0u) << sprites[0]->gameObject()->name;
    Seconds(0.5f);
    // no burst: it goes for the counter as soon as it is there
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_LE(landed[0].at, 0.65f + kDt);
    Seconds(0.5f);
  }
}

// The counter from SetUp is still in place, so landing on the mark shows that a FlightTarget with
// this key wins over it.
TEST_F(BoardFlights, StarsFollowTheLandingMarkOfTheScene) {
  eng::GameObject* mark = Box("Goal", 640, 1500, 10, 10);
  mark->AddComponent<FlightTarget>()->key = "stars_game";
  Frame();
  auto& landed = Watch(stars->_itemStars_Game.get());
  RewardsServices::Current().GetItemStars_Game(2, {540, 900, 0});
  Seconds(1.f);
  ASSERT_EQ(landed.size(), 2u);
  for (const Landing& l : landed) EXPECT_LT(Distance(l.where, XY(mark->transform()->position())), 0.01f);
}

TEST_F(BoardFlights, TrophiesOfEachKindFlyOnTheirOwnObjectToTheTrophyPlace) {
  GetTrophy_Game* trophies = ui->_GetTrophy_Game.get();
  // Only the gold place is set, yet both kinds are expected at (540, 1200): silver shares gold's
  // landing place.
  trophies->posTrophy_Gold->SetPosition({540, 1200, 0});
  auto& gold = Watch(trophies->_itemTrophy_Gold.get());
  auto& silver = Watch(trophies->_itemTrophy_Silver.get());
  RewardsServices::Current().GetItemTrophy_Gold(1, RewardsServices::Origin());
  RewardsServices::Current().GetItemTrophy_Silver(1, RewardsServices::Origin());
  Seconds(0.2f);
  ASSERT_EQ(Sprites(trophies->_itemTrophy_Gold.get()).size(), 1u);
  ASSERT_EQ(Sprites(trophies->_itemTrophy_Silver.get()).size(), 1u);
  EXPECT_EQ(Sprites(trophies->_itemTrophy_Gold.get())[0]->gameObject()->name.rfind("Flight_Trophy_Gold", 0), 0u);
  EXPECT_EQ(Sprites(trophies->_itemTrophy_Silver.get())[0]->gameObject()->name.rfind("Flight_Trophy_Silver", 0), 0u);
  EXPECT_GT(Sprites(trophies->_itemTrophy_Gold.get())[0]->localScale().x, 1.3f);
  // This brings the time to 1.0 s, past the latest allowed landing but early enough that the
  // sprites are still there for their final scale to be read.
  Seconds(0.8f);
  for (auto* landed : {&gold, &silver}) {
    ASSERT_EQ(landed->size(), 1u);
    EXPECT_LT(Distance((*landed)[0].where, {540, 1200}), 0.01f);
    EXPECT_GE((*landed)[0].at, 0.65f - kDt);
    EXPECT_LE((*landed)[0].at, 0.95f + kDt);
  }
  EXPECT_NEAR(Sprites(trophies->_itemTrophy_Gold.get())[0]->localScale().x, 0.98f, 0.01f);
  EXPECT_EQ(trophies->_itemTrophy_Silver->count, 1);
  EXPECT_EQ(Played("sound_play_sfx_coin"), 2);
}

// Without an end point, mode 1 goes to posLatch_1 and mode 2 to posLatch; a caller's point
// overrides both.
TEST_F(BoardFlights, LatchesGoToTheGoalOfThePlayTypeOrToTheCallersPoint) {
  GetLatch* latch = ui->_GetLatch.get();
  latch->posLatch->SetPosition({100, 100, 0});
  latch->posLatch_1->SetPosition({980, 100, 0});
  struct Case {
    int gameMode;
    bool endPoint;
    int value;
    eng::Vector2 lands;
  } cases[] = {{1, false, 2, {980, 100}}, {2, false, 3, {100, 100}}, {2, true, 30, {500, 1500}}, {1, true, 1, {500, 1500}}};
  for (const Case& c : cases) {
    GameManager::Instance()->game_mode = c.gameMode;
    eng::Audio::ClearRecord();
    auto& landed = Watch(latch->_itemLatch.get());
    if (c.endPoint)
      RewardsServices::Current().GetItemLatch_End(c.value, {540, 960, 0}, {500, 1500, 0});
    else
      RewardsServices::Current().GetItemLatch(c.value, {540, 960, 0});
    // No frame has run since the call, so the sound must start within the call itself.
    EXPECT_EQ(Played("special_powerup_13"), 1);
    for (int f = 0; f < 70; ++f) {
      Frame();
      for (eng::Transform* s : Sprites(latch->_itemLatch.get())) ASSERT_FLOAT_EQ(s->localScale().x, 1.f);
    }
    // Every latch gets its own sprite, even 30 of them.
    ASSERT_EQ(static_cast<int>(landed.size()), c.value);
    for (const Landing& l : landed) EXPECT_LT(Distance(l.where, c.lands), 0.01f);
  }
}

TEST_F(BoardFlights, ALightningFlightStrikesEightBoltsAndLandsOneSpriteOnTheBrick) {
  GetLightning* lightning = ui->_GetLighting.get();
  auto& landed = Watch(lightning->_itemGetLightning.get());
  // The bolts' end is 40 to the left of the brick, so the landing check can tell the sprite's goal
  // from theirs.
  const eng::Vector3 bar{540, 1500, 0}, brick{300, 700, 0}, boltEnd{260, 700, 0};
  RewardsServices::Current().GetItemLightning_End(1, bar, brick, boltEnd);
  std::vector<int> alive;
  for (int f = 0; f < 130; ++f) {
    Frame();
    // Entry f is taken after f + 1 frames: alive[63] is the count at 64/60, about 1.07 s.
    alive.push_back(Bolts());
  }
  // struck at 0.01 s and every 0.2 s after, each on screen 0.5 s: two or three at once
  EXPECT_EQ(alive[5], 1);
  EXPECT_EQ(*std::max_element(alive.begin(), alive.end()), 3);
  EXPECT_EQ(alive[63], 3);   // 0.61, 0.81 and 1.01
  EXPECT_EQ(alive[100], 2);  // 1.21 and 1.41
  Seconds(0.5f);
  EXPECT_EQ(Bolts(), 0);
  ASSERT_EQ(landed.size(), 1u);
  EXPECT_LT(Distance(landed[0].where, XY(brick)), 0.01f);
  EXPECT_GE(landed[0].at, 1.f - kDt);
  EXPECT_LE(landed[0].at, 1.15f + kDt);
  EXPECT_EQ(Played("sound_play_sfx_coin"), 0);
}

TEST_F(BoardFlights, ALightningFlightOfNothingStillStrikesItsBolts) {
  GetLightning* lightning = ui->_GetLighting.get();
  int struck = 0;
  RewardsServices::Current().GetItemLightning_End(0, {540, 1500, 0}, {300, 700, 0}, {300, 700, 0});
  int before = 0;
  for (int f = 0; f < 110; ++f) {
    Frame();
    // The bolts are themselves active children of the flight object, so equal counts mean that no
    // flying sprite was added for a value of 0.
    EXPECT_TRUE(Sprites(lightning->_itemGetLightning.get()).size() == static_cast<size_t>(Bolts()));
    const int now = Bolts();
    // Counting rises works because no bolt ends in the frame another strikes: strikes come at
    // 0.41, 0.61 and so on, ends at 0.51, 0.71, leaving 0.1 s between them.
    if (now > before) struck += now - before;
    before = now;
  }
  EXPECT_EQ(struck, 8);
}

TEST_F(BoardFlights, ABoltKeepsItsEndsAndShakesItsMiddleEveryFrame) {
  GetLightning_Object* object = ui->_GetLighting->_itemGetLightning.get();
  object->CreateLightning({100, 400, 0}, {900, 1400, 0});
  Frame();
  std::vector<Lightning*> bolts = eng::Object::FindObjectsOfType<Lightning>();
  ASSERT_EQ(bolts.size(), 1u);
  Lightning* bolt = bolts[0];
  std::vector<eng::Vector2> previous;
  int moved = 0;
  for (int f = 0; f < 10; ++f) {
    const std::vector<eng::Vector2>& points = bolt->line->positions();
    ASSERT_EQ(points.size(), 10u);
    EXPECT_FLOAT_EQ(points.front().x, 100);
    EXPECT_FLOAT_EQ(points.front().y, 400);
    EXPECT_FLOAT_EQ(points.back().x, 900);
    EXPECT_FLOAT_EQ(points.back().y, 1400);
    for (size_t i = 1; i + 1 < points.size(); ++i) {
      // Inner points stand at tenths of the way: i = 1 is at x 180 and i = 8 at 740, then the last
      // point is the end itself at 900. Only y shakes, by at most one kUnit.
      EXPECT_FLOAT_EQ(points[i].x, 100 + 80.f * static_cast<float>(i));
      EXPECT_LE(std::fabs(points[i].y - (400 + 100.f * static_cast<float>(i))), flights::kUnit);
      if (!previous.empty() && points[i].y != previous[i].y) ++moved;
    }
    // A copy is needed, because points refers to the line's own list, which changes with the next
    // frame.
    previous = points;
    Frame();
  }
  // Eight inner points compared over nine frame pairs give at most 72 moves, so a few may keep
  // their height.
  EXPECT_GT(moved, 50);
  Seconds(0.5f);
  EXPECT_TRUE(eng::Object::FindObjectsOfType<Lightning>().empty());
}

TEST_F(BoardFlights, TutorialHandsFlyToTheirPointWithTheCoinSound) {
  GetTutorialHand* hands = ui->_GetTutorialHand.get();
  auto& landed = Watch(hands->_itemGetTutorialHand.get());
  hands->GetItemTutorialHand_End(3, {540, 960}, {300, 1500});
  EXPECT_EQ(Played("sound_play_sfx_coin"), 1);
  Seconds(0.16f);
  for (eng::Transform* s : Sprites(hands->_itemGetTutorialHand.get())) EXPECT_GT(s->localScale().x, 1.f);
  Seconds(1.1f);
  ASSERT_EQ(landed.size(), 3u);
  for (const Landing& l : landed) EXPECT_LT(Distance(l.where, {300, 1500}), 0.01f);
  Seconds(0.6f);
  EXPECT_TRUE(Sprites(hands->_itemGetTutorialHand.get()).empty());
  // Sprites do not always match the value: 3 hands gave 3, but 11 give 15. The earlier hands had
  // to be gone first for this count to hold.
  hands->GetItemTutorialHand(11, {540, 960});
  Seconds(0.17f);
  EXPECT_EQ(Sprites(hands->_itemGetTutorialHand.get()).size(), 15u);
}

}  // namespace
