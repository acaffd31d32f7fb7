// Coin, gem and booster flights: how many sprites fly, where and when they land, how the coin
// bar counts the saved balance up, and that grants are saved before anything flies.
#include <cmath>

#include "core/game_data.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "flights_fixture.h"
#include "rewards/flights/get_booster.h"
#include "rewards/flights/get_coins_game.h"
#include "rewards/flights/get_item.h"

namespace {

float Distance(eng::Vector2 a, eng::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
eng::Vector2 XY(eng::Vector3 p) { return {p.x, p.y}; }

class CoinBoosterFlights : public FlightsTest {};

TEST_F(CoinBoosterFlights, APlayCoinFlightBurstsAsManyCoinsAsItsValueBand) {
  struct Case {
    int value, sprites;
  } cases[] = {{0, 0}, {3, 3}, {8, 7}, {100, 15}, {150, 65}, {400, 20}};
  GetCoins_GameObject* object = ui->_GetCoins_Game->_itemCoins_Game.get();
  for (const Case& c : cases) {
    RewardsServices::Current().GetItemCoins_Game(c.value, RewardsServices::Origin());
    Seconds(0.17f);  // every random start delay has passed
    EXPECT_EQ(static_cast<int>(Sprites(object).size()), c.sprites) << c.value;
    Seconds(1.5f);
    EXPECT_TRUE(Sprites(object).empty()) << c.value;
  }
  EXPECT_EQ(Played("sound_play_sfx_coin"), 6);
}

TEST_F(CoinBoosterFlights, PlayCoinsGrowBurstAroundTheStartAndLandShrunkOnTheCounter) {
  GetCoins_GameObject* object = ui->_GetCoins_Game->_itemCoins_Game.get();
  auto& landed = Watch(object);
  const eng::Vector2 from{300, 700};
  RewardsServices::Current().GetItemCoins_Game(50, {from.x, from.y, 0});
  Seconds(0.3f);
  const auto sprites = Sprites(object);
  ASSERT_EQ(sprites.size(), 10u);
  for (eng::Transform* s : sprites) {
    EXPECT_LE(Distance(XY(s->position()), from), flights::kBurstRadius * flights::kUnit + 1);
    EXPECT_GT(s->localScale().x, 1.5f);
  }
  Seconds(0.6f);
  ASSERT_EQ(landed.size(), 10u);
  const eng::Vector2 counter = XY(ui->_GetCoins_Game->posCoins_Game->position());
  for (const Landing& l : landed) {
    EXPECT_NEAR(l.where.x, counter.x, 0.01f);
    EXPECT_NEAR(l.where.y, counter.y, 0.01f);
    EXPECT_GE(l.at, 0.5f - kDt);
    EXPECT_LE(l.at, 0.8f + kDt);
  }
  for (eng::Transform* s : Sprites(object)) EXPECT_NEAR(s->localScale().x, 0.5f, 0.01f);
}

// The play screen's other coin flights: to a point of the coin panel, the piggy bank's single
// coin, and crowns that grow tenfold and settle at three times their size.
TEST_F(CoinBoosterFlights, NextBrickCoinsPiggyBankAndCrowns) {
  struct Case {
    const char* what;
    int value, sprites;
    float burstScale, landScale;
    const char* sound;
  } cases[] = {{"next", 300, 25, 1, 1, "sound_play_sfx_star"}, {"next", 0, 3, 1, 1, "sound_play_sfx_star"},
               {"piggy", 50, 1, 2.5f, 0.5f, "sound_play_sfx_coin"}, {"piggy", 0, 1, 2.5f, 0.5f, "sound_play_sfx_coin"},
               {"crowns", 3, 3, 10, 3, "sound_play_sfx_coin"}};
  for (const Case& c : cases) {
    const std::string what = c.what;
    eng::Audio::ClearRecord();
    flights::FlightObject* object = what == "next"    ? static_cast<flights::FlightObject*>(ui->_GetCoins_Game->_itemCoins_Game.get())
                                    : what == "piggy" ? static_cast<flights::FlightObject*>(ui->_GetCoins_PiggyBank->_itemCoins_PiggyBank.get())
                                                      : static_cast<flights::FlightObject*>(ui->_GetCrowns_Game->_itemCrowns_Game.get());
    auto& landed = Watch(object);
    const eng::Vector2 end{640, 1300};
    if (what == "next") RewardsServices::Current().GetCoins_Game_NextBrick(c.value, {200, 200, 0}, {end.x, end.y, 0});
    if (what == "piggy") RewardsServices::Current().GetItemCoins_PiggyBank(c.value, {200, 200, 0});
    if (what == "crowns") ui->_GetCrowns_Game->GetItemCrowns_Game(c.value, {200, 200});
    EXPECT_EQ(Played(c.sound), 1) << what;
    Seconds(0.4f);
    ASSERT_EQ(static_cast<int>(Sprites(object).size()), c.sprites) << what << c.value;
    for (eng::Transform* s : Sprites(object)) EXPECT_GT(s->localScale().x, c.burstScale * 0.99f) << what;
    Seconds(0.6f);
    ASSERT_EQ(static_cast<int>(landed.size()), c.sprites) << what << c.value;
    if (what == "next") {
      for (const Landing& l : landed) EXPECT_LT(Distance(l.where, end), 0.01f);
    }
    for (eng::Transform* s : Sprites(object)) EXPECT_NEAR(s->localScale().x, c.landScale, 0.01f) << what;
    Seconds(1.f);
  }
}

// The grant is saved first; the bar shows the old balance until the coins land, then counts up
// to the new one without ever passing it.
TEST_F(CoinBoosterFlights, TheCoinBarCountsASavedGrantUpFromTheOldBalance) {
  struct Case {
    SceneType scene;
    float landsAfter;
  } cases[] = {{SceneType::Play, 0.65f}, {SceneType::Home, 0.8f}};
  for (const Case& c : cases) {
    InScene(c.scene);
    UserProgress& progress = UserProgress::Current();
    progress.SetCoins(1000);
    CoinGem* bar = ui->_CoinGem.get();
    bar->Show();
    progress.SetCoins(1300);
    RewardsServices::Current().FlyCoins(300, RewardsServices::Origin());
    Frame();
    EXPECT_EQ(bar->textCoin->text, "1,000");
    int last = bar->ShownCoin();
    for (float t = kDt; t < c.landsAfter + 0.7f; t += kDt) {
      Frame();
      EXPECT_GE(bar->ShownCoin(), last);
      EXPECT_LE(bar->ShownCoin(), 1300);
      if (t < c.landsAfter - kDt) {
        EXPECT_EQ(bar->ShownCoin(), 1000) << t;
      }
      last = bar->ShownCoin();
    }
    EXPECT_EQ(bar->textCoin->text, "1,300");
    EXPECT_EQ(ShownCounts::Held(ShownCounts::Item::Coins), 0);
  }
}

TEST_F(CoinBoosterFlights, AHomeCoinFlightAddsToTheFlightTallyAndPlaysTheHomeSound) {
  InScene(SceneType::Home);
  GameData::SetCoin(40);
  UserProgress::Current().SetCoins(150);
  RewardsServices::Current().GetCoin(150, RewardsServices::Origin());
  EXPECT_EQ(GameData::Coin(), 190);
  EXPECT_EQ(Played("sound_common_sfx_coin"), 1);
  Seconds(0.17f);
  EXPECT_EQ(Sprites(ui->_GetItem->_itemCoin.get()).size(), 65u);
  // home coins keep their size all the way
  for (eng::Transform* s : Sprites(ui->_GetItem->_itemCoin.get())) EXPECT_FLOAT_EQ(s->localScale().x, 1.f);
}

TEST_F(CoinBoosterFlights, GemsAreSavedAtOnceAndCountUpWhenTheyLand) {
  InScene(SceneType::Home);
  GameData::SetGem(20);
  CoinGem* bar = ui->_CoinGem.get();
  bar->Show();
  bar->SetGem();
  RewardsServices::Current().GetGem(80, {200, 300, 0});
  EXPECT_EQ(GameData::Gem(), 100);
  EXPECT_EQ(Played("sound_common_sfx_gem"), 1);
  Seconds(0.75f);
  EXPECT_EQ(bar->textGem->text, "20");
  Seconds(0.7f);
  EXPECT_EQ(bar->textGem->text, "100");
}

TEST_F(CoinBoosterFlights, BoosterFlightsLandOnTheirCountersOrTheCallersPoint) {
  struct Case {
    int booster;
    bool endPoint;
  } cases[] = {{1, false}, {2, false}, {3, false}, {2, true}};
  for (const Case& c : cases) {
    BoosterFlights* m = c.booster == 1   ? static_cast<BoosterFlights*>(ui->_GetBooster_1_Game.get())
                        : c.booster == 2 ? static_cast<BoosterFlights*>(ui->_GetBooster_2_Game.get())
                                         : static_cast<BoosterFlights*>(ui->_GetBooster_3_Game.get());
    auto& landed = Watch(m->flight.get());
    const eng::Vector2 end{777, 1111};
    if (c.endPoint)
      RewardsServices::Current().GetItemBooster_End(c.booster, 3, {100, 100, 0}, {end.x, end.y, 0});
    else
      RewardsServices::Current().GetItemBooster(c.booster, 3, {100, 100, 0});
    Seconds(0.2f);
    for (eng::Transform* s : Sprites(m->flight.get())) EXPECT_GT(s->localScale().x, c.endPoint ? 0.99f : 1.2f);
    if (c.endPoint) {
      for (eng::Transform* s : Sprites(m->flight.get())) EXPECT_LT(s->localScale().x, 1.01f);
    }
    Seconds(0.8f);
    ASSERT_EQ(landed.size(), 3u);
    // booster 2's plain flight goes to its second transform
    const eng::Vector2 target = c.endPoint ? end : XY((c.booster == 2 ? m->pos_end : m->pos)->position());
    for (const Landing& l : landed) {
      EXPECT_LT(Distance(l.where, target), 0.01f);
      EXPECT_GE(l.at, 0.65f - kDt);
      EXPECT_LE(l.at, 0.95f + kDt);
    }
  }
}

// In play, booster flights go to the button of their booster; at home they keep the overlay's place.
TEST_F(CoinBoosterFlights, PlayBoosterFlightsFindTheirButton) {
  eng::GameObject* button = Box("Booster_2", 300, 1700, 180, 180);
  button->AddComponent<FlightTarget>()->key = "booster_2";
  Frame();
  struct Case {
    SceneType scene;
    bool onButton;
  } cases[] = {{SceneType::Play, true}, {SceneType::Home, false}};
  for (const Case& c : cases) {
    InScene(c.scene);
    BoosterFlights* m = c.scene == SceneType::Play ? static_cast<BoosterFlights*>(ui->_GetBooster_2_Game.get())
                                                   : static_cast<BoosterFlights*>(ui->_GetBooster_2.get());
    auto& landed = Watch(m->flight.get());
    RewardsServices::Current().GetItemBooster(2, 1, RewardsServices::Origin());
    Seconds(1.f);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(Distance(landed[0].where, XY(button->transform()->position())) < 0.01f, c.onButton);
  }
}

// The stock is the player's the moment it is granted; the counters show it after the delay.
TEST_F(CoinBoosterFlights, ABoosterAddIsSavedAtOnceAndShownAfterItsDelay) {
  UserProgress::Current().SetBooster_1(2);
  RewardsServices::Current().GetItemBooster(1, 5, RewardsServices::Origin());
  RewardsServices::Current().UserProgress_Current_Booster_Add(1, 5, 1.f);
  EXPECT_EQ(UserProgress::Current().Booster_1(), 7);
  EXPECT_EQ(ShownCounts::Shown(ShownCounts::Item::Booster_1, 7), 2);
  Seconds(0.95f);
  EXPECT_EQ(ShownCounts::Shown(ShownCounts::Item::Booster_1, 7), 2);
  Seconds(0.1f);
  EXPECT_EQ(ShownCounts::Shown(ShownCounts::Item::Booster_1, 7), 7);
}

// A kill half-way through the flights: the store, opened again, holds every grant.
TEST_F(CoinBoosterFlights, AKillDuringTheFlightsLosesNothing) {
  InScene(SceneType::Home);
  UserProgress::Current().SetCoins(10);
  RewardsServices::Current().GetCoin(200, RewardsServices::Origin());
  ui->_GetItem->UserProgress_Current_Coins_Add(200, 1.f);
  RewardsServices::Current().GetItemBooster(3, 4, RewardsServices::Origin());
  RewardsServices::Current().UserProgress_Current_Booster_Add(3, 4, 1.f);
  Seconds(0.5f);
  ASSERT_FALSE(Sprites(ui->_GetItem->_itemCoin.get()).empty());
  eng::PlayerPrefs::Close();  // the process dies here: nothing more is written
  ASSERT_TRUE(eng::PlayerPrefs::Open((dir.Path() / "prefs.db").string()));
  UserProgress::ResetCurrent();
  EXPECT_EQ(UserProgress::Current().Coins(), 210);
  EXPECT_EQ(UserProgress::Current().Booster_3(), 4);
  EXPECT_EQ(GameData::Coin(), 200);
}

// Flights started in one scene land after it is gone: their sprites and pools live in the
// overlay, and go back to their pool without a complaint.
TEST_F(CoinBoosterFlights, AFlightOutlivesTheSceneThatStartedIt) {
  Capture();
  GetCoins_GameObject* object = ui->_GetCoins_Game->_itemCoins_Game.get();
  auto& landed = Watch(object);
  UserProgress::Current().SetCoins(60);
  RewardsServices::Current().GetItemCoins_Game(60, {500, 900, 0});
  Seconds(0.3f);
  ASSERT_TRUE(eng::SceneManager::LoadScene("2_Home"));
  PlayManager::Instance()->SceneCheck();
  Seconds(1.5f);
  EXPECT_EQ(landed.size(), 15u);
  EXPECT_TRUE(Sprites(object).empty());
  EXPECT_EQ(object->InFlight(), 0);
  EXPECT_EQ(ui->_CoinGem->textCoin->text, "60");
  EXPECT_FALSE(eng::Debug::CapturedContains("couldn't find Pool"));
  EXPECT_FALSE(eng::Debug::CapturedContains("Can't despawn"));
  // the next flight reuses the same copies
  RewardsServices::Current().GetItemCoins_Game(60, {500, 900, 0});
  Seconds(1.5f);
  EXPECT_EQ(landed.size(), 30u);
}

// A flight object switched off mid-flight gives its sprites back; switched on, it flies anew.
TEST_F(CoinBoosterFlights, AFlightSwitchedOffMidFlightLeavesNoSpriteBehind) {
  GetBooster_Object* object = ui->_GetBooster_1_Game->flight.get();
  auto& landed = Watch(object);
  RewardsServices::Current().GetItemBooster(1, 8, RewardsServices::Origin());
  Seconds(0.4f);
  ASSERT_EQ(Sprites(object).size(), 8u);
  object->gameObject()->SetActive(false);
  Seconds(1.f);
  object->gameObject()->SetActive(true);
  EXPECT_TRUE(Sprites(object).empty());
  EXPECT_EQ(object->InFlight(), 0);
  EXPECT_TRUE(landed.empty());
  RewardsServices::Current().GetItemBooster(1, 8, RewardsServices::Origin());
  Seconds(1.5f);
  EXPECT_EQ(landed.size(), 8u);
  EXPECT_TRUE(Sprites(object).empty());
}

// The overlay itself goes mid-flight (the app shuts down): nothing touches it afterwards and
// what the flight held shows again.
TEST_F(CoinBoosterFlights, AnOverlayDestroyedMidFlightIsNeverTouchedAgain) {
  UserProgress::Current().SetCoins(500);
  RewardsServices::Current().GetItemCoins_Game(500, RewardsServices::Origin());
  RewardsServices::Current().GetItemBooster(2, 30, RewardsServices::Origin());
  Seconds(0.3f);
  eng::Object::Destroy(PlayManager::Instance()->gameObject());
  Seconds(2.f);
  EXPECT_EQ(ShownCounts::Held(ShownCounts::Item::Coins), 0);
  EXPECT_EQ(RewardsServices::Slot::Installed(), nullptr);
}

}  // namespace
