// Option and script parsing of the runner (pure, no engine state).
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <sstream>

#include "engine/app.h"

namespace eng {
namespace {

// Accepts s only if strtod uses it up: "5s" stops at the s and fails. The finite test refuses
// "inf", "nan" and overflows such as "1e999". v may be overwritten even when the result is false.
bool ToDouble(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v);
}

// from_chars takes no sign or leading space, so "-1" and "+5" fail rather than wrap. The end
// pointer test refuses "12x", and 18446744073709551616 is reported as out of range.
bool ToU64(const std::string& s, uint64_t& v) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// Takes a full date and time, or a date alone, which means midnight. localMillis is written only
// on success.
bool ParseClockText(const std::string& text, int64_t& localMillis) {
  int y, mo, d, h = 0, mi = 0, s = 0;
  char tail = 0;
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
  // The count tells the forms apart: 6 is complete, 3 is a date, 5 is a time without seconds such
  // as "2026-03-16T10:00", and 7 means tail caught a character after the seconds.
  if (n != 6 && n != 3) return false;
  // "2026-03-16T" also scans as 3 fields; its length of 11 gives it away.
  if (n == 3 && text.size() != 10) return false;
  // Must come before the table lookup, which uses mo - 1 as its index.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // February gets 29 days in 2024 and 2000 but 28 in 2100.
  int dim = kDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
  if (d > dim || y < 1970 || y > 9999) return false;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // timegm applies no time zone or daylight shift, so the result counts local wall-clock time:
  // 1970-01-02T00:00:00 gives 86400000.
  localMillis = static_cast<int64_t>(timegm(&tm)) * 1000;
  return true;
}

// Stops at the first bad option, leaving o partly filled. A repeated option overwrites its earlier
// value, while --screenshot and --set add up.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& o, std::string& err) {
  auto need = [&](size_t& i, const std::string& opt, std::string& val) {
    if (i + 1 >= args.size()) {
      err = "option " + opt + " needs a value";
      return false;
    }
    // Advances the caller's index, so the loop does not read the value as an option of its own.
    val = args[++i];
    if (val.empty()) {
      err = "option " + opt + " needs a value, got an empty one";
      return false;
    }
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      if (!need(i, a, v)) return false;
      o.dataDir = v;
    } else if (a == "--seed") {
      if (!need(i, a, v)) return false;
      uint64_t s;
      if (!ToU64(v, s)) {
        err = "--seed needs a whole number, got '" + v + "'";
        return false;
      }
      o.seed = s;
    } else if (a == "--clock") {
      if (!need(i, a, v)) return false;
      int64_t ms;
      if (!ParseClockText(v, ms)) {
        err = "--clock needs a local time like 2026-03-16T10:00:00, got '" + v + "'";
        return false;
      }
      o.clock = v;
    } else if (a == "--run-for") {
      if (!need(i, a, v)) return false;
      double s;
      if (!ToDouble(v, s) || s < 0) {
        err = "--run-for needs seconds >= 0, got '" + v + "'";
        return false;
      }
      o.runFor = s;
    } else if (a == "--input") {
      if (!need(i, a, v)) return false;
      o.inputFile = v;
    } else if (a == "--screenshot") {
      if (!need(i, a, v)) return false;
      auto colon = v.find(':');
      double t;
      // Splits at the first colon, so "2.5:a:b.png" means 2.5 s and file "a:b.png"; "3:" has no
      // file name and is refused.
      if (colon == std::string::npos || !ToDouble(v.substr(0, colon), t) || t < 0 || colon + 1 >= v.size()) {
        err = "--screenshot needs SECONDS:FILE.png, got '" + v + "'";
        return false;
      }
      o.screenshots.emplace_back(t, v.substr(colon + 1));
    } else if (a == "--prefs-import") {
      if (!need(i, a, v)) return false;
      o.prefsImport = v;
    } else if (a == "--report") {
      if (!need(i, a, v)) return false;
      o.report = v;
    } else if (a == "--set") {
      if (!need(i, a, v)) return false;
      auto eq = v.find('=');
      // Also splits at the first sign: "a=b=c" sets a to "b=c". "a=" is allowed and gives an empty
      // value; "=x" is not.
      if (eq == std::string::npos || eq == 0) {
        err = "--set needs NAME=VALUE, got '" + v + "'";
        return false;
      }
      o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else {
      err = "unknown option '" + a + "' (try --help)";
      return false;
    }
  }
  if (o.runFor && !o.headless) {
    // A windowed run may also stop by itself; allowed.
  }
  return true;
}

// Events keep the order of the file and are not sorted by time. On a bad line, out still holds the
// events before it.
bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& err) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    auto hash = line.find('#');
    // A # starts a comment anywhere in the line, so an object name for click cannot contain one.
    if (hash != std::string::npos) line = line.substr(0, hash);
    std::istringstream ls(line);
    std::string timeText, verb;
    if (!(ls >> timeText)) continue;  // blank
    ScriptEvent e;
    double t;
    auto bad = [&](const std::string& why) {
      err = "input line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (!ToDouble(timeText, t) || t < 0) return bad("time must be seconds >= 0");
    e.time = t;
    if (!(ls >> verb)) return bad("missing action");
    if (verb == "tap") {
      e.kind = ScriptEvent::Kind::Tap;
      if (!(ls >> e.x >> e.y)) return bad("tap needs X Y");
    } else if (verb == "drag") {
      e.kind = ScriptEvent::Kind::Drag;
      if (!(ls >> e.x >> e.y >> e.x2 >> e.y2)) return bad("drag needs X1 Y1 X2 Y2");
    } else if (verb == "key") {
      e.kind = ScriptEvent::Kind::Key;
      // The name itself is not checked here; an unknown key gives a warning when the event plays.
      if (!(ls >> e.text)) return bad("key needs a key name");
    } else if (verb == "click") {
      e.kind = ScriptEvent::Kind::Click;
      // Takes the rest of the line so names may hold spaces, as in "1.5 click Play Button". The
      // loop below trims the end, including the carriage return of a CRLF file.
      std::getline(ls >> std::ws, e.text);
      while (!e.text.empty() && std::isspace(static_cast<unsigned char>(e.text.back()))) e.text.pop_back();
      if (e.text.empty()) return bad("click needs an object name");
    } else if (verb == "close") {
      e.kind = ScriptEvent::Kind::Close;  // the window's close button
    } else {
      return bad("unknown action '" + verb + "'");
    }
    std::string extra;
    // Click has already used up its line. For the others a leftover word is an error: "2 tap 10 20
    // 30" fails on '30'.
    if (e.kind != ScriptEvent::Kind::Click && (ls >> extra)) return bad("unexpected '" + extra + "'");
    out.push_back(e);
  }
  return true;
}

}  // namespace eng
