// The main road, played headless in the real scenes by a small player that drags pieces: a new
// player's first launch, consent, the tutorial won, the first Classic game, a move, quitting
// and the next launch resuming it; a Classic game over through the continue offer to a
// restart; a journey level won, paid out and left for the home screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/booster_button.h"
#include "board/random_source.h"
#include "core/data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/last_chance_claim.h"
#include "core/pending_claim.h"
#include "app/game_scenes.h"
#include "core/play_manager.h"
#include "core/pref_keys.h"
#include "core/user_progress.h"
#include "engine/audio.h"
#include "engine/date_time.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/json_record.h"
#include "engine/paths.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "modes/merge/game_controller_merged.h"
#include "modes/merge/merge_rules.h"
#include "platform/analytics_a.h"
#include "platform/analytics_b.h"
#include "platform/data_folder.h"
#include "platform/link_opener.h"
#include "platform/platform.h"
#include "play/ctr_ui.h"
#include "play/game_complete_rules.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"
#include "support/game_fixture.h"

namespace {

// Answers every draw of a trial drop with the smallest value: the trial only looks at the
// board the drop leaves, never at the piece that comes after it.
class FirstValues : public RandomSource {
 public:
  int Range(int minInclusive, int) override { return minInclusive; }
  float Value() override { return 0.f; }
};

class MainRoad : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    if (HasFatalFailure()) return;
    // the app is not running until Launch starts it
    engine.reset();
    eng::Clock::SetFake(eng::DateTime(2026, 3, 16, 10, 0, 0).Millis() - eng::DateTime(1970, 1, 1).Millis(), 60);
    eng::Random::Seed(11);
    // Today's seven-day reward is already claimed, so the home opens without it.
    eng::PlayerPrefs::SetString("DailyRewardSavedTime", std::to_string(eng::DateTime::Now().ToBinary()));
  }

  void TearDown() override {
    Quit();
    GameFixture::TearDown();
  }

  // The app as the executable starts it: every scene registered, the splash first.
  void Launch() {
    platform::ResetAll();
    eng::PrefabRegistry::Clear();
    UserProgress::ResetCurrent();
    eng::Input::Reset();
    engine = std::make_unique<eng::Engine>();
    RegisterGameScenes();
    ASSERT_TRUE(eng::SceneManager::LoadScene(Data::scene_splash));
    Frame();
  }

  // Everything in memory goes; only the data folder and its store stay.
  void Quit() {
    if (!engine) return;
    platform::ResetAll();
    engine.reset();
    UserProgress::ResetCurrent();
    eng::PrefabRegistry::Clear();
  }

  std::string Scene() const { return eng::SceneManager::GetActiveSceneName(); }

  // Steps until `done` holds; false after `seconds` without it.
  bool Until(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  bool Shown(const char* name) const {
    eng::GameObject* go = eng::GameObject::Find(name);
    return go && go->activeInHierarchy();
  }

  // A tap at the centre of the named object, played through the input system.
  void Tap(const std::string& name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    ASSERT_NE(go, nullptr) << name;
    eng::Vector2 corners[4];
    go->rectTransform()->GetWorldCorners(corners);
    eng::Input::QueueTap(eng::Input::ScreenToCanvas((corners[0] + corners[2]) * 0.5f));
    while (!eng::Input::QueueIdle()) Frame();
    Frame();
  }
  void TapAt(eng::Vector2 canvasPoint) {
    eng::Input::QueueTap(canvasPoint);
    while (!eng::Input::QueueIdle()) Frame();
    Frame();
  }

  static GameController_Merged* Board() { return GameController_Merged::instance(); }

  // The board takes a piece: not animating, no popup or blocker in the way.
  static bool Ready(const GameController_Merged* b) {
    return b && !b->IsPlayingBack() && !b->isTapToPlay && !b->isPopup && !b->isLevelComplete && !b->isUsingBooster &&
           !b->Board().nextBricks.empty();
  }

  // Where the piece's second brick lies from its first, in cells, as the piece shows it now
  // (a tap on the piece turns it a quarter); (0, 0) for a single brick.
  static Vector2Int PieceDirection(const GameController_Merged& b) {
    const auto& bricks = b.nextBrickController->bricks;
    if (b.Board().nextBricks.size() < 2 || bricks.size() < 2 || !bricks[0] || !bricks[1]) return {0, 0};
    // in cells, measured the way the board reads a dropped brick's cell from its position
    eng::Vector2 corners[4];
    b.fieldTransform->GetWorldCorners(corners);
    const eng::Vector2 size = b.GetWorldBrickSize();
    const eng::Vector3 a = bricks[0]->transform()->position(), c = bricks[1]->transform()->position();
    const float dx = (c.x - a.x) / size.x, dy = (c.y - a.y) / size.y;
    if (std::abs(dx) >= std::abs(dy)) return {dx > 0 ? 1 : -1, 0};
    return {0, dy > 0 ? 1 : -1};
  }

  // The first brick's cell of the drop that pays the most stars, then leaves the most room,
  // then the most equal neighbours; or the opposite of all that. (-1, -1) when the piece, as
  // it lies, fits nowhere.
  static Vector2Int BestDrop(const GameController_Merged& b, Vector2Int direction, bool worst) {
    MergeRulesConfig config;
    config.bricksCount = b.bricksCount;
    config.numberForStars = b.numberForStars;
    const MergeRules rules(config);
    const MergeBoard& now = b.Board();
    const bool pair = now.nextBricks.size() == 2;
    Vector2Int best{-1, -1};
    long bestValue = -1;
    for (int x = 0; x < now.field.width; ++x)
      for (int y = 0; y < now.field.height; ++y) {
        std::vector<Vector2Int> cells{{x, y}};
        if (pair) cells.push_back({x + direction.x, y + direction.y});
        bool free = true;
        for (const Vector2Int& c : cells) free = free && now.field.Contains(c) && now.field[c] == 0;
        if (!free) continue;
        MergeBoard trial = now;
        GameState state;
        FirstValues draws;
        const DropResult r = rules.Drop(trial, state, cells, draws);
        if (!r.placed) continue;
        // equal neighbours are the next merges
        long empty = 0, pairs = 0;
        const Grid<int>& f = trial.field;
        for (int i = 0; i < f.width; ++i)
          for (int j = 0; j < f.height; ++j) {
            const int n = f[{i, j}];
            if (n == 0) {
              ++empty;
              continue;
            }
            if (i + 1 < f.width && f[{i + 1, j}] == n) pairs += n;
            if (j + 1 < f.height && f[{i, j + 1}] == n) pairs += n;
          }
        // cells where some single brick would merge next, by the number it would make
        long chances = 0;
        for (int i = 0; i < f.width; ++i)
          for (int j = 0; j < f.height; ++j) {
            if (f[{i, j}] != 0) continue;
            int best = 0;
            for (const Vector2Int d : {Vector2Int{1, 0}, Vector2Int{-1, 0}, Vector2Int{0, 1}, Vector2Int{0, -1}}) {
              const Vector2Int n{i + d.x, j + d.y};
              if (!f.Contains(n) || f[n] == 0) continue;
              // a neighbour with an equal neighbour of its own makes three with the new brick
              const int k = f[n];
              int equal = 0;
              for (const Vector2Int e : {Vector2Int{1, 0}, Vector2Int{-1, 0}, Vector2Int{0, 1}, Vector2Int{0, -1}}) {
                const Vector2Int m{n.x + e.x, n.y + e.y};
                if (f.Contains(m) && m != Vector2Int{i, j} && f[m] == k) ++equal;
              }
              if (equal > 0) best = std::max(best, k);
            }
            chances += best;
          }
        long value = r.starsPaid * 10000000L + empty * 1000L + pairs * 300L + chances * 1000L;
        if (worst) value = 100000000L - value;
        if (value > bestValue) bestValue = value, best = {x, y};
      }
    return best;
  }

  eng::Vector2 CellCentre(const GameController_Merged& b, Vector2Int cell) const {
    eng::Vector2 corners[4];
    b.fieldTransform->GetWorldCorners(corners);
    const eng::Vector2 size = b.GetWorldBrickSize();
    return eng::Input::ScreenToCanvas({corners[0].x + size.x * (cell.x + 0.5f), corners[0].y + size.y * (cell.y + 0.5f)});
  }

  // Drags the piece so that its first brick lands on `cell` and the second one `direction`
  // from it, as a finger would: the piece rides above the finger, centred on its bricks.
  void DragPieceTo(const GameController_Merged& b, Vector2Int cell, Vector2Int direction) {
    eng::Vector2 target = CellCentre(b, cell);
    if (b.Board().nextBricks.size() == 2)
      target = (target + CellCentre(b, {cell.x + direction.x, cell.y + direction.y})) * 0.5f;
    target.y += b.nextBrickController->verticalOffset;
    const eng::Vector2 home = eng::Input::ScreenToCanvas(b.nextBrickController->transform()->position());
    eng::Input::InjectPointerDown(home);
    Frame();
    eng::Input::InjectPointerMove({home.x + 30, home.y - 30});
    Frame();
    eng::Input::InjectPointerMove(target);
    engine->StepSeconds(0.15f, kDt);
    // then nudges the finger until the first brick sits over its cell, as a player would
    if (const Brick* first = b.nextBrickController->bricks.empty() ? nullptr : b.nextBrickController->bricks[0].get()) {
      const eng::Vector2 error = CellCentre(b, cell) - eng::Input::ScreenToCanvas(first->transform()->position());
      target = target + error;
      eng::Input::InjectPointerMove(target);
      engine->StepSeconds(0.15f, kDt);
    }
    eng::Input::InjectPointerUp(target);
    Frame();
  }

  // Plays the best (or worst) drops until `done` holds or the board stops taking pieces; a pair
  // that fits nowhere as it lies is turned first.
  int PlayUntil(const std::function<bool()>& done, int maxDrops, bool worst = false) {
    int drops = 0;
    while (drops < maxDrops && !done()) {
      if (!Until([&] { return done() || Ready(Board()); }, 10.f) || done()) break;
      engine->StepSeconds(0.3f, kDt);  // the new piece has popped in
      GameController_Merged* b = Board();
      Vector2Int direction = PieceDirection(*b);
      Vector2Int cell = BestDrop(*b, direction, worst);
      for (int turns = 0; cell.x < 0 && direction != Vector2Int{0, 0} && turns < 3; ++turns) {
        TapAt(eng::Input::ScreenToCanvas(b->nextBrickController->transform()->position()));
        engine->StepSeconds(0.5f, kDt);
        direction = PieceDirection(*b);
        cell = BestDrop(*b, direction, worst);
      }
      if (cell.x < 0) break;
      DragPieceTo(*b, cell, direction);
      ++drops;
    }
    return drops;
  }

  // Writes the frame when MB_SHOT_DIR names a folder, to look at the road while working on it.
  static void Shot(const std::string& name) {
    if (const char* d = std::getenv("MB_SHOT_DIR")) eng::Display::SavePng(std::string(d) + "/road_" + name + ".png");
  }

  static std::string Flags() {
    const GameController_Merged* b = Board();
    if (!b) return "no board";
    return "playing " + std::to_string(b->IsPlayingBack()) + " popup " + std::to_string(b->isPopup) + " tap " +
           std::to_string(b->isTapToPlay) + " complete " + std::to_string(b->isLevelComplete) + " booster " +
           std::to_string(b->isUsingBooster) + " piece " + std::to_string(b->Board().nextBricks.size());
  }

  // Plays until the level is complete, buying room with the continue offer (its video while
  // offered, then coins) or starting over whenever the board fills; false when it never completes.
  bool PlayToWin(int maxContinues, std::string& why) {
    const auto won = [&] { return Board() && Board()->isLevelComplete; };
    int drops = 0, continues = 0;
    for (;;) {
      drops += PlayUntil(won, 1000);
      if (won() || continues == maxContinues) break;
      // a full tutorial board starts over behind its intro; other games offer the continue
      if (!Until([&] { return Shown("ButtonNoThanks") || Shown("ScreenBlocker_Tutorial"); }, 5.f)) break;
      if (Shown("ScreenBlocker_Tutorial")) {
        ++continues;
        TapAt({540, 1040});
        continue;
      }
      const int coins = UserProgress::Current().Coins();
      const int price = ContinueRules::Price(continues);
      const bool video = Shown("ButtonContinue_Ads");
      Tap(video ? "ButtonContinue_Ads" : "ButtonContinue_Coins");
      ++continues;
      const std::string id = Board()->gameObject()->name;
      if (!Until([&] { return !Saved(id).isGameOver && Ready(Board()); }, 10.f)) break;
      EXPECT_EQ(UserProgress::Current().Coins(), video ? coins : coins - price);
    }
    why = "not won after " + std::to_string(drops) + " drops and " + std::to_string(continues) + " continues; " + Flags();
    return won();
  }

  static GameState Saved(const std::string& gameId) {
    GameState state;
    EXPECT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(gameId, ""), state));
    return state;
  }

};

