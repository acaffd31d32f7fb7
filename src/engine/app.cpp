/*
 * Runs the program from command line to exit code. RunApp parses the options, checks the files and
 * folders they name, opens the window and then the preference store, and drives an Engine frame by
 * frame, queueing script events before each step and taking screenshots after it. Windowed runs
 * step by measured time, headless ones by a fixed 1/60 s. A preference import is one batch, rolled
 * back at the first bad entry. The exit report is built while the engine is still alive, and the
 * engine is gone before the store is saved and closed.
 */
#include "engine/app.h"

#include <algorithm>

#include <chrono>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "engine/time.h"

namespace eng {
namespace {

// Exit code for a bad option or an unusable file, folder or preference store. Failures to open the
// window, load the first scene or write the report exit with 1 instead.
constexpr int kExitBadUsage = 2;
constexpr float kMaxWindowedStep = 1.f;

// Reads a whole option file of at most maxBytes; false with a one-line reason otherwise.
bool ReadFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  // A status call that fails for another reason, such as a folder that may not be searched, also
  // lands here, because exists() is false for an unknown status.
  if (!std::filesystem::exists(st)) {
    why = "does not exist";
    return false;
  }
  // Folders, pipes and devices stop here; reading a pipe could block for good.
  if (!std::filesystem::is_regular_file(st)) {
    why = "is not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be read";
    return false;
  }
  out.clear();
  char buf[65536];
  // The last chunk is usually short, which makes read() fail although it delivered bytes, so
  // gcount() decides whether they are kept. A file of 70000 bytes gives 65536, then 4464 with the
  // stream already failed, then 0, which ends the loop.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    out.append(buf, static_cast<size_t>(in.gcount()));
    // Checked per chunk, so an oversized file is dropped after at most one buffer beyond the
    // limit. A file of exactly maxBytes passes.
    if (out.size() > maxBytes) {
      why = "is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
      return false;
    }
  }
  // Reaching the end sets only the eof and fail bits; bad() singles out a real read error, which
  // would otherwise pass as a shorter file.
  if (in.bad()) {
    why = "cannot be read";
    return false;
  }
  return true;
}

// The temporary file never stays behind, whether the write or the move fails.
bool WriteFileAtomic(const std::string& path, const std::string& text) {
  const std::string tmp = path + ".tmp";
  std::error_code ec;
  bool ok = false;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    // The flush brings out write errors such as a full disk before the rename; the end of this
    // block closes the stream first.
    ok = static_cast<bool>(out.flush());
  }
  if (ok) {
    std::filesystem::rename(tmp, path, ec);
    ok = !ec;
  }
  if (!ok) std::filesystem::remove(tmp, ec);
  return ok;
}

// Both limits are whole MiB because ReadFile prints them divided by 1024 * 1024: 4u << 20 reads as
// "4 MiB".
constexpr size_t kMaxInputBytes = 4u << 20;
constexpr size_t kMaxImportBytes = 16u << 20;

// Kept in step by hand with the options ParseAppOptions accepts.
void PrintUsage() {
  std::puts(
      "usage: mergeboard [--headless] [--data-dir DIR] [--seed N] [--clock YYYY-MM-DDTHH:MM:SS]\n"
      "                  [--run-for SECONDS] [--input FILE] [--screenshot SECONDS:FILE.png]...\n"
      "                  [--prefs-import FILE.json] [--report FILE.json] [--set NAME=VALUE]...");
}

}  // namespace

