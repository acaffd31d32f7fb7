/*
 * Checks where Paths puts the data folder, and how Settings answers from settings.json in that
 * folder and from overrides. The path tests change environment variables through a scoped guard
 * and compare the resulting folder. The settings tests point Paths at a temporary folder, write
 * the file, call Load and read through typed getters, often with a default that shows whether a
 * value was found. This state is shared by the whole process, so the fixtures reset it around each
 * test.
 */
#include "engine/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/paths.h"
#include "support/temp_dir.h"

using eng::Debug;
using eng::Paths;
using eng::Settings;
namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class EnvVar {
 public:
  // No value means the variable is cleared. The old text is copied before the change, because
  // setenv may invalidate what getenv returned.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Not copied, so the name must outlive the guard; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override { Paths::Reset(); }
  void TearDown() override {
    Paths::Reset();
    Debug::EndCapture();
  }
  TempDir dir_;
};

TEST_F(PathsTest, DataDirFollowsTheEnvironment) {
  EnvVar home("HOME", "/home/ann");
  {
    // The guards end with each block, so the next case starts again with only HOME changed.
    EnvVar xdg("XDG_DATA_HOME", std::nullopt);
    EnvVar mb("MB_DATA_DIR", std::nullopt);
    EXPECT_EQ(Paths::DataDir(), fs::path("/home/ann/.local/share/mergeboard"));
  }
  {
    EnvVar xdg("XDG_DATA_HOME", "/xdg");
    EnvVar mb("MB_DATA_DIR", std::nullopt);
    EXPECT_EQ(Paths::DataDir(), fs::path("/xdg/mergeboard"));
  }
  {
    // A relative path here is passed over in favour of HOME.
    EnvVar xdg("XDG_DATA_HOME", "relative/not/allowed");
    EnvVar mb("MB_DATA_DIR", std::nullopt);
    EXPECT_EQ(Paths::DataDir(), fs::path("/home/ann/.local/share/mergeboard"));
  }
  {
    EnvVar xdg("XDG_DATA_HOME", "/xdg");
    // Wins over XDG_DATA_HOME and is used as it stands, with no mergeboard appended.
    EnvVar mb("MB_DATA_DIR", dir_.Str());
    EXPECT_EQ(Paths::DataDir(), dir_.Path());
  }
}

TEST_F(PathsTest, SetDataDirCreatesItOrRefusesWithALog) {
  // Names a different folder, so the checks below show that an explicit folder wins over the
  // environment.
  EnvVar mb("MB_DATA_DIR", (dir_ / "env").string());
  EXPECT_TRUE(Paths::SetDataDir(dir_ / "a" / "b"));
  EXPECT_TRUE(fs::is_directory(dir_ / "a" / "b"));
  EXPECT_EQ(Paths::DataDir(), dir_ / "a" / "b");
  EXPECT_TRUE(Paths::EnsureWritable());
  EXPECT_TRUE(fs::is_empty(dir_ / "a" / "b"));  // the probe file is gone

  // A plain file as parent makes creating the folder fail even for root, whom permission bits
  // would not stop.
  dir_.Write("file", "x");
  Debug::BeginCapture();
  EXPECT_FALSE(Paths::SetDataDir(dir_ / "file" / "sub"));
  EXPECT_TRUE(Debug::CapturedContains("[Paths] Data folder '"));
  EXPECT_EQ(Paths::DataDir(), dir_ / "a" / "b");  // unchanged
  EXPECT_FALSE(Paths::SetDataDir(""));
}

TEST_F(PathsTest, EnsureWritableReportsAnUnusableFolder) {
  dir_.Write("file", "x");
  EnvVar mb("MB_DATA_DIR", (dir_ / "file" / "mergeboard").string());
  Debug::BeginCapture();
  EXPECT_FALSE(Paths::EnsureWritable());
  EXPECT_TRUE(Debug::CapturedContains("is not writable"));
  // Stacked on mb: it is destroyed first and puts back mb's value, then mb restores the original.
  EnvVar mb2("MB_DATA_DIR", (dir_ / "fresh").string());
  EXPECT_TRUE(Paths::EnsureWritable());
  EXPECT_TRUE(fs::is_directory(dir_ / "fresh"));
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Reset();
    Paths::Reset();
    // Load looks for settings.json here. A failed assertion in SetUp skips the test body, so no
    // test runs against another folder.
    ASSERT_TRUE(Paths::SetDataDir(dir_.Path()));
    Debug::BeginCapture();
  }
  void TearDown() override {
    Debug::EndCapture();
    Settings::Reset();
    Paths::Reset();
  }
  TempDir dir_;
};

TEST_F(SettingsTest, AMissingFileIsFine) {
  EXPECT_TRUE(Settings::Load());
  EXPECT_FALSE(Settings::Has("RewardedVideo"));
  EXPECT_TRUE(Settings::GetBool("RewardedVideo", true));
  EXPECT_EQ(Settings::GetString("Name", "d"), "d");
  EXPECT_TRUE(Debug::Captured().empty());
}