TEST_F(MainRoad, FirstLaunchToAResumedClassicGame) {
  Launch();
  // first launch: the splash asks for consent
  ASSERT_TRUE(Until([&] { return Shown("Button_Start_Playing"); }, 5.f));
  Tap("Button_Start_Playing");
  EXPECT_EQ(eng::PlayerPrefs::GetInt("consentVerified", 0), 1);

  // the title sends a new player straight into the tutorial game
  ASSERT_TRUE(Until([&] { return Scene() == Data::scene_play && Board() != nullptr; }, 15.f)) << Scene();
  EXPECT_EQ(Board()->gameObject()->name, "Merged_Tutorial");
  // the intro and the tap-to-play screen give way to a tap
  ASSERT_TRUE(Until([&] {
    if (Ready(Board())) return true;
    TapAt({540, 1040});
    return Ready(Board());
  }, 10.f)) << Flags();

  std::string why;
  ASSERT_TRUE(PlayToWin(20, why)) << "tutorial " << why;
  EXPECT_GE(UserProgress::Current().Stars(), 2);

  // the level-complete popup offers the first real game
  ASSERT_TRUE(Until([&] { return Shown("buttonStart_AfterTutorial"); }, 6.f));
  EXPECT_EQ(eng::PlayerPrefs::GetInt("complete_the_tutorial", 0), 1);
  EXPECT_EQ(GameData::PlayerLevel(), 1);
  Shot("tutorial_complete");
  Tap("buttonStart_AfterTutorial");
  ASSERT_TRUE(Until([&] { return Board() && Board()->gameObject()->name == "Merged_Classic"; }, 6.f)) << Scene();
  ASSERT_TRUE(Until([&] {
    if (Ready(Board())) return true;
    TapAt({540, 1040});  // the tap-to-play screen
    return Ready(Board());
  }, 10.f)) << Flags();

  // one move of the first Classic game, saved the moment it lands
  const GameState before = Saved("Merged_Classic");
  ASSERT_EQ(PlayUntil([] { return false; }, 1), 1);
  ASSERT_TRUE(Until([&] { return Ready(Board()); }, 5.f));
  const GameState played = Saved("Merged_Classic");
  EXPECT_NE(played.field, before.field);
  EXPECT_FALSE(played.isGameOver);
  const std::vector<int> piece = Board()->Board().nextBricks;

  // the player quits; the next launch skips the consent and the tutorial, goes home, and the
  // Classic button resumes the board as it was left
  Quit();
  Launch();
  ASSERT_TRUE(Until([&] { return Scene() == Data::scene_home; }, 15.f)) << Scene();
  EXPECT_FALSE(Shown("Button_Start_Playing"));
  ASSERT_TRUE(Until([&] { return Shown("Btn_Play_Classic"); }, 5.f));
  Shot("home");
  Tap("Btn_Play_Classic");
  ASSERT_TRUE(Until([&] { return Board() && Board()->gameObject()->name == "Merged_Classic"; }, 6.f)) << Scene();
  Frame(2);
  EXPECT_EQ(Board()->Board().field.cells, played.field);
  EXPECT_EQ(Board()->Board().nextBricks, piece);
  EXPECT_EQ(Saved("Merged_Classic").score, played.score);
}

