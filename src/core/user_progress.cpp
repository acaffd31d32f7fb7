#include "core/user_progress.h"

#include <algorithm>
#include <climits>

#include "core/game_state.h"
#include "core/record_salvage.h"
#include "core/shown_counts.h"
#include "engine/date_time.h"
#include "engine/json_patch.h"

namespace {
std::unique_ptr<UserProgress>& CurrentSlot() {
  static std::unique_ptr<UserProgress> current;
  return current;
}

}  // namespace

UserProgress& UserProgress::Current() {
  auto& slot = CurrentSlot();
  if (!slot) {
    slot.reset(new UserProgress());
    slot->Load();
  }
  return *slot;
}

// What flights held off the counters belonged to the record that is dropped.
void UserProgress::ResetCurrent() {
  CurrentSlot().reset();
  ShownCounts::Reset();
}

std::string UserProgress::BackupKeyFor(const std::string& key) {
  const std::string base = key + "_backup_" + eng::DateTime::Now().ToString("yyyyMMddHHmmss");
  std::string out = base;
  for (int n = 2; eng::PlayerPrefs::HasKey(out); ++n) out = base + "_" + std::to_string(n);
  return out;
}

bool UserProgress::BackUpUnreadable(const std::string& key, std::string& backup) {
  using P = eng::PlayerPrefs;
  static const std::string kNotText = "\x01not a text\x01";
  std::string text = P::GetString(key, kNotText);
  if (text == kNotText) {
    // kept as a number: the number is what is copied
    const int i = P::GetInt(key, INT32_MIN);
    text = i != INT32_MIN ? std::to_string(i) : std::to_string(P::GetFloat(key, 0.f));
  }
  backup = BackupKeyFor(key);
  return P::SetString(backup, text);
}

void UserProgress::Load() {
  using P = eng::PlayerPrefs;
  static const std::string kNotText = "\x01not a text\x01";
  const std::string text = P::GetString(kKey, P::HasKey(kKey) ? kNotText : "{}");
  if (text == kNotText) {
    // another type under the record's key: copied aside before anything writes the record over
    std::string backup;
    const bool copied = BackUpUnreadable(kKey, backup);
    rec_ = Record{};
    eng::Debug::LogError("[UserProgress] The saved progress is not a text; " +
                         (copied ? "its value was copied to \"" + backup + "\"" : std::string("it could not be copied")) +
                         " and the progress starts from defaults");
    return;
  }
  if (eng::Json::FromString(text, rec_)) return;

  // Never let a damaged text cost the player their progress: keep a copy of it, and keep every
  // field that can still be read.
  const std::string backup = BackupKeyFor(kKey);
  const bool copied = eng::PlayerPrefs::SetString(backup, text);
  const int kept = SalvageRecord(text, rec_);
  eng::Debug::LogError("[UserProgress] The saved progress could not be read; " +
                       (copied ? "its text was copied to \"" + backup + "\"" : std::string("it could not be copied")) +
                       ", " + std::to_string(kept) + " fields were recovered and the rest start from defaults");
}

void UserProgress::Save() {
  if (deferDepth_ > 0) {
    savePending_ = true;
    return;
  }
  savePending_ = false;
  eng::PlayerPrefs::SetString(kKey, eng::Json::ToString(rec_));
}

UserProgress::DeferredSave::~DeferredSave() {
  if (--p_.deferDepth_ == 0 && p_.savePending_) p_.Save();
}

bool UserProgress::IsItemPurchased(const std::string& item) const {
  return std::find(rec_.purchasedItems.begin(), rec_.purchasedItems.end(), item) != rec_.purchasedItems.end();
}

void UserProgress::OnItemPurchased(const std::string& item) {
  rec_.purchasedItems.push_back(item);
  Changed();
}

void UserProgress::AddItemsPurchased(const std::string& item, int count) {
  if (count <= 0) return;
  rec_.purchasedItems.insert(rec_.purchasedItems.end(), static_cast<size_t>(count), item);
  Changed();
}

