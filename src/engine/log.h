#pragma once
// The one log function. Lines keep the game's own form ("[Singleton] Instance '...").
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The text with every byte that does not begin a valid UTF-8 character replaced by U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view text);

enum class LogLevel { Info, Warning, Error };

class Debug {
 public:
  static void Log(std::string_view msg) { Write(LogLevel::Info, msg); }
  static void LogWarning(std::string_view msg) { Write(LogLevel::Warning, msg); }
  static void LogError(std::string_view msg) { Write(LogLevel::Error, msg); }
  static void Write(LogLevel level, std::string_view msg);

  // Lines below this level are not printed to stderr (they still reach a capture).
  static void SetMinLevel(LogLevel level);
  // Tests capture what was logged.
  static void BeginCapture();
  static std::vector<std::pair<LogLevel, std::string>> EndCapture();
  static const std::vector<std::pair<LogLevel, std::string>>& Captured();
  static bool CapturedContains(std::string_view needle);
};

}  // namespace eng