// A returning player fills the Classic board, turns the continue down and starts again.
TEST_F(MainRoad, AClassicGameOverEndsInTheContinueOfferThenARestart) {
  eng::PlayerPrefs::SetInt("consentVerified", 1);
  eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
  Launch();
  ASSERT_TRUE(Until([&] { return Scene() == Data::scene_home && Shown("Btn_Play_Classic"); }, 20.f)) << Scene();
  Tap("Btn_Play_Classic");
  ASSERT_TRUE(Until([&] { return Board() && Board()->gameObject()->name == "Merged_Classic"; }, 6.f)) << Scene();
  ASSERT_TRUE(Until([&] {
    if (Ready(Board())) return true;
    TapAt({540, 1040});
    return Ready(Board());
  }, 10.f)) << Flags();

  PlayUntil([] { return Saved("Merged_Classic").isGameOver; }, 200, /*worst=*/true);
  ASSERT_TRUE(Saved("Merged_Classic").isGameOver);
  ASSERT_TRUE(Until([&] { return Shown("ButtonNoThanks"); }, 8.f));
  Shot("continue");
  EXPECT_TRUE(Shown("ButtonContinue_Coins"));
  const int coins = UserProgress::Current().Coins();
  Tap("ButtonNoThanks");
  EXPECT_EQ(UserProgress::Current().Coins(), coins);  // declining costs nothing

  ASSERT_TRUE(Until([&] { return Shown("buttonRestart"); }, 5.f));
  engine->StepSeconds(1.f, kDt);  // the panel has popped in
  Shot("restart");
  const eng::Ref<GameController_Merged> over(Board());
  Tap("buttonRestart");
  // the play scene loads again with a new board
  ASSERT_TRUE(Until([&] { return !over && Board() && Board()->gameState; }, 8.f)) << Flags();
  Frame(2);
  const GameState fresh = Saved("Merged_Classic");
  EXPECT_FALSE(fresh.isGameOver);
  EXPECT_EQ(fresh.score, 0);
  int bricks = 0;
  for (int n : Board()->Board().field.cells) bricks += n != 0;
  EXPECT_LT(bricks, 25);
}

