/*
 * Follows the player's record from its setters to the stored text and back, together with the
 * saved boards, open claims and booster grants that go through it. A setter changes the record in
 * memory, stores it under "UserProgress" and raises ProgressUpdate, unless a DeferredSave scope
 * holds the write back. Reread drops the loaded record and loads it again from the store, which
 * stands for a restart of the game; the tests take a new reference after it. Text that cannot be
 * read is first copied to a key named after the clock, so a later save cannot destroy it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/pending_claim.h"
#include "core/services_rewards.h"
#include "core/user_progress.h"
#include "core_fixture.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace {

class UserProgressTest : public CoreTest {
 protected:
  // The fallback text tells a missing key apart from one that holds an empty string.
  static std::string Stored() { return eng::PlayerPrefs::GetString("UserProgress", "<none>"); }

  // The record as the next run reads it.
  static UserProgress& Reread() {
    // Without the reset, Current would hand back the record already in memory and a test would
    // prove nothing about the store.
    UserProgress::ResetCurrent();
    return UserProgress::Current();
  }

  // Matches the start of the key alone, so a second copy made within the same second is counted
  // too, whatever its name ends in.
  static std::vector<std::string> BackupKeys() {
    std::vector<std::string> keys;
    for (const auto& e : eng::PlayerPrefs::All())
      if (e.key.rfind("UserProgress_backup_", 0) == 0) keys.push_back(e.key);
    return keys;
  }
};

}  // namespace

TEST_F(UserProgressTest, AFreshRecordWithTheFirstRunGrantsIsStoredInKeyOrder) {
  UserProgress& p = UserProgress::Current();
  p.SetCoins(1000);
  p.SetBooster_1(3);
  p.SetBooster_2(3);
  p.SetBooster_3(3);
  // The whole text is compared because the key names are the storage format: a renamed key would
  // make older records read as the default. Fields that were never set are written too.
  EXPECT_EQ(Stored(),
            R"({"coins":1000,"level":0,"exp":0,"stage_level":0,"stage_exp":0,"stars_thisstage":0,)"
            R"("stars_journey":0,"stars":0,"booster_1":3,"booster_2":3,"booster_3":3,"gamephase":0,)"
            R"("made_step_1":0,"made_step_2":0,"made_step_3":0,"challengemade_number":0,"piggy_bank":0,)"
            R"("purchasedItems":[],"purchaseInProgress":[],"currentGameId":""})");
}

// Each field gets a different number, so a getter or a stored key that is mixed up with another
// one shows up as a wrong value.
TEST_F(UserProgressTest, EveryFieldRoundTripsThroughTheStore) {
  UserProgress& p = UserProgress::Current();
  p.SetCoins(-5);  // no range check anywhere
  p.SetLevel(2);
  p.SetExp(3);
  p.SetStage_Level(4);
  p.SetStage_Exp(5);
  p.SetStars_ThisStage(6);
  p.SetStars_Journey(7);
  p.SetStars(8);
  p.SetBooster_1(9);
  p.SetBooster_2(10);
  p.SetBooster_3(11);
  p.SetGamePhase(1);
  p.SetMade_Step_1(12);
  p.SetMade_Step_2(13);
  p.SetMade_Step_3(14);
  p.SetChallengeMade_Number(15);
  p.SetPiggy_Bank(16);
  p.OnItemPurchased("theme_night");
  p.SetItemPurchaseProgress("board_hex", 40);
  p.SetCurrentGameId("GameController_Merged");
  const std::string text = Stored();

  UserProgress& q = Reread();
  EXPECT_EQ(q.Coins(), -5);
  EXPECT_EQ(q.Level(), 2);
  EXPECT_EQ(q.Exp(), 3);
  EXPECT_EQ(q.Stage_Level(), 4);
  EXPECT_EQ(q.Stage_Exp(), 5);
  EXPECT_EQ(q.Stars_ThisStage(), 6);
  EXPECT_EQ(q.Stars_Journey(), 7);
  EXPECT_EQ(q.Stars(), 8);
  EXPECT_EQ(q.Booster_1(), 9);
  EXPECT_EQ(q.Booster_2(), 10);
  EXPECT_EQ(q.Booster_3(), 11);
  EXPECT_EQ(q.GamePhase(), 1);
  EXPECT_EQ(q.Made_Step_1(), 12);
  EXPECT_EQ(q.Made_Step_2(), 13);
  EXPECT_EQ(q.Made_Step_3(), 14);
  EXPECT_EQ(q.ChallengeMade_Number(), 15);
  EXPECT_EQ(q.Piggy_Bank(), 16);
  EXPECT_TRUE(q.IsItemPurchased("theme_night"));
  EXPECT_EQ(q.GetItemPurchaseProgress("board_hex"), 40);
  EXPECT_EQ(q.CurrentGameId(), "GameController_Merged");
  // Saving the record just loaded must give the same text, which shows that reading lost nothing
  // and kept the order.
  q.Save();
  EXPECT_EQ(Stored(), text);
  EXPECT_NE(text.find(R"("purchaseInProgress":[{"item":"board_hex","value":40}])"), std::string::npos);
}

TEST_F(UserProgressTest, MissingKeysReadAsDefaultsAndUnknownKeysAreIgnored) {
  // Keys missing from the text keep their defaults, and the unknown key is skipped together with
  // its nested object. Neither counts as damage, so no backup is made.
  eng::PlayerPrefs::SetString("UserProgress", R"({"coins":250,"stage_level":3,"unknown":{"x":1}})");
  UserProgress& p = Reread();
  EXPECT_EQ(p.Coins(), 250);
  EXPECT_EQ(p.Stage_Level(), 3);
  EXPECT_EQ(p.Piggy_Bank(), 0);
  EXPECT_EQ(p.Booster_1(), 0);
  EXPECT_EQ(p.CurrentGameId(), "");
  EXPECT_TRUE(BackupKeys().empty());
}

TEST_F(UserProgressTest, NoStoredRecordReadsAllDefaults) {
  UserProgress& p = UserProgress::Current();
  EXPECT_EQ(p.Coins(), 0);
  EXPECT_EQ(p.Stage_Level(), 0);
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("UserProgress"));  // reading writes nothing
}

TEST_F(UserProgressTest, EverySetterSavesAndAnnouncesEvenAnUnchangedValue) {
  UserProgress& p = UserProgress::Current();
  p.SetCoins(40);
  int updates = 0;
  EventToken token = p.ProgressUpdate.Subscribe([&] { ++updates; });
  // With the key gone, only a real write can bring it back, so the next call shows that setting 40
  // over 40 still saves.
  eng::PlayerPrefs::DeleteKey("UserProgress");
  p.SetCoins(40);
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(eng::PlayerPrefs::HasKey("UserProgress"));
  p.ProgressUpdate.Unsubscribe(token);
  // The count stays at 1 because the handler was removed before this change.
  p.SetCoins(41);
  EXPECT_EQ(updates, 1);
}

TEST_F(UserProgressTest, OwnedItemsAreAMultisetAndEveryRemovalIsSaved) {
  UserProgress& p = UserProgress::Current();
  // Each purchase adds an entry even when the item is already owned, so three purchases count as 3
  // and one removal leaves 2.
  for (int i = 0; i < 3; ++i) p.OnItemPurchased("booster_clear");
  p.OnItemPurchased("theme_sea");
  EXPECT_EQ(p.GetItemsPurchasedCount("booster_clear"), 3);

  int updates = 0;
  p.ProgressUpdate.Subscribe([&] { ++updates; });
  p.RemoveItemPurchase("booster_clear");
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(Reread().GetItemsPurchasedCount("booster_clear"), 2);

  // The reread above replaced the current record, so it is fetched again instead of being used
  // through p.
  UserProgress& q = UserProgress::Current();
  q.RemoveAllItemPurchase("booster_clear");
  EXPECT_EQ(q.GetItemsPurchasedCount("booster_clear"), 0);
  UserProgress& r = Reread();
  EXPECT_EQ(r.GetItemsPurchasedCount("booster_clear"), 0);
  EXPECT_TRUE(r.IsItemPurchased("theme_sea"));
  EXPECT_FALSE(r.IsItemPurchased("theme_forest"));
}

// A removal that finds no entry is not announced, and other items keep their counts.
TEST_F(UserProgressTest, RemovingAnItemNotOwnedChangesNothing) {
  UserProgress& p = UserProgress::Current();
  p.OnItemPurchased("theme_sea");
  int updates = 0;
  p.ProgressUpdate.Subscribe([&] { ++updates; });
  p.RemoveItemPurchase("theme_forest");
  p.RemoveAllItemPurchase("theme_forest");
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(p.GetItemsPurchasedCount("theme_sea"), 1);
}

TEST_F(UserProgressTest, APartPaymentReplacesTheItemsEntryAtTheEnd) {
  UserProgress& p = UserProgress::Current();
  p.SetItemPurchaseProgress("a", 1);
  p.SetItemPurchaseProgress("b", 5);
  // The old entry for "a" is taken out and the new one appended, so the order a, b becomes b, a.
  // The amount is replaced, not added up: 2, not 3.
  p.SetItemPurchaseProgress("a", 2);
  const auto& list = p.record().purchaseInProgress;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].item, "b");
  EXPECT_EQ(list[0].value, 5);
  EXPECT_EQ(list[1].item, "a");
  EXPECT_EQ(list[1].value, 2);
  EXPECT_EQ(p.GetItemPurchaseProgress("a"), 2);
  // An item without a part payment reads as 0.
  EXPECT_EQ(p.GetItemPurchaseProgress("c"), 0);
  EXPECT_NE(Stored().find(R"([{"item":"b","value":5},{"item":"a","value":2}])"), std::string::npos);
}

// Unreadable text never costs the player what can still be read, and the text itself is kept.
TEST_F(UserProgressTest, UnreadableTextIsBackedUpAndWhatCanBeReadIsKept) {
  struct Case {
    const char* text;
    int coins;
    int stageLevel;
    int owned;  // entries of "theme_sea"
  };
  // Damage costs just the value it touches. A cut after "booster_1": leaves the earlier keys
  // intact; a cut inside the list drops the whole list, even its complete first entry, so owned is
  // 0; the stray x resets stage_level to 0 while the list after it is still read.
  const std::vector<Case> cases = {
      // cut short inside a value
      {R"({"coins":1500,"stage_level":7,"purchasedItems":["theme_sea"],"booster_1":)", 1500, 7, 1},
      // cut short inside a list
      {R"({"coins":1500,"stage_level":7,"purchasedItems":["theme_sea","the)", 1500, 7, 0},
      // a stray byte in one value
      {R"({"coins":1500,"stage_level":7x,"purchasedItems":["theme_sea"]})", 1500, 0, 1},
      // not an object at all
      {R"(["coins",1500])", 0, 0, 0},
      {"garbage", 0, 0, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Clears the backup of the previous case as well, so that exactly one is expected below.
    eng::PlayerPrefs::DeleteAll();
    eng::PlayerPrefs::SetString("UserProgress", c.text);
    eng::Debug::BeginCapture();
    UserProgress& p = Reread();
    eng::Debug::EndCapture();
    EXPECT_EQ(p.Coins(), c.coins);
    EXPECT_EQ(p.Stage_Level(), c.stageLevel);
    EXPECT_EQ(p.GetItemsPurchasedCount("theme_sea"), c.owned);
    const auto keys = BackupKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(eng::PlayerPrefs::GetString(keys[0]), c.text);
    EXPECT_EQ(Stored(), c.text);  // untouched until the next change is saved
    ++n;
  }
  EXPECT_EQ(n, static_cast<int>(cases.size()));
}

TEST_F(UserProgressTest, TheBackupIsNamedAfterTheClockAndLogged) {
  // The text ends inside the number or right after it; the digits present are taken as the value,
  // so coins reads 12.
  eng::PlayerPrefs::SetString("UserProgress", "{\"coins\":12");
  eng::Debug::BeginCapture();
  UserProgress& p = Reread();
  EXPECT_TRUE(eng::Debug::CapturedContains("[UserProgress]"));
  EXPECT_TRUE(eng::Debug::CapturedContains("UserProgress_backup_20260316100000"));
  eng::Debug::EndCapture();
  EXPECT_EQ(eng::PlayerPrefs::GetString("UserProgress_backup_20260316100000"), "{\"coins\":12");

  // The cut-short last value still reads; the next save writes a sound record; a later damaged
  // read in the same second keeps both copies.
  EXPECT_EQ(p.Coins(), 12);
  p.SetCoins(p.Coins() + 1);
  EXPECT_EQ(Reread().Coins(), 13);
  eng::PlayerPrefs::SetString("UserProgress", "{oops");
  eng::Debug::BeginCapture();
  Reread();
  eng::Debug::EndCapture();
  // The clock has not moved, so both copies would get the same name; the second takes another one
  // and the first keeps its text.
  EXPECT_EQ(BackupKeys().size(), 2u);
  EXPECT_EQ(eng::PlayerPrefs::GetString("UserProgress_backup_20260316100000"), "{\"coins\":12");
}

// Scopes nest: the end of the inner one leaves the write pending, and the record reaches the store
// when the outer one ends.
TEST_F(UserProgressTest, ADeferredSaveStoresTheRecordOnceWhenTheOutermostScopeEnds) {
  UserProgress& p = UserProgress::Current();
  p.SetCoins(10);
  const std::string before = Stored();
  int updates = 0;
  const EventToken token = p.ProgressUpdate.Subscribe([&] { ++updates; });
  {
    UserProgress::DeferredSave outer(p);
    p.SetCoins(20);
    {
      UserProgress::DeferredSave inner(p);
      p.SetStars(3);
    }
    EXPECT_EQ(Stored(), before) << "an inner scope must not write";
    p.SetBooster_1(2);
    EXPECT_EQ(Stored(), before);
  }
  // The three changes are coins, stars and booster 1; the scope delays the write but not the
  // event.
  EXPECT_EQ(updates, 3) << "every change is still announced at once";
  p.ProgressUpdate.Unsubscribe(token);
  // Reading from the store again proves that the end of the outer scope wrote all three values.
  UserProgress& next = Reread();
  EXPECT_EQ(next.Coins(), 20);
  EXPECT_EQ(next.Stars(), 3);
  EXPECT_EQ(next.Booster_1(), 2);
}

TEST_F(UserProgressTest, ADeferredSaveWithoutChangesWritesNothing) {
  UserProgress& p = UserProgress::Current();
  { UserProgress::DeferredSave once(p); }
  // The key is still missing, so a scope without changes does not even store a record of defaults.
  EXPECT_EQ(Stored(), "<none>");
}

TEST_F(UserProgressTest, ABoardSavedAgainUnchangedMakesNoWriteAndEveryChangeReachesTheStore) {
  UserProgress& p = UserProgress::Current();
  // The record keeps this same object, so later edits to the field are seen by SaveGameState
  // without another SetGameState.
  auto state = std::make_shared<GameState>();
  state->field = {1, 2, 0, 4};
  p.SetGameState<GameState>("Board", state);
  // Puts the board into the store, so the first case below starts with store and state equal.
  p.SaveGameState("Board");
  const std::string first = eng::PlayerPrefs::GetString("Board");

  // One step of a sequence: the edit made before the save, and whether that save has to write.
  struct Case {
    const char* what;
    std::function<void()> between;  // what happens to the state and the store before the save
    bool writes;
  };
  // The order matters, as each case starts from the state the previous one left: cell 2 goes from
  // 0 to 8 and back to 0. The last two show that the save must go by what the store holds now, not
  // by what it wrote last.
  const Case cases[] = {
      {"nothing changed", [] {}, false},
      {"a cell changed", [&] { state->field[2] = 8; }, true},
      {"changed back", [&] { state->field[2] = 0; }, true},
      {"the store was written over from outside", [] { eng::PlayerPrefs::SetString("Board", "{}"); }, true},
      {"a batch wrote it and rolled back",
       [&] {
         ASSERT_TRUE(eng::PlayerPrefs::BeginBatch());
         // The save inside the batch writes the 5 and the rollback takes it out of the store
         // again, while the state in memory keeps it. The next save therefore has to write.
         state->field[0] = 5;
         p.SaveGameState("Board");
         eng::PlayerPrefs::RollbackBatch();
       },
       true},
  };
  for (const Case& c : cases) {
    c.between();
    // Read after the edit, so that writes made by the case itself are not counted.
    const long long commits = eng::PlayerPrefs::CommitCount();
    p.SaveGameState("Board");
    EXPECT_EQ(eng::PlayerPrefs::CommitCount() - commits, c.writes ? 1 : 0) << c.what;
    // Written or skipped, the store must hold the text of the current state.
    EXPECT_EQ(eng::PlayerPrefs::GetString("Board"), eng::Json::ToString(*state)) << c.what;
  }
  // Cell 0 ended as 5 instead of 1, so the last text cannot equal the first.
  EXPECT_NE(eng::PlayerPrefs::GetString("Board"), first);
}

namespace {

// A record or a board that cannot be read is copied aside before anything writes over it,
// whatever the type it is kept as.
TEST_F(UserProgressTest, AnUnreadableRecordOrBoardIsBackedUpBeforeItIsWrittenOver) {
  // Each case stores a number where a text is expected; copy is the text form that the backup must
  // hold, six decimals for the float.
  struct Case {
    const char* name;
    std::function<void()> store;
    std::string copy;
  } cases[] = {
      {"an int", [] { eng::PlayerPrefs::SetInt("UserProgress", 5); }, "5"},
      {"a float", [] { eng::PlayerPrefs::SetFloat("UserProgress", 2.5f); }, "2.500000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::PlayerPrefs::DeleteAll();
    c.store();
    eng::Debug::BeginCapture();
    UserProgress& p = Reread();
    EXPECT_TRUE(eng::Debug::CapturedContains("[UserProgress] The saved progress is not a text; its value was copied to "
                                             "\"UserProgress_backup_20260316100000\""));
    eng::Debug::EndCapture();
    EXPECT_EQ(p.Coins(), 0);
    // The default of 0 coins is used for play, and the old value survives only in the copy.
    EXPECT_EQ(eng::PlayerPrefs::GetString("UserProgress_backup_20260316100000"), c.copy);
    p.SetCoins(7);  // the record is written over; its copy stays
    EXPECT_EQ(Reread().Coins(), 7);
    EXPECT_EQ(eng::PlayerPrefs::GetString("UserProgress_backup_20260316100000"), c.copy);
  }

  eng::PlayerPrefs::SetString("Merged_Classic", "{\"score\":12,\"field\":[1,");
  eng::Debug::BeginCapture();
  // Unlike the record, a damaged board is not kept in part: the score of 12 could be read, yet the
  // result is null.
  EXPECT_EQ(UserProgress::Current().GetGameState<GameState>("Merged_Classic"), nullptr);
  EXPECT_TRUE(eng::Debug::CapturedContains(
      "[UserProgress] The saved game \"Merged_Classic\" is unreadable; it was copied to \"Merged_Classic_backup_20260316100000\""));
  eng::Debug::EndCapture();
  // The backup of a board is named after the board's own key, so it cannot mix with those of the
  // record.
  EXPECT_EQ(eng::PlayerPrefs::GetString("Merged_Classic_backup_20260316100000"), "{\"score\":12,\"field\":[1,");
}

// A claim opened with its level is paid once: at the tap, or at the next start when the game
// stopped before it; balances stop at the top instead of wrapping.
TEST_F(UserProgressTest, AnOpenClaimIsPaidExactlyOnce) {
  UserProgress::Current().SetCoins(100);
  // The numbers are coins and stars. Opening stores the claim but pays nothing yet.
  PendingClaim::Open({PendingClaim::kClassic, 20, 3});
  ASSERT_TRUE(PendingClaim::Current().has_value());
  EXPECT_EQ(PendingClaim::Current()->stars, 3);
  // The first number is what the tap pays, the second the part of the open coins it stands for.
  // Here 40 replaces the open 20, so 100 becomes 140.
  EXPECT_TRUE(PendingClaim::Settle(40, 20));  // the doubled claim
  EXPECT_EQ(Reread().Coins(), 140);
  // With nothing open, a second tap is refused and pays nothing.
  EXPECT_FALSE(PendingClaim::Settle(40, 20));
  EXPECT_EQ(PendingClaim::SettleLeftOver(), 0);
  EXPECT_EQ(Reread().Coins(), 140);

  // left open, twice: both are kept and paid at the next start, once
  PendingClaim::Open({PendingClaim::kClassic, 20, 0});
  PendingClaim::Open({PendingClaim::kJourney, 50, 0});
  // Open claims add up instead of replacing each other: 20 + 50 = 70, which takes 140 to 210.
  EXPECT_EQ(PendingClaim::SettleLeftOver(), 70);
  EXPECT_EQ(PendingClaim::SettleLeftOver(), 0);
  EXPECT_EQ(Reread().Coins(), 210);

  // one left open, then the next level's claim tapped (doubled): the tap pays both
  PendingClaim::Open({PendingClaim::kClassic, 20, 0});
  PendingClaim::Open({PendingClaim::kDailyChallenge, 20, 0});
  // 40 coins are open and the tap covers 20 of them, so it pays 40 plus the other 20: 210 + 60 =
  // 270.
  EXPECT_TRUE(PendingClaim::Settle(40, 20));
  EXPECT_EQ(Reread().Coins(), 270);
  // a claim that opened nothing (the tutorial's) pays what is left open too
  PendingClaim::Open({PendingClaim::kJourney, 50, 0});
  // The tap covers none of the open coins, so it pays 30 + 50 = 80: 270 becomes 350.
  EXPECT_TRUE(PendingClaim::Settle(30, 0));
  EXPECT_EQ(Reread().Coins(), 350);
  EXPECT_FALSE(PendingClaim::Current().has_value());

  UserProgress::Current().SetCoins(INT32_MAX - 10);
  PendingClaim::Open({PendingClaim::kResult, 50, 0});
  // The return value is the amount claimed, 50, although only 10 fit below the top.
  EXPECT_EQ(PendingClaim::SettleLeftOver(), 50);
  EXPECT_EQ(Reread().Coins(), INT32_MAX);

  // A negative amount makes the claim unreadable: it pays 0, is logged and its key is removed, so
  // the next start does not meet it again.
  eng::PlayerPrefs::SetString(PendingClaim::kKey, "{\"coins\":-5}");
  eng::Debug::BeginCapture();
  EXPECT_EQ(PendingClaim::SettleLeftOver(), 0);
  EXPECT_TRUE(eng::Debug::CapturedContains("[PendingClaim] The open claim cannot be read"));
  eng::Debug::EndCapture();
  EXPECT_FALSE(eng::PlayerPrefs::HasKey(PendingClaim::kKey));
}

}  // namespace

namespace {

// A grant on a balance at the top keeps the top instead of wrapping to a negative balance.
TEST_F(UserProgressTest, AGrantOnAFullBalanceStopsAtTheTop) {
  UserProgress& p = UserProgress::Current();
  p.SetBooster_1(INT32_MAX - 1);
  p.SetBooster_3(5);
  // The first argument picks the booster and the second is the amount. Booster 1 would pass the
  // top by 9 and stops there; booster 3 shows the ordinary sum, 5 + 10 = 15.
  RewardsServices::Current().UserProgress_Current_Booster_Add(1, 10, 0.f);
  RewardsServices::Current().UserProgress_Current_Booster_Add(3, 10, 0.f);
  EXPECT_EQ(Reread().Booster_1(), INT32_MAX);
  EXPECT_EQ(Reread().Booster_3(), 15);
}

}  // namespace
