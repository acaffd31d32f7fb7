// What the game sets for SDL's video init only: the compiled compose table libX11 may keep, and
// no session bus where there is none to reach. A player's own setting always wins, and programs
// the game starts never inherit what the game set.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/launch_window.h"
#include "support/temp_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

std::optional<std::string> Env(const char* name = "XCOMPOSECACHE") {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void SetEnv(const std::optional<std::string>& v, const char* name = "XCOMPOSECACHE") {
  if (v)
    setenv(name, v->c_str(), 1);
  else
    unsetenv(name);
}

// A listening unix socket at `path`, as a desktop session's bus leaves one.
bool MakeSocket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  const bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (fd >= 0) close(fd);
  return ok;
}

TEST(ComposeCacheTest, PointsAtTheGamesFolderOnlyWhenThePlayerDidNotAndLibX11WouldUseIt) {
  const std::optional<std::string> saved = Env();
  struct Case {
    const char* name;
    std::optional<std::string> own;  // the player's value before the start
    bool cacheable;                  // an ordinary user, as libX11 requires
    bool blocked;                    // the folder cannot be made (a file in its way)
    bool set;
  };
  const Case cases[] = {
      {"unset, ordinary user", std::nullopt, true, false, true},
      {"empty, ordinary user", std::string(), true, false, true},
      {"unset, root", std::nullopt, false, false, false},
      {"the player's own", std::string("/somewhere/own"), true, false, false},
      {"folder cannot be made", std::nullopt, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    if (c.blocked) tmp.Write("data", "a file where the folder would go");
    const fs::path dir = tmp / "data" / "compose-cache";
    SetEnv(c.own);
    EXPECT_EQ(detail::PointComposeCacheFor(dir, c.cacheable), c.set);
    if (c.set) {
      EXPECT_EQ(Env(), dir.string());
      ASSERT_TRUE(fs::is_directory(dir));
      EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
    } else {
      EXPECT_EQ(Env(), c.own);
      EXPECT_FALSE(fs::exists(dir));
    }
    RestoreStartEnvironment();
    // What the game set is gone for its children; the player's own value stays.
    EXPECT_EQ(Env(), c.set ? std::nullopt : c.own);
  }
  SetEnv(saved);
}

TEST(SessionBusTest, NoBusIsStartedForTheInitWhereNoneExistsAndNoInputMethodNeedsOneOrTheRunIsHeadless) {
  const char* vars[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XMODIFIERS", "GTK_IM_MODULE", "QT_IM_MODULE",
                        "SDL_IM_MODULE"};
  std::optional<std::string> saved[std::size(vars)];
  for (size_t i = 0; i < std::size(vars); ++i) saved[i] = Env(vars[i]);
  TempDir desktop, bare;
  ASSERT_TRUE(MakeSocket(desktop / "bus"));
  bare.Write("bus", "a file, not a socket");
  struct Case {
    const char* name;
    std::optional<std::string> address;
    std::optional<std::string> runtime;
    const char* imVar;  // set to the input method below, or none
    const char* im;
    bool headless;
    bool skipped;
  };
  const Case cases[] = {
      {"nothing at all", std::nullopt, std::nullopt, nullptr, nullptr, false, true},
      {"an empty address", std::string(), std::nullopt, nullptr, nullptr, false, true},
      {"a runtime folder without a bus", std::nullopt, bare.Str(), nullptr, nullptr, false, true},
      {"the desktop's address", std::string("unix:path=/run/user/1000/bus"), std::nullopt, nullptr, nullptr, false, false},
      {"the desktop's socket", std::nullopt, desktop.Str(), nullptr, nullptr, false, false},
      {"ibus through XIM", std::nullopt, std::nullopt, "XMODIFIERS", "@im=ibus", false, false},
      {"fcitx for GTK", std::nullopt, std::nullopt, "GTK_IM_MODULE", "fcitx", false, false},
      {"ibus for SDL", std::nullopt, std::nullopt, "SDL_IM_MODULE", "ibus", false, false},
      {"an input method of another kind", std::nullopt, std::nullopt, "XMODIFIERS", "@im=none", false, true},
      {"headless, nothing at all", std::nullopt, std::nullopt, nullptr, nullptr, true, true},
      {"headless, the desktop's address", std::string("unix:path=/run/user/1000/bus"), std::nullopt, nullptr, nullptr, true,
       true},
      {"headless, ibus", std::nullopt, desktop.Str(), "XMODIFIERS", "@im=ibus", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* v : vars) unsetenv(v);
    SetEnv(c.address, "DBUS_SESSION_BUS_ADDRESS");
    SetEnv(c.runtime, "XDG_RUNTIME_DIR");
    if (c.imVar) setenv(c.imVar, c.im, 1);
    EXPECT_EQ(SkipSessionBusLaunch(c.headless), c.skipped);
    EXPECT_EQ(Env("DBUS_SESSION_BUS_ADDRESS"), c.skipped ? std::optional<std::string>("disabled:") : c.address);
    RestoreStartEnvironment();
    // Programs the game starts later see what the player had.
    EXPECT_EQ(Env("DBUS_SESSION_BUS_ADDRESS"), c.address);
  }
  for (size_t i = 0; i < std::size(vars); ++i) SetEnv(saved[i], vars[i]);
}

}  // namespace