TEST_F(SettingsTest, FileValuesOfEachKind) {
  dir_.Write("settings.json",
             R"({"RewardedVideo": false, "Coins": 12, "Speed": 1.5, "Name": "Ann", "Big": 3000000000,
                 "Whole": 2.0, "Nested": {"a": 1}, "List": [1], "Nothing": null})");
  ASSERT_TRUE(Settings::Load());
  EXPECT_FALSE(Settings::GetBool("RewardedVideo", true));
  EXPECT_EQ(Settings::GetInt("Coins"), 12);
  EXPECT_EQ(Settings::GetFloat("Coins"), 12.0f);
  EXPECT_EQ(Settings::GetFloat("Speed"), 1.5f);
  EXPECT_EQ(Settings::GetString("Name"), "Ann");
  EXPECT_EQ(Settings::GetString("Speed"), "1.5");
  EXPECT_EQ(Settings::GetInt("Whole"), 2);
  // 3000000000 is above the largest 32-bit int, 2147483647, so the default comes back instead of a
  // wrapped number.
  EXPECT_EQ(Settings::GetInt("Big", -1), -1);  // beyond 32 bits
  for (const char* n : {"Nested", "List", "Nothing"}) {
    EXPECT_FALSE(Settings::Has(n));
    EXPECT_TRUE(Debug::CapturedContains(std::string("[Settings] '") + n + "'"));
  }
}

TEST_F(SettingsTest, AMalformedFileIsLoggedAndIgnored) {
  // Loaded first so that a later failed load must also drop Coins: 7 comes back below, not 12.
  dir_.Write("settings.json", R"({"Coins": 12})");
  ASSERT_TRUE(Settings::Load());
  // The array and the bare string are valid JSON, but the top level must be an object.
  for (const char* text : {"{\"Coins\": ", "[1, 2]", "\"text\"", "{\"Coins\": 12,}"}) {
    SCOPED_TRACE(text);
    dir_.Write("settings.json", text);
    Debug::BeginCapture();
    EXPECT_FALSE(Settings::Load());
    EXPECT_TRUE(Debug::CapturedContains("[Settings] '"));
    EXPECT_FALSE(Settings::Has("Coins"));
    EXPECT_EQ(Settings::GetInt("Coins", 7), 7);
  }
}

TEST_F(SettingsTest, OverridesParseTheirTextAndWinOverTheFile) {
  dir_.Write("settings.json", R"({"RewardedVideo": true, "Coins": 12})");
  struct {
    const char* text;
    const char* kind;  // which getter reads it
    double value;
  } cases[] = {{"true", "bool", 1}, {"FALSE", "bool", 0}, {"12", "int", 12}, {"-3", "int", -3},
               {"+4", "int", 4},    {"1.5", "float", 1.5}, {"1e3", "float", 1000}, {".5", "float", 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(Settings::Override("X", c.text));
    EXPECT_EQ(Settings::GetString("X"), c.text);
    if (std::string(c.kind) == "bool") {
      // The default is the opposite of the expected value, so falling back to it would fail.
      EXPECT_EQ(Settings::GetBool("X", c.value == 0), c.value != 0);
    }
    if (std::string(c.kind) == "int") {
      EXPECT_EQ(Settings::GetInt("X", 99), static_cast<int>(c.value));
    }
    if (std::string(c.kind) == "float") {
      EXPECT_EQ(Settings::GetFloat("X", 99), static_cast<float>(c.value));
    }
    // None of the numbers in the table is 0 or 1, so none reads as a bool and the default returns.
    if (std::string(c.kind) != "bool") {
      EXPECT_EQ(Settings::GetBool("X", true), true);
    }
  }
  // Override accepts these texts and GetString gives them back; only the numeric getters turn them
  // down, even inf, nan and 0x10, which strtod would take.
  for (const char* text : {"abc", "", "inf", "nan", "0x10", "1.2.3", "yes"}) {
    ASSERT_TRUE(Settings::Override("T", text));
    EXPECT_EQ(Settings::GetString("T"), text);
    EXPECT_EQ(Settings::GetInt("T", 5), 5) << text;
    EXPECT_EQ(Settings::GetFloat("T", 5), 5.0f) << text;
  }

  ASSERT_TRUE(Settings::OverrideArg("RewardedVideo=false"));
  // Only the first equals sign splits, so the rest belongs to the value.
  ASSERT_TRUE(Settings::OverrideArg("Motto=a=b"));
  ASSERT_TRUE(Settings::Load());  // loading after the overrides keeps them
  EXPECT_FALSE(Settings::GetBool("RewardedVideo", true));
  EXPECT_EQ(Settings::GetString("Motto"), "a=b");
  EXPECT_EQ(Settings::GetInt("Coins"), 12);

  Debug::BeginCapture();
  EXPECT_FALSE(Settings::OverrideArg("novalue"));
  EXPECT_FALSE(Settings::OverrideArg("=x"));
  EXPECT_TRUE(Debug::CapturedContains("[Settings] Expected NAME=VALUE"));
}

TEST_F(SettingsTest, AValueOfAnotherKindGivesTheDefaultAndOneLog) {
  Settings::Override("RewardedVideo", "yes");
  // Both defaults come back, so the text never counts as a bool, and the two reads must leave a
  // single log line.
  EXPECT_TRUE(Settings::GetBool("RewardedVideo", true));
  EXPECT_FALSE(Settings::GetBool("RewardedVideo", false));
  int lines = 0;
  for (const auto& [level, text] : Debug::Captured()) lines += text.find("'RewardedVideo' is not a bool") != std::string::npos;
  EXPECT_EQ(lines, 1);
  Settings::Override("N", "1");
  EXPECT_TRUE(Settings::GetBool("N"));  // 0 and 1 read as bools
  Settings::Override("N", "2");
  EXPECT_TRUE(Settings::GetBool("N", true));
  EXPECT_FALSE(Settings::GetBool("N", false));
}

}  // namespace