// A returning player wins the first journey level (buying room with continues when the board
// fills), takes the coins and is back home with the journey one level further.
TEST_F(MainRoad, AJourneyLevelWonPaysOutAndReturnsHome) {
  eng::PlayerPrefs::SetInt("consentVerified", 1);
  eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
  UserProgress::Current().SetCoins(30000);
  Launch();
  ASSERT_TRUE(Until([&] { return Scene() == Data::scene_home && Shown("Btn_Play_Journey"); }, 20.f)) << Scene();
  engine->StepSeconds(1.f, kDt);  // the cards have popped in
  Tap("Btn_Play_Journey");
  ASSERT_TRUE(Until([&] { return Board() && Board()->gameObject()->name == "Merged_Journey"; }, 6.f)) << Scene();
  ASSERT_TRUE(Until([&] {
    if (Ready(Board())) return true;
    TapAt({540, 1040});
    return Ready(Board());
  }, 10.f)) << Flags();
  EXPECT_EQ(GameManager::Instance()->level_Journery, 1);

  std::string why;
  ASSERT_TRUE(PlayToWin(120, why)) << "journey " << why << "; stars " << UserProgress::Current().Stars_Journey() << "/"
                                   << Board()->goal_Star;
  ASSERT_TRUE(Until([&] { return Shown("buttonClaimCoins"); }, 8.f));
  engine->StepSeconds(1.f, kDt);  // the claims have popped in
  Shot("journey_complete");
  const int coins = UserProgress::Current().Coins();
  CoinGem* bar = PlayManager::Instance()->GetCommonUI()->_CoinGem.get();
  Tap("buttonClaimCoins");
  EXPECT_EQ(UserProgress::Current().Coins(), coins + 50);  // credited at the tap
  // the coins fly to the bar, which counts from the old balance up to the new one
  engine->StepSeconds(0.4f, kDt);
  EXPECT_EQ(bar->ShownCoin(), coins);
  int shown = coins;
  for (int f = 0; f < 90; ++f) {
    engine->StepFrames(1, kDt);
    EXPECT_GE(bar->ShownCoin(), shown);
    EXPECT_LE(bar->ShownCoin(), coins + 50);
    shown = bar->ShownCoin();
  }
  EXPECT_EQ(bar->ShownCoin(), coins + 50);

  ASSERT_TRUE(Until([&] { return Scene() == Data::scene_home; }, 6.f)) << Scene();
  EXPECT_GE(eng::PlayerPrefs::GetInt("LevelMap_levelForYou", 0), 1);
  EXPECT_TRUE(Saved("Merged_Journey").isGameOver);  // the won board is never resumed
}

