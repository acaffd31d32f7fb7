#pragma once
// The player's progress record, one JSON text under the preference key "UserProgress". Every
// setter stores the whole record at once and raises ProgressUpdate. The same class keeps the
// saved boards: one GameState per game id, cached in memory and stored under that id.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/event.h"
#include "engine/json_merge.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/prefs.h"

class GameState;

struct PurchaseProgress {
  std::string item;
  int value = 0;
  template <class V>
  void Visit(V& v) {
    v("item", item);
    v("value", value);
  }
};

class UserProgress {
 public:
  // The stored fields, in their saved order.
  struct Record {
    int coins = 0;
    int level = 0;
    int exp = 0;
    int stage_level = 0;
    int stage_exp = 0;
    int stars_thisstage = 0;
    int stars_journey = 0;
    int stars = 0;
    int booster_1 = 0;
    int booster_2 = 0;
    int booster_3 = 0;
    int gamephase = 0;
    int made_step_1 = 0;
    int made_step_2 = 0;
    int made_step_3 = 0;
    int challengemade_number = 0;
    int piggy_bank = 0;
    std::vector<std::string> purchasedItems;
    std::vector<PurchaseProgress> purchaseInProgress;
    std::string currentGameId;

    template <class V>
    void Visit(V& v) {
      v("coins", coins);
      v("level", level);
      v("exp", exp);
      v("stage_level", stage_level);
      v("stage_exp", stage_exp);
      v("stars_thisstage", stars_thisstage);
      v("stars_journey", stars_journey);
      v("stars", stars);
      v("booster_1", booster_1);
      v("booster_2", booster_2);
      v("booster_3", booster_3);
      v("gamephase", gamephase);
      v("made_step_1", made_step_1);
      v("made_step_2", made_step_2);
      v("made_step_3", made_step_3);
      v("challengemade_number", challengemade_number);
      v("piggy_bank", piggy_bank);
      v("purchasedItems", purchasedItems);
      v("purchaseInProgress", purchaseInProgress);
      v("currentGameId", currentGameId);
    }
  };

  static inline const std::string kKey = "UserProgress";

  // The one record of the run, read from the store on first access.
  static UserProgress& Current();
  // Drops the record in memory so the next Current() reads the store again (a fresh store).
  static void ResetCurrent();

  UserProgress(const UserProgress&) = delete;
  UserProgress& operator=(const UserProgress&) = delete;

  void Save();
  const Record& record() const { return rec_; }

  // While one is alive, setters store the record once, when the outermost ends: a move changes
  // several fields, and one write of the record is enough. Open it inside the store batch the
  // changes belong to, so they land together.
  class DeferredSave {
   public:
    explicit DeferredSave(UserProgress& p) : p_(p) { ++p_.deferDepth_; }
    ~DeferredSave();
    DeferredSave(const DeferredSave&) = delete;
    DeferredSave& operator=(const DeferredSave&) = delete;

   private:
    UserProgress& p_;
  };

  Event<> ProgressUpdate;

  int Coins() const { return rec_.coins; }
  void SetCoins(int v) { Set(rec_.coins, v); }
  int Level() const { return rec_.level; }
  void SetLevel(int v) { Set(rec_.level, v); }
  int Exp() const { return rec_.exp; }
  void SetExp(int v) { Set(rec_.exp, v); }
  int Stage_Level() const { return rec_.stage_level; }
  void SetStage_Level(int v) { Set(rec_.stage_level, v); }
  int Stage_Exp() const { return rec_.stage_exp; }
  void SetStage_Exp(int v) { Set(rec_.stage_exp, v); }
  int Stars_ThisStage() const { return rec_.stars_thisstage; }
  void SetStars_ThisStage(int v) { Set(rec_.stars_thisstage, v); }
  int Stars_Journey() const { return rec_.stars_journey; }
  void SetStars_Journey(int v) { Set(rec_.stars_journey, v); }
  int Stars() const { return rec_.stars; }
  void SetStars(int v) { Set(rec_.stars, v); }
  int Booster_1() const { return rec_.booster_1; }
  void SetBooster_1(int v) { Set(rec_.booster_1, v); }
  int Booster_2() const { return rec_.booster_2; }
  void SetBooster_2(int v) { Set(rec_.booster_2, v); }
  int Booster_3() const { return rec_.booster_3; }
  void SetBooster_3(int v) { Set(rec_.booster_3, v); }
  int GamePhase() const { return rec_.gamephase; }
  void SetGamePhase(int v) { Set(rec_.gamephase, v); }
  int Made_Step_1() const { return rec_.made_step_1; }
  void SetMade_Step_1(int v) { Set(rec_.made_step_1, v); }
  int Made_Step_2() const { return rec_.made_step_2; }
  void SetMade_Step_2(int v) { Set(rec_.made_step_2, v); }
  int Made_Step_3() const { return rec_.made_step_3; }
  void SetMade_Step_3(int v) { Set(rec_.made_step_3, v); }
  int ChallengeMade_Number() const { return rec_.challengemade_number; }
  void SetChallengeMade_Number(int v) { Set(rec_.challengemade_number, v); }
  int Piggy_Bank() const { return rec_.piggy_bank; }
  void SetPiggy_Bank(int v) { Set(rec_.piggy_bank, v); }
  const std::string& CurrentGameId() const { return rec_.currentGameId; }
  void SetCurrentGameId(const std::string& v) { Set(rec_.currentGameId, v); }

