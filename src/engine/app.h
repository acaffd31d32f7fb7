#pragma once
// The executable's runner: options, the frame loop (windowed or headless fixed-step),
// scripted input, screenshots, preference import and the exit report.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/sprite.h"

namespace eng {

struct ScriptEvent {
  enum class Kind { Tap, Drag, Key, Click, Close } kind = Kind::Tap;
  double time = 0;
  float x = 0, y = 0, x2 = 0, y2 = 0;  // canvas pixels, top-left origin
  std::string text;                    // key name or object name/path
};

struct AppOptions {
  bool headless = false;
  std::string dataDir;
  std::optional<uint64_t> seed;
  std::optional<std::string> clock;  // local time "2026-03-16T10:00:00"
  std::optional<double> runFor;
  std::string inputFile;
  std::vector<std::pair<double, std::string>> screenshots;
  std::string prefsImport;
  std::string report;
  std::vector<std::pair<std::string, std::string>> sets;
  bool help = false;
};

// Parses argv; on a bad option returns false and a one-line message.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
// Parses a scripted input file's text; on a bad line returns false and a message naming the line.
bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error);
// "2026-03-16T10:00:00" -> local milliseconds since the Unix epoch.
bool ParseClockText(const std::string& text, int64_t& localMillis);

struct AppConfig {
  std::string firstScene;
  // Started instead of firstScene when the setting "app.demo" is true (the widget demo).
  std::string demoScene;
  std::string appDataName = "mergeboard";
  // The first screen's backdrop, shown the moment the window is mapped (see Display::SetLaunchImage).
  Bitmap launchImage;
  // Registers the game's scenes and prefabs once the engine exists.
  std::function<void()> registerScenes;
};

// Runs the program; returns the process exit code.
int RunApp(int argc, char** argv, const AppConfig& config);

// The report written at exit (and readable by tests): scene, game time and every preference.
std::string BuildReportJson();
// Imports {"prefs": {...}} into the preference store; false with a message on bad input.
bool ImportPrefsJson(const std::string& text, std::string& error);

}  // namespace eng