// A booster used in a running Classic game is charged and its spend reaches the second
// analytics service, through the hand-off the game itself connects at start-up.
TEST_F(MainRoad, ABoosterUsedInPlayReachesTheSecondAnalyticsService) {
  eng::PlayerPrefs::SetInt("consentVerified", 1);
  eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
  UserProgress::Current().SetBooster_2(2);
  Launch();
  ASSERT_TRUE(Until([&] { return Scene() == Data::scene_home && Shown("Btn_Play_Classic"); }, 20.f)) << Scene();
  Tap("Btn_Play_Classic");
  ASSERT_TRUE(Until([&] { return Board() && Board()->gameObject()->name == "Merged_Classic"; }, 6.f)) << Scene();
  ASSERT_TRUE(Until([&] {
    if (Ready(Board())) return true;
    TapAt({540, 1040});
    return Ready(Board());
  }, 10.f)) << Flags();
  // a fresh board is empty: one drop gives the booster a brick to clear
  ASSERT_EQ(PlayUntil([] { return false; }, 1), 1);
  ASSERT_TRUE(Until([&] { return Ready(Board()); }, 5.f)) << Flags();
  engine->StepSeconds(0.5f, kDt);

  BoosterButton* clearBrick = nullptr;
  for (BoosterButton* b : eng::Object::FindObjectsOfType<BoosterButton>())
    if (b->Preset() && b->Preset()->Type == BoosterType::ClearBrick) clearBrick = b;
  ASSERT_NE(clearBrick, nullptr);
  eng::Vector2 corners[4];
  clearBrick->rectTransform()->GetWorldCorners(corners);
  TapAt(eng::Input::ScreenToCanvas((corners[0] + corners[2]) * 0.5f));
  ASSERT_TRUE(Board()->isBoosterSelected) << Flags();

  Vector2Int brick{-1, -1};
  const Grid<int>& field = Board()->Board().field;
  for (int x = 0; x < field.width && brick.x < 0; ++x)
    for (int y = 0; y < field.height && brick.x < 0; ++y)
      if (field[{x, y}] != 0) brick = {x, y};
  ASSERT_GE(brick.x, 0);
  TapAt(CellCentre(*Board(), brick));
  EXPECT_EQ(UserProgress::Current().Booster_2(), 1);
  engine->StepSeconds(1.5f, kDt);

  int sent = 0;
  for (const std::string& line : platform::DataFolder::ReadLines(platform::AnalyticsB::kLogFile)) {
    const nlohmann::json j = nlohmann::json::parse(line);
    if (j.value("type", "") != "resource" || j.value("currency", "") != "SecondBooster") continue;
    ++sent;
    EXPECT_EQ(j["flow"], "sink");
    EXPECT_EQ(j["amount"], 1.0);
    EXPECT_EQ(j["item_type"], "GamePlay");
    EXPECT_EQ(j["item_id"], "SecondBooster0001");
  }
  EXPECT_EQ(sent, 1);
}

