/*
 * Loads the list of boards, drops unusable entries and answers lookups by board name or preset.
 * The saved choice is checked again at each read, because the list may no longer hold that board,
 * and it decides which presets the play buttons get.
 */
#include "board/board_list.h"

#include "core/pref_keys.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"

BoardList BoardList::Load(const std::string& path) {
  BoardList list;
  if (!eng::Resources::LoadRecord(path, list)) {
    eng::Debug::LogWarning("[BoardList] No readable list of boards at \"" + path + "\"");
    return list;
  }
  // Pages takes the first preset of each entry, so an entry without presets must not get past this
  // point.
  std::erase_if(list.boards, [](const BoardEntry& b) {
    const bool bad = b.name.empty() || b.presets.empty();
    if (bad) eng::Debug::LogWarning("[BoardList] A board without a name or presets is left out");
    return bad;
  });
  // the carousel takes coins only
  if (list.lastChancePrice.type != PriceType::Coins || list.lastChancePrice.value < 0) {
    eng::Debug::LogWarning("[BoardList] The last chance's price is not a coin price; it costs 100 coins");
    // A price of 0 coins is kept; a negative one or another currency is replaced.
    list.lastChancePrice = {PriceType::Coins, 100};
  }
  return list;
}

const BoardEntry* BoardList::Find(const std::string& name) const {
  for (const BoardEntry& b : boards)
    if (b.name == name) return &b;
  return nullptr;
}

const BoardEntry* BoardList::OfPreset(const std::string& presetId) const {
  // If two boards name the same preset, the earlier one in the list wins.
  for (const BoardEntry& b : boards)
    for (const std::string& p : b.presets)
      if (p == presetId) return &b;
  return nullptr;
}

GamePresetsList BoardList::Pages() const {
  std::vector<std::string> ids;
  for (const BoardEntry& b : boards) ids.push_back(b.presets.front());
  return GamePresetsList::FromIds(ids);
}

std::string BoardList::Chosen() const {
  const std::string saved = eng::PlayerPrefs::GetString(PrefKeys::kChosenBoard, "");
  if (saved.empty()) return kDefaultBoard;
  const BoardEntry* board = Find(saved);
  // Choose refuses such a board, but the saved name can outlive a change to the list.
  if (board && board->HasPlayTypes()) return saved;
  eng::Debug::LogWarning("[BoardList] The chosen board \"" + saved + "\" has no play types here; " + kDefaultBoard +
                         " is played");
  return kDefaultBoard;
}

bool BoardList::Choose(const std::string& name) const {
  const BoardEntry* board = Find(name);
  if (!board || !board->HasPlayTypes()) return false;
  eng::PlayerPrefs::SetString(PrefKeys::kChosenBoard, name);
  // Written out at once, so the choice does not wait for a later save.
  eng::PlayerPrefs::Save();
  return true;
}

GamePresetsList BoardList::PlayTypePresets() const {
  const BoardEntry* board = Find(Chosen());
  // Chosen returns the default name without looking it up, so the lookup can still fail, for
  // example with an empty list; the general preset list then stands in.
  if (!board || !board->HasPlayTypes()) return GamePresetsList::Load();
  return GamePresetsList::FromIds(board->presets);
}