void UserProgress::SetItemsPurchasedCount(const std::string& item, int count) {
  auto& items = rec_.purchasedItems;
  const auto had = std::count(items.begin(), items.end(), item);
  if (had == std::max(count, 0)) return;
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
  if (count > 0) items.insert(items.end(), static_cast<size_t>(count), item);
  Changed();
}

int UserProgress::GetItemsPurchasedCount(const std::string& item) const {
  return static_cast<int>(std::count(rec_.purchasedItems.begin(), rec_.purchasedItems.end(), item));
}

// Removals are saved at once like every other change: a removal left in memory only would
// give the item back after a restart.
void UserProgress::RemoveItemPurchase(const std::string& item) {
  auto it = std::find(rec_.purchasedItems.begin(), rec_.purchasedItems.end(), item);
  if (it == rec_.purchasedItems.end()) return;
  rec_.purchasedItems.erase(it);
  Changed();
}

void UserProgress::RemoveAllItemPurchase(const std::string& item) {
  auto& items = rec_.purchasedItems;
  auto end = std::remove(items.begin(), items.end(), item);
  if (end == items.end()) return;
  items.erase(end, items.end());
  Changed();
}

int UserProgress::GetItemPurchaseProgress(const std::string& item) const {
  for (const auto& p : rec_.purchaseInProgress)
    if (p.item == item) return p.value;
  return 0;
}

bool UserProgress::HasItemPurchaseProgress(const std::string& item) const {
  return std::any_of(rec_.purchaseInProgress.begin(), rec_.purchaseInProgress.end(),
                     [&](const PurchaseProgress& p) { return p.item == item; });
}

void UserProgress::SetItemPurchaseProgress(const std::string& item, int value) {
  auto& list = rec_.purchaseInProgress;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const PurchaseProgress& p) { return p.item == item; }),
             list.end());
  list.push_back(PurchaseProgress{item, value});
  Changed();
}

std::string UserProgress::CurrentThemeId() { return SavedThemeId(rec_.currentGameId); }

// Read without caching: a record cached through the base class would later be written without
// its mode's own fields.
std::string UserProgress::SavedThemeId(const std::string& gameId) const {
  if (gameId.empty()) return {};
  auto it = gameStates.find(gameId);
  if (it != gameStates.end() && it->second.state) return it->second.state->ThemeId();
  if (!eng::PlayerPrefs::HasKey(gameId)) return {};
  GameState state;
  if (!eng::Json::FromString(eng::PlayerPrefs::GetString(gameId, ""), state)) return {};
  return state.ThemeId();
}

bool UserProgress::SetSavedThemeId(const std::string& gameId, const std::string& themeId) {
  if (gameId.empty()) return false;
  auto it = gameStates.find(gameId);
  const bool cached = it != gameStates.end() && it->second.state;
  if (cached) it->second.state->SetThemeId(themeId);
  if (!eng::PlayerPrefs::HasKey(gameId)) {
    if (!cached) return false;
    SaveGameState(gameId);  // a board not saved yet: written whole, by its own class
    return eng::PlayerPrefs::HasKey(gameId);
  }
  // Only the theme changes in the stored text, whatever else the mode keeps there.
  std::optional<std::string> patched = eng::JsonPatch::SetString(eng::PlayerPrefs::GetString(gameId, ""), "themeId", themeId);
  if (!patched) {
    eng::Debug::LogWarning("[UserProgress] The saved game \"" + gameId + "\" is unreadable; its theme is not changed");
    return false;
  }
  return eng::PlayerPrefs::SetString(gameId, *patched);
}

void UserProgress::SetCurrentThemeId(const std::string& themeId) {
  if (!SetSavedThemeId(rec_.currentGameId, themeId)) {
    eng::Debug::LogWarning("[UserProgress] No saved game \"" + rec_.currentGameId + "\" to keep the theme " + themeId);
    return;
  }
  Changed();
}

void UserProgress::SaveGameState(const std::string& id) {
  auto it = gameStates.find(id);
  if (it == gameStates.end() || !it->second.state) return;
  // Boards save at every step of a move's follow-ups, often with nothing new: the store makes no
  // write for a text it already holds.
  eng::PlayerPrefs::SetString(id, it->second.toJson());
}
