// The first run of the real executable ends on the tutorial's merge board; a piece dragged
// onto it is saved at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace {

int RunGame(const std::string& args) {
  std::string cmd = std::string(MB_EXE_PATH) + " " + args + " >/dev/null 2>&1";
  int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(ExecutableMergeBoard, APieceDraggedOntoTheTutorialBoardIsSaved) {
  TempDir dir;
  dir.Write("import.json", R"({"prefs": {"consentVerified": 1}})");
  // a tap on the tap-to-play screen; then, as the board area's cells are 178.4 pixels from x 94
  // and up from y 1336 and the piece rests at (540, 1466), held 196 pixels above the finger,
  // this drag lands a pair on cells (1, 2) and (2, 2)
  dir.Write("input.txt", "8.5 tap 540 1040\n9.5 drag 540 1466 451 1086\n");
  const auto report = dir / "report.json";
  ASSERT_EQ(RunGame("--headless --data-dir " + (dir / "data").string() + " --seed 3 --clock 2026-03-16T10:00:00" +
                    " --prefs-import " + (dir / "import.json").string() + " --input " + (dir / "input.txt").string() +
                    " --run-for 12 --report " + report.string()),
            0);
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json r = nlohmann::json::parse(text.str(), nullptr, false);
  ASSERT_FALSE(r.is_discarded()) << text.str();
  EXPECT_EQ(r.value("scene", ""), "3_Play");
  const nlohmann::json prefs = r["prefs"];
  ASSERT_TRUE(prefs.contains("Merged_Tutorial")) << text.str();
  const nlohmann::json saved = nlohmann::json::parse(prefs["Merged_Tutorial"].get<std::string>());
  const std::vector<int> field = saved["field"].get<std::vector<int>>();
  ASSERT_EQ(field.size(), 25u);
  int bricks = 0;
  for (int n : field) bricks += n != 0;
  EXPECT_EQ(bricks, 2);
  EXPECT_NE(field[1 * 5 + 2], 0);  // column 1, row 2
  EXPECT_NE(field[2 * 5 + 2], 0);  // column 2, row 2
  EXPECT_EQ(saved["fieldSaves"].size(), 1u);  // the empty board before the drop, for undo
  EXPECT_FALSE(saved["nextBricks"].empty());
  EXPECT_FALSE(saved["isGameOver"].get<bool>());
}

}  // namespace
