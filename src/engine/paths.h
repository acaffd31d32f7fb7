#pragma once
// The player's data folder: preference store, analytics logs and the settings file live there.
#include <filesystem>

namespace eng {

class Paths {
 public:
  // SetDataDir's folder, else env MB_DATA_DIR, else $XDG_DATA_HOME/mergeboard, else
  // ~/.local/share/mergeboard.
  static std::filesystem::path DataDir();
  // Creates the folder and checks that it takes files; false with a log line (and the data
  // folder unchanged) when it does not.
  static bool SetDataDir(const std::filesystem::path& dir);
  // Creates the current data folder and checks that a file can be written there.
  static bool EnsureWritable();
  // Back to the default folder (tests).
  static void Reset();
};

}  // namespace eng
