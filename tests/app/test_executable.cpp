// Boots the real executable headless and checks what it reports and saves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "support/temp_dir.h"

namespace {

// Runs the game through the shell with its output dropped and returns the exit code.
int RunGame(const std::string& args) {
  // The shell parses this string, so arguments split at spaces and quotes inside `args` count; a
  // path with a space would need quotes of its own.
  std::string cmd = std::string(MB_EXE_PATH) + " " + args + " >/dev/null 2>&1";
  int st = std::system(cmd.c_str());
  // std::system gives back a wait status, not the exit code itself, so the code has to be
  // unpacked. -1 stands for anything but a normal exit and matches no code the tests expect.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Reads a whole file. A file that cannot be opened gives an empty string rather than an error, so
// a missing report shows up as a failed search in the checks that follow.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Executable, HeadlessRunWritesReportWithImportedPrefsAndTypes) {
  TempDir dir;
  // One integer, one float and one string, to see that each type survives the import, the store
  // and the report.
  dir.Write("import.json", R"({"prefs": {"Coin": 40, "VolumeMusic": 1.0, "NickName": "Ann"}})");
  auto report = dir / "out.json";
  ASSERT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + "/data --run-for 5 --prefs-import " +
                (dir / "import.json").string() + " --report " + report.string()),
            0);
  std::string r = Slurp(report);
  EXPECT_NE(r.find("\"scene\""), std::string::npos);
  // Matched only up to the decimal point, so the fraction left by the last frame does not matter.
  EXPECT_NE(r.find("\"time\": 5."), std::string::npos) << r;
  EXPECT_NE(r.find("\"Coin\": 40"), std::string::npos) << r;
  // The float must keep its decimal point; a bare 1 would mean it had turned into an integer on
  // the way.
  EXPECT_NE(r.find("\"VolumeMusic\": 1.0"), std::string::npos) << r;
  EXPECT_NE(r.find("\"NickName\": \"Ann\""), std::string::npos) << r;
}

TEST(Executable, ScreenshotIsWritten) {
  TempDir dir;
  auto shot = dir / "shot.png";
  ASSERT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + " --screenshot 1:" + shot.string() + " --run-for 2"), 0);
  // The size rules out an empty or cut-off file but says nothing about the picture. A missing file
  // makes file_size throw, which fails the test too.
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST(Executable, BadInputEndsWithExitTwo) {
  TempDir dir;
  // A script line is a time, an action and its arguments; "fly" is no known action.
  dir.Write("bad.txt", "0.5 fly 1 2\n");
  dir.Write("bad.json", "{not json");
  const std::string d = " --data-dir " + dir.Path().string();
  EXPECT_EQ(RunGame("--nonsense"), 2);
  EXPECT_EQ(RunGame("--headless --seed x"), 2);
  EXPECT_EQ(RunGame("--headless" + d + " --input " + (dir / "bad.txt").string()), 2);
  EXPECT_EQ(RunGame("--headless" + d + " --input " + (dir / "missing.txt").string()), 2);
  EXPECT_EQ(RunGame("--headless" + d + " --prefs-import " + (dir / "bad.json").string()), 2);
  // A regular file cannot hold a subfolder, so the data folder asked for below it cannot be
  // created.
  dir.Write("file", "x");
  EXPECT_EQ(RunGame("--headless --data-dir " + (dir / "file").string() + "/sub --run-for 1"), 2);
}

}  // namespace

namespace {

// A designer's preset choice plays another board mode from the home screen's play button.
TEST(Executable, PresetSettingPlaysThePathMergeBoardFromHome) {
  TempDir dir;
  // With the tutorial marked as done the run reaches the home screen instead of the tutorial
  // board. The saved time is written as text because an integer preference must fit 32 bits and
  // this number does not.
  dir.Write("import.json", R"({"prefs": {"complete_the_tutorial": 1, "consentVerified": 1, "consentAllowed": 1, "DailyRewardSavedTime": "-6383562148854775808"}})");
  // The click comes at 9.5 s and the run ends at 13 s, which leaves 3.5 s to change scene and save
  // the board.
  dir.Write("input.txt", "9.5 click Btn_Play_Classic\n");
  auto report = dir / "out.json";
  ASSERT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + "/data --set play.preset=PathMerge_Hex --run-for 13" +
                    " --prefs-import " + (dir / "import.json").string() + " --input " + (dir / "input.txt").string() +
                    " --report " + report.string()),
            0);
  std::string r = Slurp(report);
  // The scene shows that the click started play; the key checked next shows which board was
  // started.
  EXPECT_NE(r.find("\"scene\": \"3_Play\""), std::string::npos) << r;
  EXPECT_NE(r.find("\"PathMerge_Hex\": "), std::string::npos) << r;  // the hex board saved its game
}

}  // namespace