// The pause popup's link buttons open the game's pages in a running game: the list of the
// game's links is there from the start, not only after a consent-panel link.
TEST_F(MainRoad, ThePausePopupsLinksOpenInARunningGame) {
  eng::PlayerPrefs::SetInt("consentVerified", 1);
  eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
  Launch();
  std::vector<std::string> opened;
  platform::LinkOpener::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  ASSERT_TRUE(Until([&] { return Scene() == Data::scene_home && Shown("Btn_Play_Classic"); }, 20.f)) << Scene();
  Tap("Btn_Play_Classic");
  ASSERT_TRUE(Until([&] { return Board() && Board()->gameObject()->name == "Merged_Classic"; }, 6.f)) << Scene();
  ASSERT_TRUE(Until([&] {
    if (Ready(Board())) return true;
    TapAt({540, 1040});
    return Ready(Board());
  }, 10.f)) << Flags();
  CtrUI* ui = CtrUI::instance();
  ASSERT_NE(ui, nullptr);
  eng::Vector2 corners[4];
  ui->ButtonPause->transform()->Find("Button")->GetComponent<eng::RectTransform>()->GetWorldCorners(corners);
  TapAt(eng::Input::ScreenToCanvas((corners[0] + corners[2]) * 0.5f));
  ASSERT_TRUE(Until([&] { return Shown("ButtonPrivacy"); }, 3.f));
  engine->StepSeconds(0.5f, kDt);
  for (const char* button : {"ButtonReview", "ButtonTerms", "ButtonPrivacy", "ButtonOtherGames", "ButtonSocial"}) Tap(button);
  EXPECT_EQ(opened, (std::vector<std::string>{Data::url_app, Data::url_terms_of_Service, Data::url_policy, Data::url_othergame,
                                              Data::url_facebook}));
  for (const auto& request : platform::LinkOpener::Requests()) EXPECT_TRUE(request.opened) << request.url;
}

