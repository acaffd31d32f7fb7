/*
 * Works out which folder the player's files go in, and tests a folder by writing a file there. A
 * folder accepted by SetDataDir is kept in g_dir under g_mu and wins; while g_dir is empty, each
 * DataDir call reads the environment afresh. SetDataDir and EnsureWritable share one probe, which
 * creates the folder if it is absent.
 */
#include "engine/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::mutex g_mu;
fs::path g_dir;  // empty: default

fs::path DefaultDir() {
  if (const char* env = std::getenv("MB_DATA_DIR"); env && *env) {
    std::error_code ec;
    // Made absolute so that a later change of working directory does not move the folder.
    fs::path p = fs::absolute(env, ec);
    return ec ? fs::path(env) : p;
  }
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory convention says.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "mergeboard";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // pw_dir points into storage that getpwuid reuses; the path built below copies it.
    if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
  if (!home || !*home) home = "/tmp";
  return fs::path(home) / ".local" / "share" / "mergeboard";
}

// Creates dir and writes and removes a probe file; the reason on failure.
std::string Unwritable(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return "cannot create it: " + ec.message();
  if (!fs::is_directory(dir, ec)) return "it is not a folder";
  // The process id keeps two running copies from probing with the same file.
  const fs::path probe = dir / (".write-test-" + std::to_string(getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  const bool wrote = ::write(fd, "x", 1) == 1;
  // Saved first, since close and unlink may overwrite errno.
  const int err = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  if (!wrote) return std::strerror(err);
  return "";
}

}  // namespace

fs::path Paths::DataDir() {
  {
    std::lock_guard lock(g_mu);
    if (!g_dir.empty()) return g_dir;
  }
  return DefaultDir();
}

bool Paths::SetDataDir(const fs::path& dir) {
  if (dir.empty()) {
    Debug::LogError("[Paths] Empty data folder");
    return false;
  }
  std::error_code ec;
  fs::path abs = fs::absolute(dir, ec);
  if (ec) abs = dir;
  if (std::string why = Unwritable(abs); !why.empty()) {
    Debug::LogError("[Paths] Data folder '" + abs.string() + "' is not writable (" + why + ")");
    return false;
  }
  // Locked only after the probe, so disk work never holds up DataDir, and a refused folder leaves
  // g_dir as it was.
  std::lock_guard lock(g_mu);
  g_dir = abs.lexically_normal();
  return true;
}

bool Paths::EnsureWritable() {
  const fs::path dir = DataDir();
  if (std::string why = Unwritable(dir); !why.empty()) {
    Debug::LogError("[Paths] Data folder '" + dir.string() + "' is not writable (" + why + ")");
    return false;
  }
  return true;
}

void Paths::Reset() {
  std::lock_guard lock(g_mu);
  g_dir.clear();
}

}  // namespace eng