namespace {

// The back key on the home screen asks before quitting; "Quit" ends the run cleanly.
TEST(Executable, BackKeyOnHomeAsksThenQuits) {
  TempDir dir;
  dir.Write("import.json", R"({"prefs": {"complete_the_tutorial": 1, "consentVerified": 1, "consentAllowed": 1, "DailyRewardSavedTime": "-6383562148854775808"}})");
  // The popup gets one second to open between the key at 9 s and the click on its button at 10 s.
  dir.Write("input.txt", "9 key escape\n10 click Button_Quit\n");
  auto report = dir / "out.json";
  ASSERT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + "/data --run-for 30 --prefs-import " +
                    (dir / "import.json").string() + " --input " + (dir / "input.txt").string() + " --report " +
                    report.string()),
            0);
  std::string r = Slurp(report);
  // Asking and quitting must not change the scene, so the report still names the home screen.
  EXPECT_NE(r.find("\"scene\": \"2_Home\""), std::string::npos) << r;
  EXPECT_NE(r.find("\"time\": 10."), std::string::npos) << r;  // quit at 10 s, not at 30
}

// A script claims the day's reward by the claim button's plain name, as for every reward popup.
TEST(Executable, AScriptClaimsTheSevenDayRewardByItsClaimButton) {
  TempDir dir;
  // Unlike the other home screen tests this import sets no DailyRewardSavedTime, so the day's
  // reward is still there to claim.
  dir.Write("import.json", R"({"prefs": {"complete_the_tutorial": 1, "consentVerified": 1, "consentAllowed": 1}})");
  dir.Write("input.txt", "9 click ButtonClaim\n");
  auto report = dir / "out.json";
  ASSERT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + "/data --run-for 12 --prefs-import " +
                    (dir / "import.json").string() + " --input " + (dir / "input.txt").string() + " --report " +
                    report.string()),
            0);
  const std::string r = Slurp(report);
  // The import gives no current day, so the 1 can only have been written during the run.
  EXPECT_NE(r.find("\"DailyRewardCurrentDay\": 1"), std::string::npos) << r;
}

// Closing the window quits as leaving the app on a phone does: the reminders are scheduled on
// the way out. A run that merely ends (--run-for) schedules nothing.
TEST(Executable, ClosingTheWindowSchedulesTheReminders) {
  struct Case {
    const char* input;
    bool scheduled;
    const char* time;
  };
  // Both runs may last 8 s. The first must stop at 6 s, which shows that the close event ended it;
  // the second has an empty script and must reach 8 s.
  for (const Case& c : {Case{"6 close\n", true, "\"time\": 6."}, Case{"", false, "\"time\": 8."}}) {
    TempDir dir;
    dir.Write("import.json", R"({"prefs": {"complete_the_tutorial": 1, "consentVerified": 1, "consentAllowed": 1, "DailyRewardSavedTime": "-6383562148854775808"}})");
    dir.Write("input.txt", c.input);
    auto report = dir / "out.json";
    ASSERT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + "/data --run-for 8 --prefs-import " +
                      (dir / "import.json").string() + " --input " + (dir / "input.txt").string() + " --report " +
                      report.string()),
              0);
    EXPECT_NE(Slurp(report).find(c.time), std::string::npos) << c.input;
    const std::string record = Slurp(dir.Path() / "data" / "notifications.json");
    // Presence is compared with the expected flag, so the check works in both directions. 85800 s
    // is 23 h 50 min. A record that was never written reads as empty text and counts as not
    // scheduled.
    EXPECT_EQ(record.find("\"repeat_seconds\": 85800") != std::string::npos, c.scheduled) << c.input << record;
  }
}

}  // namespace

