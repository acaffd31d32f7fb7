/*
 * Turns relative names into canonical file paths under one root folder, and loads, tests or lists
 * what is there. A name passes a purely textual check before the disk is touched; then the root is
 * made canonical, the name is joined to it, and the result is resolved through symlinks and
 * compared with the root. Both checks are needed: the text check sees bad names, the comparison
 * sees links. The root is worked out afresh on each lookup, so a change by SetRoot counts from the
 * next call on.
 */
#include "engine/resources.h"


#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Guards g_root. Root() hands out a copy, so the lock is not held during file access.
std::mutex g_mu;
fs::path g_root;  // empty: default

// Uses the Linux /proc link. When it can't be read the result is empty, and DefaultRoot's last
// choice becomes relative to the working directory.
fs::path ExeDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

// A variable that is set but empty counts as unset. A set one wins even if its folder is missing;
// CanonicalRoot reports that later.
fs::path DefaultRoot() {
  if (const char* env = std::getenv("MB_DATA_ROOT"); env && *env) return fs::path(env);
#ifdef MB_SOURCE_DATA_DIR
  {
    std::error_code ec;
    if (fs::is_directory(MB_SOURCE_DATA_DIR, ec)) return fs::path(MB_SOURCE_DATA_DIR);
  }
#endif
  return ExeDir() / ".." / "share" / "mergeboard" / "data";
}

// Writes a NUL as the two characters \0, so that it stays visible in the log line.
std::string Quoted(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\0')
      out += "\\0";
    else
      out += c;
  }
  return out + "'";
}

// Why a relative name is refused, or empty when it is fine.
std::string Refusal(std::string_view rel, bool allowEmpty) {
  if (rel.empty()) return allowEmpty ? "" : "empty name";
  if (rel.find('\0') != std::string_view::npos) return "NUL in the name";
  if (rel.find('\\') != std::string_view::npos) return "backslash in the name";
  if (rel.front() == '/') return "absolute path";
  size_t start = 0;
  while (true) {
    const size_t slash = rel.find('/', start);
    // "Levels/Level_12" gives "Levels", then "Level_12". "a//b" and "a/" both give an empty part
    // and are refused.
    const std::string_view part = rel.substr(start, slash == std::string_view::npos ? rel.size() - start : slash - start);
    if (part.empty()) return "empty name in the path";
    if (part == "..") return "'..' in the path";
    if (part == ".") return "'.' in the path";
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return "";
}

// Compares whole path components, so /x/data2 is not inside /x/data, as a string prefix test would
// claim. Both paths must be canonical already; the root itself counts as inside.
bool Inside(const fs::path& root, const fs::path& p) {
  auto r = root.begin(), q = p.begin();
  for (; r != root.end(); ++r, ++q) {
    if (q == p.end() || *r != *q) return false;
  }
  return true;
}

// Symlinks in the root are resolved too, since otherwise Inside would compare a resolved file with
// an unresolved root and refuse it.
std::optional<fs::path> CanonicalRoot() {
  const fs::path root = Resources::Root();
  std::error_code ec;
  fs::path canon = fs::canonical(root, ec);
  if (ec || !fs::is_directory(canon, ec)) {
    Debug::LogError("[Resources] Data folder '" + root.string() + "' not found");
    return std::nullopt;
  }
  return canon;
}

}  // namespace

void Resources::SetRoot(const fs::path& path) {
  std::lock_guard lock(g_mu);
  // Made absolute now, so a later change of working directory does not move the root.
  g_root = path.empty() ? fs::path() : fs::absolute(path);
}

fs::path Resources::Root() {
  {
    std::lock_guard lock(g_mu);
    if (!g_root.empty()) return g_root;
  }
  return DefaultRoot();
}

