// Kill and reopen at every step of a purchase: the store file is copied as a kill would leave it
// right after the tap and every 50 ms through the flight, the counters and the refresh, and each
// copy must open with the coins and what they bought both paid or both not, and start the game.
#include <filesystem>
#include <vector>

#include "core/services_store.h"
#include "engine/json_record.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;
using P = eng::PlayerPrefs;

struct Saved {
  bool opened = false;
  UserProgress::Record progress;
  int owned5 = 0;
  int selected = -1;
};

class StoreKillTest : public StoreFlow {
 protected:
  // What a kill right now would leave on disk.
  void Snapshot() {
    const fs::path to = dir.Path() / ("kill_" + std::to_string(snapshots.size()));
    fs::create_directories(to);
    for (const char* suffix : {"", "-wal"}) {
      const fs::path from = StorePath() + suffix;
      if (fs::exists(from)) fs::copy_file(from, to / (std::string("prefs.db") + suffix), fs::copy_options::overwrite_existing);
    }
    snapshots.push_back(to / "prefs.db");
  }
  // Steps `seconds`, snapshotting after every third frame (every 50 ms).
  void StepAndSnapshot(float seconds) {
    int frame = 0;
    for (float t = 0; t < seconds; t += kDt) {
      Frame();
      if (++frame % 3 == 0) Snapshot();
    }
  }
  static Saved Read(const fs::path& file) {
    Saved s;
    s.opened = P::Open(file.string());
    if (!s.opened) return s;
    eng::Json::FromString(P::GetString(UserProgress::kKey, "{}"), s.progress);
    s.owned5 = P::GetInt(StoreServices::ThemeUnlockKey(5), 0);
    s.selected = P::HasKey("skin_selected") ? P::GetInt("skin_selected", 0) : -1;
    P::Close();
    return s;
  }

  // Every copy, read once the game is gone; then the game started on one of them.
  std::vector<Saved> ReadAll() {
    Quit();
    P::Close();
    std::vector<Saved> all;
    for (const fs::path& f : snapshots) all.push_back(Read(f));
    return all;
  }
  void StartOn(const fs::path& copy, int coins) {
    fs::copy_file(copy, StorePath(), fs::copy_options::overwrite_existing);
    fs::remove(StorePath() + "-wal");
    fs::remove(StorePath() + "-shm");
    if (fs::exists(copy.string() + "-wal")) fs::copy_file(copy.string() + "-wal", StorePath() + "-wal");
    ASSERT_TRUE(P::Open(StorePath()));
    LaunchToHome();
    EXPECT_EQ(Progress().Coins(), coins) << "the game starts on what the kill left";
    OpenHomeStore();
    EXPECT_EQ(Overlay()->_CoinGem->ShownCoin(), coins);
  }

  std::vector<fs::path> snapshots;
};

TEST_F(StoreKillTest, ABoosterPackIsPaidAndStockedTogetherAtEveryStep) {
  LaunchToHome();
  Progress().SetCoins(1000);
  Kvo::StoreHome* store = OpenHomeStore();
  Tap("Tab_Boosters");
  Snapshot();
  Tap("Btn_Pack_1_2");  // five bombs for 450
  Snapshot();
  StepAndSnapshot(1.5f);
  store->Buy_Booster_3_3();  // ten wands for 400
  Snapshot();
  StepAndSnapshot(1.5f);

  const std::vector<Saved> all = ReadAll();
  int before = 0, middle = 0, after = 0;
  for (const Saved& s : all) {
    ASSERT_TRUE(s.opened);
    const UserProgress::Record& r = s.progress;
    if (r.coins == 1000 && r.booster_1 == 0 && r.booster_3 == 0) ++before;
    else if (r.coins == 550 && r.booster_1 == 5 && r.booster_3 == 0) ++middle;
    else if (r.coins == 150 && r.booster_1 == 5 && r.booster_3 == 10) ++after;
    else ADD_FAILURE() << "coins " << r.coins << " with " << r.booster_1 << " bombs and " << r.booster_3 << " wands";
  }
  EXPECT_EQ(before, 1) << "only the copy before the first tap";
  EXPECT_GT(middle, 20) << "the first pack is on disk from its tap on, through its flight";
  EXPECT_GT(after, 20);
  StartOn(snapshots[1], 550);
  EXPECT_EQ(Progress().Booster_1(), 5);
}

TEST_F(StoreKillTest, ABoughtAndChosenThemeIsNeverPaidWithoutBeingOwned) {
  LaunchToHome();
  Progress().SetCoins(100);
  Kvo::StoreHome* store = OpenHomeStore();
  Tap("Tab_Themes");
  Snapshot();
  store->Buy_Select_Theme(5);
  Snapshot();
  StepAndSnapshot(1.5f);
  store->Buy_Select_Theme(5);
  Snapshot();
  StepAndSnapshot(0.5f);

  for (const Saved& s : ReadAll()) {
    ASSERT_TRUE(s.opened);
    const int coins = s.progress.coins;
    const bool sound = (coins == 100 && s.owned5 == 0 && s.selected == -1) || (coins == 50 && s.owned5 == 1 && s.selected == -1) ||
                       (coins == 50 && s.owned5 == 1 && s.selected == 5);
    EXPECT_TRUE(sound) << "coins " << coins << ", owned " << s.owned5 << ", chosen " << s.selected;
  }
  StartOn(snapshots.back(), 50);
  EXPECT_EQ(ThemeController::Instance().currentTheme->name, "Theme-5");
}

TEST_F(StoreKillTest, FreeCoinsAreOnDiskFromTheVideosEndAndOnlyOnce) {
  eng::Settings::Override("ads.headless_watch", "true");
  LaunchToHome();
  Progress().SetCoins(0);
  OpenHomeStore();
  Tap("Tab_Coins");
  Tap("Btn_FreeCoins");
  Snapshot();
  StepAndSnapshot(3.f);

  int none = 0, paid = 0;
  for (const Saved& s : ReadAll()) {
    ASSERT_TRUE(s.opened);
    if (s.progress.coins == 0) ++none;
    else if (s.progress.coins == 50) ++paid;
    else ADD_FAILURE() << "coins " << s.progress.coins;
  }
  EXPECT_GT(none, 0) << "the video plays first";
  EXPECT_GT(paid, 20) << "paid when watched, before the flight lands";
  StartOn(snapshots.back(), 50);
}

}  // namespace
