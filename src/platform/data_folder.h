#pragma once
// The stand-ins keep their records as small files in the player's data folder
// (eng::Paths::DataDir()). A name is a plain file name; anything with a path in it is refused.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DataFolder {
 public:
  // Full path of a record file, or empty when the name is not a plain file name.
  static std::filesystem::path PathOf(const std::string& fileName);
  // Appends one line (a newline is added). False, with a log line, when it cannot be written.
  static bool AppendLine(const std::string& fileName, const std::string& line);
  // Replaces the whole file through a temporary file and a rename, so a crash leaves
  // either the old or the new record, never half of one.
  static bool WriteAtomic(const std::string& fileName, const std::string& text);
  // Nothing when the file does not exist or cannot be read.
  static std::optional<std::string> Read(const std::string& fileName);
  static std::vector<std::string> ReadLines(const std::string& fileName);
  // Moves an unreadable record aside (name + ".corrupt") so a fresh one can start.
  static void MoveAside(const std::string& fileName);
  static bool Remove(const std::string& fileName);
};

}  // namespace platform
