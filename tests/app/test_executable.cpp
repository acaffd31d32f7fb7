// Boots the real executable headless and checks what it reports and saves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "support/temp_dir.h"

namespace {

int RunGame(const std::string& args) {
  std::string cmd = std::string(MB_EXE_PATH) + " " + args + " >/dev/null 2>&1";
  int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Executable, HeadlessRunWritesReportWithImportedPrefsAndTypes) {
  TempDir dir;
  dir.Write("import.json", R"({"prefs": {"Coin": 40, "VolumeMusic": 1.0, "NickName": "Ann"}})");
  auto report = dir / "out.json";
  ASSERT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + "/data --run-for 5 --prefs-import " +
                (dir / "import.json").string() + " --report " + report.string()),
            0);
  std::string r = Slurp(report);
  EXPECT_NE(r.find("\"scene\""), std::string::npos);
  EXPECT_NE(r.find("\"time\": 5."), std::string::npos) << r;
  EXPECT_NE(r.find("\"Coin\": 40"), std::string::npos) << r;
  EXPECT_NE(r.find("\"VolumeMusic\": 1.0"), std::string::npos) << r;
  EXPECT_NE(r.find("\"NickName\": \"Ann\""), std::string::npos) << r;
}

TEST(Executable, ScreenshotIsWritten) {
  TempDir dir;
  auto shot = dir / "shot.png";
  ASSERT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + " --screenshot 1:" + shot.string() + " --run-for 2"), 0);
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST(Executable, BadInputEndsWithExitTwo) {
  TempDir dir;
  dir.Write("bad.txt", "0.5 fly 1 2\n");
  dir.Write("bad.json", "{not json");
  const std::string d = " --data-dir " + dir.Path().string();
  EXPECT_EQ(RunGame("--nonsense"), 2);
  EXPECT_EQ(RunGame("--headless --seed x"), 2);
  EXPECT_EQ(RunGame("--headless" + d + " --input " + (dir / "bad.txt").string()), 2);
  EXPECT_EQ(RunGame("--headless" + d + " --input " + (dir / "missing.txt").string()), 2);
  EXPECT_EQ(RunGame("--headless" + d + " --prefs-import " + (dir / "bad.json").string()), 2);
  dir.Write("file", "x");
  EXPECT_EQ(RunGame("--headless --data-dir " + (dir / "file").string() + "/sub --run-for 1"), 2);
}

}  // namespace

namespace {

// A designer's preset choice plays another board mode from the home screen's play button.
TEST(Executable, PresetSettingPlaysThePathMergeBoardFromHome) {
  TempDir dir;
  dir.Write("import.json", R"({"prefs": {"complete_the_tutorial": 1, "consentVerified": 1, "consentAllowed": 1}})");
  dir.Write("input.txt", "9.5 click Btn_Play_Classic\n");
  auto report = dir / "out.json";
  ASSERT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + "/data --set play.preset=PathMerge_Hex --run-for 13" +
                    " --prefs-import " + (dir / "import.json").string() + " --input " + (dir / "input.txt").string() +
                    " --report " + report.string()),
            0);
  std::string r = Slurp(report);
  EXPECT_NE(r.find("\"scene\": \"3_Play\""), std::string::npos) << r;
  EXPECT_NE(r.find("\"PathMerge_Hex\": "), std::string::npos) << r;  // the hex board saved its game
}

}  // namespace

namespace {

// The back key on the home screen asks before quitting; "Quit" ends the run cleanly.
TEST(Executable, BackKeyOnHomeAsksThenQuits) {
  TempDir dir;
  dir.Write("import.json", R"({"prefs": {"complete_the_tutorial": 1, "consentVerified": 1, "consentAllowed": 1}})");
  dir.Write("input.txt", "9 key escape\n10 click Button_Quit\n");
  auto report = dir / "out.json";
  ASSERT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + "/data --run-for 30 --prefs-import " +
                    (dir / "import.json").string() + " --input " + (dir / "input.txt").string() + " --report " +
                    report.string()),
            0);
  std::string r = Slurp(report);
  EXPECT_NE(r.find("\"scene\": \"2_Home\""), std::string::npos) << r;
  EXPECT_NE(r.find("\"time\": 10."), std::string::npos) << r;  // quit at 10 s, not at 30
}

// Closing the window quits as leaving the app on a phone does: the reminders are scheduled on
// the way out. A run that merely ends (--run-for) schedules nothing.
TEST(Executable, ClosingTheWindowSchedulesTheReminders) {
  struct Case {
    const char* input;
    bool scheduled;
    const char* time;
  };
  for (const Case& c : {Case{"6 close\n", true, "\"time\": 6."}, Case{"", false, "\"time\": 8."}}) {
    TempDir dir;
    dir.Write("import.json", R"({"prefs": {"complete_the_tutorial": 1, "consentVerified": 1, "consentAllowed": 1}})");
    dir.Write("input.txt", c.input);
    auto report = dir / "out.json";
    ASSERT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + "/data --run-for 8 --prefs-import " +
                      (dir / "import.json").string() + " --input " + (dir / "input.txt").string() + " --report " +
                      report.string()),
              0);
    EXPECT_NE(Slurp(report).find(c.time), std::string::npos) << c.input;
    const std::string record = Slurp(dir.Path() / "data" / "notifications.json");
    EXPECT_EQ(record.find("\"repeat_seconds\": 85800") != std::string::npos, c.scheduled) << c.input << record;
  }
}

}  // namespace
