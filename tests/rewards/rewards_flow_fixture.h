#pragma once
// The whole game headless on the home screen (the store tests' fixture), with helpers for the
// daily bonuses: their popups by id, the stored copy of the progress and kill snapshots of the
// store file taken while a claim runs.
#include <filesystem>
#include <vector>

#include "engine/prefs.h"
#include "platform/rating_prompt.h"
#include "store/store_fixture.h"

class RewardsFlow : public StoreFlow {
 protected:
  template <class T>
  static T* PopupById(const std::string& id) {
    Kvo::PopupManager* m = Kvo::PopupManager::Current();
    return m ? dynamic_cast<T*>(m->GetPopupById(id)) : nullptr;
  }
  static bool IsShown(const Kvo::Popup* p) { return p && p->state != Kvo::Popup::State::Hidden; }

  // What a kill right now would leave on disk.
  void Snapshot() {
    namespace fs = std::filesystem;
    const fs::path to = dir.Path() / ("kill_" + std::to_string(snapshots.size()));
    fs::create_directories(to);
    for (const char* suffix : {"", "-wal"}) {
      const fs::path from = StorePath() + suffix;
      if (fs::exists(from)) fs::copy_file(from, to / (std::string("prefs.db") + suffix), fs::copy_options::overwrite_existing);
    }
    snapshots.push_back(to / "prefs.db");
  }
  // Steps `seconds`, snapshotting after every third frame.
  void StepAndSnapshot(float seconds) {
    int frame = 0;
    for (float t = 0; t < seconds; t += kDt) {
      Frame();
      if (++frame % 3 == 0) Snapshot();
    }
  }
  // Opens each snapshot after the game is gone and hands it to `check`.
  template <class F>
  void ForEachSnapshot(F check) {
    Quit();
    eng::PlayerPrefs::Close();
    for (size_t i = 0; i < snapshots.size(); ++i) {
      ASSERT_TRUE(eng::PlayerPrefs::Open(snapshots[i].string())) << i;
      UserProgress::Record r;
      eng::Json::FromString(eng::PlayerPrefs::GetString(UserProgress::kKey, "{}"), r);
      check(i, r);
      eng::PlayerPrefs::Close();
    }
  }

  std::vector<std::filesystem::path> snapshots;
};