std::optional<fs::path> Resources::Resolve(std::string_view relPath, std::initializer_list<std::string_view> exts) {
  if (std::string why = Refusal(relPath, false); !why.empty()) {
    Debug::LogWarning("[Resources] Refused " + Quoted(relPath) + ": " + why);
    return std::nullopt;
  }
  for (std::string_view ext : exts) {
    // The length 3 is given because the literal holds a NUL, where a plain conversion would stop.
    // Extensions are appended after the name check, so a separator here could add path parts that
    // Refusal did not see.
    if (ext.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
      Debug::LogWarning("[Resources] Refused extension " + Quoted(ext) + " for " + Quoted(relPath));
      return std::nullopt;
    }
  }
  const std::optional<fs::path> root = CanonicalRoot();
  if (!root) return std::nullopt;
  for (std::string_view ext : exts) {
    const fs::path candidate = *root / (std::string(relPath) + std::string(ext));
    std::error_code ec;
    if (!fs::exists(candidate, ec)) continue;
    const fs::path canon = fs::canonical(candidate, ec);
    if (ec) continue;
    // Ends the search instead of trying the next extension: a link that leads out is refused, not
    // treated as absent.
    if (!Inside(*root, canon)) {
      Debug::LogWarning("[Resources] Refused " + Quoted(relPath) + ": it leads outside the data folder");
      return std::nullopt;
    }
    // A folder that happens to have the full name is passed over and the next extension gets its
    // turn.
    if (fs::is_regular_file(canon, ec)) return canon;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view relPath, std::string_view ext) {
  const std::optional<fs::path> file = Resolve(relPath, {ext});
  if (!file) {
    // Resolve has already logged a refused name, so only a well-formed one gets this message.
    if (Refusal(relPath, false).empty())
      Debug::LogWarning("[Resources] " + Quoted(std::string(relPath) + std::string(ext)) + " not found in the data folder");
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream ss;
  // An empty file sets the fail bit on ss, not on in, so it yields an empty string and not an
  // error.
  ss << in.rdbuf();
  if (!in.good() && !in.eof()) {
    Debug::LogError("[Resources] Could not read '" + file->string() + "'");
    return std::nullopt;
  }
  return ss.str();
}

bool Resources::Exists(std::string_view relPath, std::string_view ext) { return Resolve(relPath, {ext}).has_value(); }

std::vector<std::string> Resources::List(std::string_view folder) {
  std::vector<std::string> names;
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  // Trailing slashes are gone by now: "Levels/" is checked as "Levels", and "/" alone means the
  // root.
  if (std::string why = Refusal(folder, true); !why.empty()) {
    Debug::LogWarning("[Resources] Refused folder " + Quoted(folder) + ": " + why);
    return names;
  }
  const std::optional<fs::path> root = CanonicalRoot();
  if (!root) return names;
  std::error_code ec;
  const fs::path dir = fs::canonical(folder.empty() ? *root : *root / std::string(folder), ec);
  if (ec || !fs::is_directory(dir, ec)) return names;
  if (!Inside(*root, dir)) {
    Debug::LogWarning("[Resources] Refused folder " + Quoted(folder) + ": it leads outside the data folder");
    return names;
  }
  // The error-code forms don't throw; a failure ends the loop and keeps the names found so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // A separate code, because the loop condition tests ec and one broken link would otherwise end
    // the listing.
    std::error_code e2;
    const fs::path canon = fs::canonical(it->path(), e2);
    if (e2 || !Inside(*root, canon) || !fs::is_regular_file(canon, e2)) continue;
    // The name comes from the entry, not from a link's target. "a.json" and "a.png" both give "a",
    // hence the removal of duplicates below.
    names.push_back(it->path().stem().string());
  }
  std::sort(names.begin(), names.end());
  // unique drops only neighbouring duplicates, so the sort must come first.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void Resources::LogBadRecord(std::string_view relPath) {
  Debug::LogWarning("[Resources] " + Quoted(relPath) + " is not a valid record; defaults used");
}

}  // namespace eng
