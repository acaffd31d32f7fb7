// The compiled compose table libX11 may keep for the game: a player's own setting always wins,
// the folder exists once it is pointed at, and programs the game starts never inherit it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/launch_window.h"
#include "support/temp_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

std::optional<std::string> Env() {
  const char* v = std::getenv("XCOMPOSECACHE");
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void SetEnv(const std::optional<std::string>& v) {
  if (v)
    setenv("XCOMPOSECACHE", v->c_str(), 1);
  else
    unsetenv("XCOMPOSECACHE");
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
    ForgetComposeCache();
    // What the game set is gone for its children; the player's own value stays.
    EXPECT_EQ(Env(), c.set ? std::nullopt : c.own);
  }
  SetEnv(saved);
}

}  // namespace