// The ordered JSON type keeps insertion order, so scene, time and prefs come out in that order.
// Without an engine the time is 0.
std::string BuildReportJson() {
  nlohmann::ordered_json j;
  j["scene"] = SceneManager::GetActiveSceneName();
  j["time"] = Engine::Instance() ? Engine::Instance()->time : 0.0;
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  for (const PrefEntry& e : PlayerPrefs::All()) {
    switch (e.type) {
      case PrefEntry::Type::Int: prefs[e.key] = e.i; break;
      case PrefEntry::Type::Float: prefs[e.key] = e.f; break;
      case PrefEntry::Type::String: prefs[e.key] = e.s; break;
    }
  }
  j["prefs"] = prefs;
  // Stored texts come from anywhere (an import, an older build): bytes that are not UTF-8 are
  // shown as U+FFFD rather than ending the report.
  return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// All or nothing: each entry goes into one open batch, and every failure inside the loop rolls it
// back before returning. Whole numbers and booleans are stored as ints, fractions as floats,
// strings as they are; null, arrays and objects are refused.
bool ImportPrefsJson(const std::string& text, std::string& error) {
  // With exceptions off, a syntax error comes back as a discarded value, which the next test
  // catches.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "prefs import is not a JSON object";
    return false;
  }
  auto it = j.find("prefs");
  if (it == j.end() || !it->is_object()) {
    error = "prefs import has no \"prefs\" object";
    return false;
  }
  PlayerPrefs::BeginBatch();
  for (auto& [key, v] : it->items()) {
    bool ok = true;
    if (v.is_number_integer() || v.is_number_unsigned()) {
      // Large unsigned values must be caught before the signed conversion: 18446744073709551615
      // would turn into -1 and pass the range test below. Negative values skip this test and are
      // checked through n, so -3000000000 fails against INT32_MIN.
      const bool tooBig = v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX);
      const long long n = tooBig ? 0 : v.get<long long>();
      if (tooBig || n < INT32_MIN || n > INT32_MAX) {
        error = "prefs import: \"" + key + "\" does not fit a 32-bit integer";
        PlayerPrefs::RollbackBatch();
        return false;
      }
      ok = PlayerPrefs::SetInt(key, static_cast<int>(n));
    } else if (v.is_number_float()) {
      const double d = v.get<double>();
      // Tested after narrowing: 1e39 is finite as a double but infinite as a float.
      if (!std::isfinite(static_cast<float>(d))) {
        error = "prefs import: \"" + key + "\" does not fit a float";
        PlayerPrefs::RollbackBatch();
        return false;
      }
      ok = PlayerPrefs::SetFloat(key, static_cast<float>(d));
    } else if (v.is_string()) {
      ok = PlayerPrefs::SetString(key, v.get<std::string>());
    } else if (v.is_boolean()) {
      ok = PlayerPrefs::SetInt(key, v.get<bool>() ? 1 : 0);
    } else {
      error = "prefs import: \"" + key + "\" must be a number or a string";
      PlayerPrefs::RollbackBatch();
      return false;
    }
    if (!ok) {
      error = "prefs import: could not store \"" + key + "\"";
      PlayerPrefs::RollbackBatch();
      return false;
    }
  }
  if (!PlayerPrefs::CommitBatch()) {
    error = "prefs import: the preference store refused the write";
    return false;
  }
  return true;
}

namespace {

// Matches without regard to case and leaves key unset when it returns false, so callers must test
// the result first.
bool KeyFromName(std::string name, KeyCode& key) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which plain
  // char can give for non-ASCII bytes.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  static const std::pair<const char*, KeyCode> kKeys[] = {
      {"escape", KeyCode::Escape}, {"back", KeyCode::Escape},     {"return", KeyCode::Return},
      {"enter", KeyCode::Return},  {"space", KeyCode::Space},     {"backspace", KeyCode::Backspace},
      {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},
      {"down", KeyCode::DownArrow}, {"tab", KeyCode::Tab},
  };
  for (auto& [n, k] : kKeys)
    if (name == n) {
      key = k;
      return true;
    }
  return false;
}

// Plays one script line through the input queue.
void PlayScriptEvent(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Kind::Tap: Input::QueueTap({e.x, e.y}); break;
    case ScriptEvent::Kind::Drag: Input::QueueDrag({e.x, e.y}, {e.x2, e.y2}, 0.3f); break;
    case ScriptEvent::Kind::Key: {
      KeyCode k;
      if (KeyFromName(e.text, k))
        Input::QueueKey(k);
      else
        Debug::LogWarning("[App] Unknown key '" + e.text + "' in the input script");
      break;
    }
    case ScriptEvent::Kind::Close:
      // as the window's close button does
      if (Engine* engine = Engine::Instance()) engine->Quit();
      break;
    // The name is looked up when the event plays, not when the script is parsed, so the object has
    // to exist by then. A miss logs a warning and the run goes on.
    case ScriptEvent::Kind::Click: {
      GameObject* go = GameObject::Find(e.text);
      RectTransform* rt = go ? go->rectTransform() : nullptr;
      if (!rt) {
        Debug::LogWarning("[App] No active object '" + e.text + "' to click");
        break;
      }
      Vector2 c[4];
      rt->GetWorldCorners(c);
      // The midpoint of two opposite corners is the centre even when the rectangle is rotated.
      Vector2 centre = (c[0] + c[2]) * 0.5f;
      Vector2 screen = RectTransformUtility::WorldToScreenPoint(nullptr, {centre.x, centre.y, 0});
      // QueueTap takes canvas pixels, the same units as a scripted tap, hence the conversion from
      // screen space.
      Input::QueueTap(Input::ScreenToCanvas(screen));
      break;
    }
  }
}

}  // namespace

