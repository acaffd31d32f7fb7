#pragma once
// Designer data loaded by path from the data folder ("Themes/ThemesCollection",
// "Levels/Level_12"). Paths are checked to stay inside the folder: no absolute paths, no "..",
// no backslashes, no symlink that leads out.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_record.h"

namespace eng {

class Resources {
 public:
  // An empty path goes back to the default: env MB_DATA_ROOT, else the source tree's data/
  // (MB_SOURCE_DATA_DIR), else <exe dir>/../share/mergeboard/data.
  static void SetRoot(const std::filesystem::path& path);
  static std::filesystem::path Root();

  // The file for relPath with the first extension that exists, as a canonical path inside the
  // root. Refused names are logged ("[Resources] ..."); a name that is simply absent is not.
  static std::optional<std::filesystem::path> Resolve(std::string_view relPath,
                                                      std::initializer_list<std::string_view> exts = {".json"});
  static std::optional<std::string> LoadText(std::string_view relPath, std::string_view ext = ".json");
  static bool Exists(std::string_view relPath, std::string_view ext = ".json");
  // File names in a folder of the data ("" for the root) without extension, sorted, no duplicates.
  static std::vector<std::string> List(std::string_view folder);

  // A record from "<relPath>.json". A missing file is logged and leaves `out` as it was;
  // malformed text resets it (see Json::FromString).
  template <class T>
  static bool LoadRecord(std::string_view relPath, T& out) {
    std::optional<std::string> text = LoadText(relPath, ".json");
    if (!text) return false;
    if (Json::FromString(*text, out)) return true;
    LogBadRecord(relPath);
    return false;
  }

 private:
  static void LogBadRecord(std::string_view relPath);
};

}  // namespace eng