  // The theme of the current game's saved state; empty when it has none.
  std::string CurrentThemeId();
  // Stores the theme in the current game's state; without a state there is nothing to hold it.
  void SetCurrentThemeId(const std::string& themeId);
  // The theme saved with a game; empty when it has none or no saved game.
  std::string SavedThemeId(const std::string& gameId) const;
  // Writes the theme into a game's saved record and changes nothing else the record holds; false
  // when the game has no record (or it is unreadable). Raises no ProgressUpdate.
  bool SetSavedThemeId(const std::string& gameId, const std::string& themeId);

  // Owned items: one entry per unit owned, duplicates allowed.
  bool IsItemPurchased(const std::string& item) const;
  void OnItemPurchased(const std::string& item);
  // `count` more units at once, one save.
  void AddItemsPurchased(const std::string& item, int count);
  // Exactly `count` units of the item from now on, one save.
  void SetItemsPurchasedCount(const std::string& item, int count);
  int GetItemsPurchasedCount(const std::string& item) const;
  void RemoveItemPurchase(const std::string& item);
  void RemoveAllItemPurchase(const std::string& item);

  // Part payments per item id.
  int GetItemPurchaseProgress(const std::string& item) const;
  // Whether the item has a payment record at all (0 paid included).
  bool HasItemPurchaseProgress(const std::string& item) const;
  void SetItemPurchaseProgress(const std::string& item, int value);

  // Saved boards. T is GameState or a subclass; a state is read from the store once per run.
  // A state is written with the Visit of the class it was first cached as, so pass the mode's
  // own state class.
  template <class T>
  std::shared_ptr<T> GetGameState(const std::string& id);
  template <class T>
  void SetGameState(const std::string& id, std::shared_ptr<T> state);
  void SaveGameState(const std::string& id);

 private:
  UserProgress() = default;
  void Load();
  // A free key for the copy of `key`'s unreadable value.
  static std::string BackupKeyFor(const std::string& key);
  // Copies the value under `key`, whatever its type, to a free backup key; false when it failed.
  static bool BackUpUnreadable(const std::string& key, std::string& backup);

  template <class F>
  void Set(F& field, const F& v) {
    field = v;
    Save();
    ProgressUpdate.Invoke();
  }
  void Changed() {
    Save();
    ProgressUpdate.Invoke();
  }

  struct CachedState {
    std::shared_ptr<GameState> state;
    // Written with the class it was cached as, so a mode's own fields are stored too.
    std::function<std::string()> toJson;
  };

  Record rec_;
  std::map<std::string, CachedState> gameStates;
  int deferDepth_ = 0;
  bool savePending_ = false;
};

template <class T>
std::shared_ptr<T> UserProgress::GetGameState(const std::string& id) {
  if (id.empty()) return nullptr;
  auto it = gameStates.find(id);
  if (it != gameStates.end())
    if (auto cached = std::dynamic_pointer_cast<T>(it->second.state)) return cached;
  if (!eng::PlayerPrefs::HasKey(id)) return nullptr;
  gameStates.erase(id);
  auto state = std::make_shared<T>();
  std::string stored = eng::PlayerPrefs::GetString(id, "");
  if (!eng::Json::FromString(stored, *state)) {
    // kept aside before the new game writes over it
    std::string backup;
    const bool copied = BackUpUnreadable(id, backup);
    eng::Debug::LogWarning("[UserProgress] The saved game \"" + id + "\" is unreadable; " +
                           (copied ? "it was copied to \"" + backup + "\"" : std::string("it could not be copied")) +
                           " and a new game starts");
    return nullptr;
  }
  SetGameState<T>(id, state);
  // read through a base record (the theme shop, say): the mode's own fields go back with it
  const std::string known = eng::Json::ToString(*state);
  if (eng::KeepUnknownKeys(known, stored).size() != known.size()) {
    T* raw = state.get();
    gameStates[id].toJson = [raw, stored = std::move(stored)] {
      return eng::KeepUnknownKeys(eng::Json::ToString(*raw), stored);
    };
  }
  return state;
}

template <class T>
void UserProgress::SetGameState(const std::string& id, std::shared_ptr<T> state) {
  if (!state) {
    gameStates.erase(id);
    return;
  }
  std::shared_ptr<GameState> base = state;
  auto it = gameStates.find(id);
  // The same object again (perhaps through its base class) keeps the writer of its own class.
  if (it != gameStates.end() && it->second.state == base) return;
  T* raw = state.get();
  gameStates[id] = CachedState{std::move(base), [raw] { return eng::Json::ToString(*raw); }};
}