// Checks come in order of cost: options, files and folders before the window, then the store. Once
// Display::Init has succeeded, an early return must also close the store and shut the display
// down.
int RunApp(int argc, char** argv, const AppConfig& config) {
#if defined(__GLIBC__)
  // Art, frames and text rasters are large and short-lived: give each its own mapping, returned
  // when it is freed, instead of letting the heap keep the high-water mark of every screen.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  AppOptions opt;
  std::string err;
  if (!ParseAppOptions(args, opt, err)) {
    std::fprintf(stderr, "mergeboard: %s\n", err.c_str());
    return kExitBadUsage;
  }
  // Looked at only after all options parsed, so --help next to an unknown option still ends in the
  // error.
  if (opt.help) {
    PrintUsage();
    return 0;
  }

  // Everything a run needs is checked before the first frame: a bad file is one line and exit 2.
  std::vector<ScriptEvent> script;
  if (!opt.inputFile.empty()) {
    std::string text, why;
    if (!ReadFile(opt.inputFile, kMaxInputBytes, text, why)) {
      std::fprintf(stderr, "mergeboard: input file '%s' %s\n", opt.inputFile.c_str(), why.c_str());
      return kExitBadUsage;
    }
    if (!ParseInputScript(text, script, err)) {
      std::fprintf(stderr, "mergeboard: %s: %s\n", opt.inputFile.c_str(), err.c_str());
      return kExitBadUsage;
    }
  }
  std::string importText;
  if (!opt.prefsImport.empty()) {
    std::string why;
    if (!ReadFile(opt.prefsImport, kMaxImportBytes, importText, why)) {
      std::fprintf(stderr, "mergeboard: prefs import '%s' %s\n", opt.prefsImport.c_str(), why.c_str());
      return kExitBadUsage;
    }
    // Refusing blank text here lets an empty importText mean "no import asked for" further down.
    if (importText.find_first_not_of(" \t\r\n") == std::string::npos) {
      std::fprintf(stderr, "mergeboard: prefs import '%s' is empty\n", opt.prefsImport.c_str());
      return kExitBadUsage;
    }
  }
  if (!opt.report.empty()) {
    // Found out now, not after the whole run.
    std::error_code ec;
    const std::filesystem::path report(opt.report);
    // A bare file name has no parent path, so the current folder is checked for it.
    const std::filesystem::path parent = report.has_parent_path() ? report.parent_path() : std::filesystem::path(".");
    if (std::filesystem::is_directory(report, ec) || !std::filesystem::is_directory(parent, ec)) {
      std::fprintf(stderr, "mergeboard: report '%s' cannot be written there\n", opt.report.c_str());
      return kExitBadUsage;
    }
  }
  // The data folder has to be settled before DataDir() is used for the default preference path
  // below.
  if (!opt.dataDir.empty()) {
    if (!Paths::SetDataDir(opt.dataDir)) {
      std::fprintf(stderr, "mergeboard: data folder '%s' is not writable\n", opt.dataDir.c_str());
      return kExitBadUsage;
    }
  } else if (!Paths::EnsureWritable()) {
    std::fprintf(stderr, "mergeboard: data folder '%s' is not writable\n", Paths::DataDir().string().c_str());
    return kExitBadUsage;
  }
  std::error_code dirErr;
  if (!std::filesystem::is_directory(Resources::Root(), dirErr)) {
    std::fprintf(stderr, "mergeboard: game data not found under '%s'\n", Resources::Root().string().c_str());
    return kExitBadUsage;
  }

  Settings::Load();
  // Applied after Load, in command-line order.
  for (auto& [name, value] : opt.sets) Settings::Override(name, value);
  if (opt.seed) Random::Seed(*opt.seed);

  // A non-empty MB_PREFS_FILE replaces the path in the data folder; an empty one counts as unset.
  const char* prefsEnv = std::getenv("MB_PREFS_FILE");
  std::string prefsFile = prefsEnv && *prefsEnv ? prefsEnv : (Paths::DataDir() / "prefs.db").string();
  if (const std::string refused = PlayerPrefs::RefusalFor(prefsFile); !refused.empty()) {
    std::fprintf(stderr, "mergeboard: preference store %s\n", refused.c_str());
    return kExitBadUsage;
  }
  // The window first: opening and checking the store takes longer than mapping it, and the
  // player sees a window the moment it exists.
  if (opt.headless) {
    // The final 0 keeps a driver already set in the environment. SDL reads these when it starts,
    // so they must be set before Display::Init.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  if (!opt.headless) Display::SetLaunchImage(config.launchImage);
  if (!Display::Init(opt.headless)) {
    std::fprintf(stderr, "mergeboard: cannot open a window (try --headless)\n");
    return 1;
  }
  // A failed open ends the run only when the store gives a refusal text; otherwise the run
  // continues.
  if (!PlayerPrefs::Open(prefsFile) && !PlayerPrefs::Refusal().empty()) {
    std::fprintf(stderr, "mergeboard: preference store %s\n", PlayerPrefs::Refusal().c_str());
    PlayerPrefs::Close();
    Display::Shutdown();
    return kExitBadUsage;
  }
  if (!importText.empty() && !ImportPrefsJson(importText, err)) {
    std::fprintf(stderr, "mergeboard: %s\n", err.c_str());
    PlayerPrefs::Close();
    Display::Shutdown();
    return kExitBadUsage;
  }

  int code = 0;
  {
    Engine engine;
    if (opt.clock) {
      int64_t ms = 0;
      // The result can be ignored because ParseAppOptions already accepted this same text.
      ParseClockText(*opt.clock, ms);
      Clock::SetFake(ms, 0);
    }
    // The sound device opens after the first frame (it is nothing the first frame shows); a
    // sound wanted before then opens it at once.
    const bool silent = opt.headless || Settings::GetBool("audio.silent", false);
    Audio::ChooseBackEnd(silent);
    if (config.registerScenes) config.registerScenes();
    std::string first = config.firstScene;
    if (!config.demoScene.empty() && Settings::GetBool("app.demo", false)) first = config.demoScene;
    if (!SceneManager::LoadScene(first)) {
      std::fprintf(stderr, "mergeboard: first scene '%s' is not registered\n", first.c_str());
      code = 1;
    }

    size_t nextEvent = 0;
    std::vector<bool> shotDone(opt.screenshots.size(), false);
    const float fixedDt = 1.f / 60.f;
    // Taken after the scene load, so loading time does not count towards the first windowed step.
    auto last = std::chrono::steady_clock::now();
    while (code == 0 && !engine.QuitRequested()) {
      double now = engine.unscaledTime;
      // Events play in file order: one with an earlier time than the line above it waits for that
      // line. The 1e-9 absorbs rounding in the summed time.
      while (nextEvent < script.size() && script[nextEvent].time <= now + 1e-9) {
        PlayScriptEvent(script[nextEvent]);
        ++nextEvent;
      }
      float dt = fixedDt;
      if (!opt.headless) {
        // Game time follows the wall clock however slow the frames, so a 5 s countdown takes
        // 5 s; only a stall beyond a second (a debugger, a suspended machine) is not made up.
        auto t = std::chrono::steady_clock::now();
        // A 30 s stall advances the game by 1 s; a 0.2 s frame counts in full.
        dt = std::min(kMaxWindowedStep, std::chrono::duration<float>(t - last).count());
        last = t;
      }
      engine.Step(dt);
      // A sound played during the step may have opened the device already, hence the test.
      if (!Audio::IsInitialized()) Audio::Init(silent);
      for (size_t i = 0; i < opt.screenshots.size(); ++i) {
        if (shotDone[i] || engine.unscaledTime + 1e-9 < opt.screenshots[i].first) continue;
        shotDone[i] = true;
        if (!Display::SavePng(opt.screenshots[i].second))
          Debug::LogError("[App] Could not write screenshot '" + opt.screenshots[i].second + "'");
      }
      // Tested after the screenshots, so one due at the very second the run ends is still taken.
      if (opt.runFor && engine.unscaledTime + 1e-9 >= *opt.runFor) break;
    }
    // A run cut off by --run-for was not quit by the player.
    if (engine.QuitRequested()) engine.RunApplicationQuit();
    if (!opt.report.empty() && !WriteFileAtomic(opt.report, BuildReportJson())) {
      std::fprintf(stderr, "mergeboard: cannot write report '%s'\n", opt.report.c_str());
      code = code ? code : 1;
    }
    // Comes after the report, which reads the active scene and the engine's time.
    engine.Shutdown();
    Audio::Shutdown();
    Display::Shutdown();
  }
  // Outside the engine's scope, so preferences written while it shuts down are still saved.
  PlayerPrefs::Save();
  PlayerPrefs::Close();
  return code;
}

}  // namespace eng