#include "engine/prefs.h"

namespace {

// The result of one run; the code starts at -1, the same value an abnormal end gives, so an
// unfilled result cannot pass for success.
struct GameRun {
  int code = -1;
  std::string err;
};

// Runs the game with `env` before it; the exit code and what it wrote to stderr.
GameRun RunGameErr(const TempDir& dir, const std::string& env, const std::string& args) {
  // Each run overwrites this file, so the text belongs to the latest run alone.
  const std::string errFile = (dir / "stderr.txt").string();
  // `env` is a shell assignment such as NAME=value and holds for this one command, leaving the
  // test's own environment unchanged.
  const std::string cmd = env + " " + std::string(MB_EXE_PATH) + " " + args + " >/dev/null 2>" + errFile;
  const int st = std::system(cmd.c_str());
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, Slurp(errFile)};
}

// Hostile or broken options and files: each is one line on stderr and exit code 2, before the
// game touches anything.
TEST(Executable, BadFilesAndValuesEndWithOneLineAndExitTwo) {
  TempDir dir;
  const std::string d = dir.Path().string();
  // Only white space, which must count as empty and not as malformed JSON.
  dir.Write("empty.json", "  \n");
  // The largest unsigned 64-bit value, so a reader that wraps it into a signed type would see -1
  // instead of refusing it.
  dir.Write("huge.json", R"({"prefs": {"Coin": 18446744073709551615}})");
  // 1e300 fits a double but lies far beyond the largest float, about 3.4e38.
  dir.Write("inf.json", R"({"prefs": {"Volume": 1e300}})");
  dir.Write("folder/x", "");
  dir.Write("data/prefs.db/x", "");  // a folder where the store should be
  // One byte over the limit: 4 MiB is 4194304 bytes and this file has 4194305. The import below
  // exceeds its 16 MiB limit in the same way.
  dir.Write("big.txt", std::string((4u << 20) + 1, '#'));
  dir.Write("big.json", std::string((16u << 20) + 1, ' '));
  const std::string base = "--headless --run-for 1 --data-dir " + d + "/play";
  // `line` is the expected message without its line end. /dev/zero never reaches an end, so a game
  // that tried to read it whole would hang the test instead of failing it.
  struct Case {
    const char* name;
    std::string env, args, line;
  } cases[] = {
      {"endless input", "", base + " --input /dev/zero", "mergeboard: input file '/dev/zero' is not a regular file"},
      {"endless import", "", base + " --prefs-import /dev/zero",
       "mergeboard: prefs import '/dev/zero' is not a regular file"},
      {"input too big", "", base + " --input " + d + "/big.txt",
       "mergeboard: input file '" + d + "/big.txt' is larger than 4 MiB"},
      {"import too big", "", base + " --prefs-import " + d + "/big.json",
       "mergeboard: prefs import '" + d + "/big.json' is larger than 16 MiB"},
      {"folder as input", "", base + " --input " + d + "/folder",
       "mergeboard: input file '" + d + "/folder' is not a regular file"},
      {"folder as import", "", base + " --prefs-import " + d + "/folder",
       "mergeboard: prefs import '" + d + "/folder' is not a regular file"},
      {"empty import", "", base + " --prefs-import " + d + "/empty.json",
       "mergeboard: prefs import '" + d + "/empty.json' is empty"},
      {"import beyond 64 bits signed", "", base + " --prefs-import " + d + "/huge.json",
       "mergeboard: prefs import: \"Coin\" does not fit a 32-bit integer"},
      {"import beyond a float", "", base + " --prefs-import " + d + "/inf.json",
       "mergeboard: prefs import: \"Volume\" does not fit a float"},
      {"empty data folder", "", "--headless --run-for 1 --data-dir ''",
       "mergeboard: option --data-dir needs a value, got an empty one"},
      {"empty report", "", base + " --report ''", "mergeboard: option --report needs a value, got an empty one"},
      {"report in a missing folder", "", base + " --report " + d + "/nowhere/r.json",
       "mergeboard: report '" + d + "/nowhere/r.json' cannot be written there"},
      {"report onto a folder", "", base + " --report " + d + "/folder",
       "mergeboard: report '" + d + "/folder' cannot be written there"},
      {"store path is a folder", "MB_PREFS_FILE=" + d + "/folder", base,
       "mergeboard: preference store '" + d + "/folder' is not a regular file"},
      {"store in the data folder is a folder", "", "--headless --run-for 1 --data-dir " + d + "/data",
       "mergeboard: preference store '" + d + "/data/prefs.db' is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GameRun r = RunGameErr(dir, c.env, c.args);
    EXPECT_EQ(r.code, 2);
    // The whole of stderr is compared, so an extra warning or a second message fails the case as
    // surely as a wrong text.
    EXPECT_EQ(r.err, c.line + "\n");
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data/prefs.db"));  // left as it was
  EXPECT_TRUE(std::filesystem::exists(dir / "data/prefs.db/x"));
  // The iterator does not enter subfolders; it looks for temporary files left directly in the
  // test's folder.
  for (auto& e : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

// A second copy on the same data folder would interleave its writes with the first: it is
// refused, and the first copy's store is untouched.
TEST(Executable, ASecondCopyOnTheSameDataFolderIsRefused) {
  TempDir dir;
  const std::string store = (dir / "data/prefs.db").string();
  // The store stays open in the test's process while the game runs as another process, which gives
  // two real users of one file.
  ASSERT_TRUE(eng::PlayerPrefs::Open(store));  // this test is the first copy
  ASSERT_TRUE(eng::PlayerPrefs::SetInt("Coin", 40));
  const GameRun r = RunGameErr(dir, "", "--headless --run-for 1 --data-dir " + (dir / "data").string());
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "mergeboard: preference store '" + store + "' is in use by another copy of the game\n");
  EXPECT_EQ(eng::PlayerPrefs::GetInt("Coin"), 40);
  // The store has to be released before the next run, or that run would be refused as well.
  eng::PlayerPrefs::Close();
  // once the first copy has ended, the game plays on the same folder
  EXPECT_EQ(RunGameErr(dir, "", "--headless --run-for 1 --data-dir " + (dir / "data").string()).code, 0);
}

// Stored texts that are not UTF-8 (an older build, a damaged record) are reported with U+FFFD,
// never end the report.
TEST(Executable, AReportShowsInvalidTextAsReplacementCharacters) {
  TempDir dir;
  const std::string store = (dir / "data/prefs.db").string();
  ASSERT_TRUE(eng::PlayerPrefs::Open(store));
  // The literal is split before "Ann" because a hex escape takes every hex digit after it, and A
  // is one. \xff and \xfe never occur in UTF-8, and \xc3 opens a two-byte character that the text
  // ends without completing.
  ASSERT_TRUE(eng::PlayerPrefs::SetString("NickName", "\xff\xfe" "Ann\xc3"));
  // \xe2\x82 is the start of a three-byte character, cut off by the closing brace.
  ASSERT_TRUE(eng::PlayerPrefs::SetString("UserProgress_backup_20260316100000", "{\"coins\":\xe2\x82}"));
  // Closing lets the game open the same store, which it would otherwise find in use.
  eng::PlayerPrefs::Close();
  const auto report = dir / "out.json";
  const GameRun r = RunGameErr(dir, "", "--headless --run-for 2 --data-dir " + (dir / "data").string() + " --report " +
                                        report.string());
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string text = Slurp(report);
  // EF BF BD is U+FFFD in UTF-8. The three bad bytes stand for three separate errors, so three
  // replacements are expected, with "Ann" intact between them.
  EXPECT_NE(text.find("\"NickName\": \"\xEF\xBF\xBD\xEF\xBF\xBD" "Ann\xEF\xBF\xBD\""), std::string::npos) << text;
  // The two bytes of the unfinished character count as one error and give a single replacement.
  // The brace after them must survive, and the quotes are escaped because the saved text is itself
  // JSON inside a JSON string.
  EXPECT_NE(text.find("\"UserProgress_backup_20260316100000\": \"{\\\"coins\\\":\xEF\xBF\xBD}\""),
            std::string::npos)
      << text;
  // No raw invalid byte may slip through elsewhere in the report.
  EXPECT_EQ(text.find("\xff"), std::string::npos);
}

}  // namespace