// What the game stopped before settling (a level's claim on screen, a carousel last chance cut
// short) is paid at the next start; the coin bar, which does not follow the record by itself,
// shows the new balance as soon as the home is up.
TEST_F(MainRoad, CoinsPaidAtStartForWhatTheGameLeftOpenShowOnTheCoinBar) {
  struct Case {
    const char* what;
    std::function<void()> leave;
    int paid;
  };
  const Case cases[] = {
      {"a level's claim", [] { PendingClaim::Open({PendingClaim::kJourney, 50, 4}); }, 50},
      {"a last chance cut short",
       [] {
         GameState lost;
         lost.isGameOver = true;
         eng::PlayerPrefs::SetString("Get11_Classic", eng::Json::ToString(lost));
         LastChanceClaim::Open({"Get11_Classic", 30});
       },
       30},
  };
  eng::PlayerPrefs::SetInt("consentVerified", 1);
  eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserProgress::Current().SetCoins(100);
    c.leave();
    UserProgress::ResetCurrent();
    Launch();
    ASSERT_TRUE(Until([&] { return Scene() == Data::scene_home && Shown("Btn_Play_Classic"); }, 20.f)) << Scene();
    EXPECT_EQ(UserProgress::Current().Coins(), 100 + c.paid);
    CoinGem* bar = PlayManager::Instance()->GetCommonUI()->_CoinGem.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->ShownCoin(), 100 + c.paid);
    Quit();
  }
}

