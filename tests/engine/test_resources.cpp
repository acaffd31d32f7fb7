/*
 * Checks how Resources turns a relative name into a file under its data root, and when it refuses
 * or logs. The fixture writes a small tree into a temporary folder, makes its data subfolder the
 * root and starts a log capture; the tests compare results and captured lines. Root and capture
 * are shared by the whole process, so teardown resets both. The last test skips the fixture
 * because it starts with no explicit root.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "support/temp_dir.h"

using eng::Debug;
using eng::Resources;
namespace fs = std::filesystem;

namespace {

// LoadRecord fills this through Visit, which ties each JSON key to a field. The initial values
// matter, as a malformed file brings them back.
struct Level {
  int level = 0;
  std::vector<int> bricks;
  template <class V>
  void Visit(V& v) {
    v("level", level);
    v("bricks", bricks);
  }
};

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sits beside data, not in it, as the target that no lookup may reach.
    dir_.Write("secret.json", R"({"level":666})");
    dir_.Write("data/Levels/Level_12.json", R"({"level":12,"bricks":[1,2,3]})");
    dir_.Write("data/Levels/Level_2.json", R"({"level":2})");
    dir_.Write("data/Levels/Bad.json", R"({"level":)");
    dir_.Write("data/Levels/.hidden.json", "{}");
    dir_.Write("data/Themes/ThemesCollection.json", R"({"themes":[]})");
    dir_.Write("data/Themes/ThemesCollection.txt", "same name, other kind");
    dir_.Write("data/Themes/readme.txt", "notes");
    dir_.Write("data/top.json", "{}");
    // Link targets are relative to the link's own folder, so ../../ climbs from data/Levels to the
    // folder that holds secret.json.
    fs::create_symlink("../../secret.json", dir_ / "data/Levels/escape.json");
    fs::create_symlink("Level_12.json", dir_ / "data/Levels/alias.json");
    fs::create_directory_symlink(dir_.Path(), dir_ / "data/outside");
    Resources::SetRoot(dir_ / "data");
    Debug::BeginCapture();
  }
  void TearDown() override {
    Debug::EndCapture();
    Resources::SetRoot("");
  }
  TempDir dir_;
};

TEST_F(ResourcesTest, APresentFileLoads) {
  const auto text = Resources::LoadText("Levels/Level_12");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, R"({"level":12,"bricks":[1,2,3]})");
  Level lv;
  ASSERT_TRUE(Resources::LoadRecord("Levels/Level_12", lv));
  EXPECT_EQ(lv.level, 12);
  EXPECT_EQ(lv.bricks, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(Resources::LoadRecord("Levels/alias", lv));  // a link that stays inside is fine
  EXPECT_EQ(Resources::Resolve("Levels/Level_12"), fs::canonical(dir_ / "data/Levels/Level_12.json"));
  EXPECT_EQ(*Resources::LoadText("Themes/readme", ".txt"), "notes");
  EXPECT_EQ(Resources::Resolve("Themes/ThemesCollection", {".png", ".txt", ".json"}),
            fs::canonical(dir_ / "data/Themes/ThemesCollection.txt"));  // the first extension that exists
  EXPECT_TRUE(Debug::Captured().empty());
}

TEST_F(ResourcesTest, PathsThatLeaveTheDataFolderAreRefused) {
  // Levels/../Level_12 would stay inside the root, yet its form alone gets it refused. The
  // explicit length 17 keeps the NUL after the 15 path characters; without it the string would end
  // there and be a good path. The last two look plain and leave only through links.
  const std::string cases[] = {
      "../secret",          "Levels/../../secret", "Levels/../Level_12", "/etc/passwd",
      (dir_ / "secret").string(), "Levels\\Level_12", std::string("Levels/Level_12\0.x", 17), "",
      "Levels//Level_12",   "./Levels/Level_12",   "Levels/",            "Levels/escape",
      "outside/secret",
  };
  for (const auto& rel : cases) {
    SCOPED_TRACE(rel);
    Debug::BeginCapture();
    EXPECT_FALSE(Resources::Resolve(rel));
    EXPECT_FALSE(Resources::LoadText(rel));
    EXPECT_FALSE(Resources::Exists(rel));
    EXPECT_TRUE(Debug::CapturedContains("[Resources] Refused")) << rel;
  }
  Level lv;
  // 5 differs from the default 0, so the check can tell an untouched record from a reset one.
  lv.level = 5;
  EXPECT_FALSE(Resources::LoadRecord("Levels/escape", lv));
  EXPECT_EQ(lv.level, 5);
}

TEST_F(ResourcesTest, MissingAndMalformedFiles) {
  EXPECT_FALSE(Resources::Resolve("Levels/Level_99"));
  EXPECT_FALSE(Resources::Exists("Levels/Level_99"));
  EXPECT_FALSE(Resources::Exists("Levels"));  // a folder is not a resource
  EXPECT_TRUE(Debug::Captured().empty());     // looking is not an error

  Level lv;
  lv.level = 5;
  EXPECT_FALSE(Resources::LoadRecord("Levels/Level_99", lv));
  EXPECT_EQ(lv.level, 5);  // left as it was
  EXPECT_TRUE(Debug::CapturedContains("[Resources] 'Levels/Level_99.json' not found"));

  EXPECT_FALSE(Resources::LoadRecord("Levels/Bad", lv));
  EXPECT_EQ(lv.level, 0);  // malformed text resets to defaults
  EXPECT_TRUE(Debug::CapturedContains("[Json] "));
  EXPECT_TRUE(Debug::CapturedContains("[Resources] 'Levels/Bad' is not a valid record"));
}

TEST_F(ResourcesTest, ListGivesSortedNamesWithoutExtension) {
  // Names sort by byte value: capitals come before alias, and Level_12 before Level_2 because 1 is
  // below 2. The dot file and the escaping link are left out.
  EXPECT_EQ(Resources::List("Levels"), (std::vector<std::string>{"Bad", "Level_12", "Level_2", "alias"}));
  // A trailing slash is accepted here, and two files that differ only in extension give one entry.
  EXPECT_EQ(Resources::List("Themes/"), (std::vector<std::string>{"ThemesCollection", "readme"}));
  EXPECT_EQ(Resources::List(""), (std::vector<std::string>{"top"}));
  EXPECT_TRUE(Resources::List("Nothing").empty());
  EXPECT_TRUE(Debug::Captured().empty());
  EXPECT_TRUE(Resources::List("..").empty());
  EXPECT_TRUE(Resources::List("outside").empty());
  EXPECT_TRUE(Debug::CapturedContains("[Resources] Refused folder"));
}

TEST(ResourcesRootTest, DefaultRootComesFromTheEnvironmentThenTheSourceTree) {
  const char* old = std::getenv("MB_DATA_ROOT");
  // Copied at once, because the setenv below may invalidate the pointer from getenv.
  const std::string saved = old ? old : "";
  Resources::SetRoot("");
  setenv("MB_DATA_ROOT", "/some/data", 1);
  EXPECT_EQ(Resources::Root(), fs::path("/some/data"));
  unsetenv("MB_DATA_ROOT");
  // The folder named by the build may be absent where the test runs; then only the last path part
  // is checked.
  if (fs::is_directory(MB_SOURCE_DATA_DIR))
    EXPECT_EQ(Resources::Root(), fs::path(MB_SOURCE_DATA_DIR));
  else
    EXPECT_EQ(Resources::Root().lexically_normal().filename(), "data");
  Resources::SetRoot("/explicit");
  EXPECT_EQ(Resources::Root(), fs::path("/explicit"));
  Resources::SetRoot("");
  if (old) setenv("MB_DATA_ROOT", saved.c_str(), 1);
}

}  // namespace