// The tap-to-merge, rings and 1010 boards show the head panel with the trophy in Classic; it
// holds the best stage level reached, as the trophy does on the result screen, never a dead zero.
TEST_F(MainRoad, TheTrophyPanelOfAClassicGameShowsTheBestStageLevel) {
  eng::PlayerPrefs::SetInt("consentVerified", 1);
  eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
  GameData::SetBestStageLevel(7);
  for (const char* board : {"Get11", "Rings", "Block1010"}) {
    SCOPED_TRACE(board);
    eng::PlayerPrefs::SetString(PrefKeys::kChosenBoard, board);
    Launch();
    ASSERT_TRUE(Until([&] { return Scene() == Data::scene_home && Shown("Btn_Play_Classic"); }, 20.f)) << Scene();
    engine->StepSeconds(1.f, kDt);
    Tap("Btn_Play_Classic");
    const std::string id = std::string(board) + "_Classic";
    ASSERT_TRUE(Until([&] { return eng::GameObject::Find(id) && Shown("Panel_Best"); }, 8.f)) << Scene();
    eng::Transform* text = eng::GameObject::Find("Panel_Best")->transform()->Find("Face/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<eng::Text>()->text, "Lv.7");
    Quit();
  }
}

// The 1010 board names its stage once, in its own goal panel beside the star number; the play
// screen's level ribbon stays hidden. Its Classic plays the stored stage rather than the best: a
// new game starts again at stage 1, a resumed one keeps the stage stored (which the home screen
// set to the best reached when it opened).
TEST_F(MainRoad, The1010ClassicBoardShowsItsStoredStageOnlyInItsOwnPanel) {
  eng::PlayerPrefs::SetInt("consentVerified", 1);
  eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
  GameData::SetBestStageLevel(7);
  eng::PlayerPrefs::SetString(PrefKeys::kChosenBoard, "Block1010");
  struct Case {
    const char* start;
    int stage;
  };
  for (const Case& c : {Case{"new", 1}, Case{"resumed", 7}}) {
    SCOPED_TRACE(c.start);
    Launch();
    ASSERT_TRUE(Until([&] { return Scene() == Data::scene_home && Shown("Btn_Play_Classic"); }, 20.f)) << Scene();
    engine->StepSeconds(1.f, kDt);
    Tap("Btn_Play_Classic");
    ASSERT_TRUE(Until([&] { return eng::GameObject::Find("Block1010_Classic") != nullptr; }, 8.f)) << Scene();
    engine->StepSeconds(1.f, kDt);
    eng::Transform* own = eng::GameObject::Find("Block1010_Classic")->transform()->Find("GoalLeft/Level");
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->gameObject()->activeInHierarchy());
    EXPECT_EQ(own->GetComponent<eng::Text>()->text, "Lv." + std::to_string(c.stage));
    EXPECT_EQ(UserProgress::Current().Stage_Level(), c.stage);
    EXPECT_FALSE(Shown("textCurrentLevel"));
    EXPECT_FALSE(Shown("Caption"));
    Quit();
  }
}

// The tap-to-merge and rings boards never put their Classic stage on the play screen's level
// ribbon: it stays hidden and unwritten, in a new game and in one resumed after a quit.
TEST_F(MainRoad, TheGet11AndRingsClassicBoardsLeaveTheLevelRibbonAlone) {
  eng::PlayerPrefs::SetInt("consentVerified", 1);
  eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
  GameData::SetBestStageLevel(7);
  for (const char* board : {"Get11", "Rings"}) {
    eng::PlayerPrefs::SetString(PrefKeys::kChosenBoard, board);
    for (const char* start : {"new", "resumed"}) {
      SCOPED_TRACE(std::string(board) + ", " + start);
      Launch();
      ASSERT_TRUE(Until([&] { return Scene() == Data::scene_home && Shown("Btn_Play_Classic"); }, 20.f)) << Scene();
      engine->StepSeconds(1.f, kDt);
      Tap("Btn_Play_Classic");
      const std::string id = std::string(board) + "_Classic";
      ASSERT_TRUE(Until([&] { return eng::GameObject::Find(id) && Shown("Gauge_HorizontalBar"); }, 8.f)) << Scene();
      engine->StepSeconds(1.f, kDt);
      EXPECT_TRUE(Shown("Panel_Best"));
      EXPECT_FALSE(Shown("textCurrentLevel"));
      EXPECT_FALSE(Shown("Caption"));
      ASSERT_NE(CtrUI::instance(), nullptr);
      eng::Text* ribbon = CtrUI::instance()->textCurrentLevel.get();
      ASSERT_NE(ribbon, nullptr);
      EXPECT_EQ(ribbon->text, "");
      Quit();
    }
  }
}

}  // namespace
