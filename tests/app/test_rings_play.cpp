// The rings board chosen in the carousel is what the home screen's play button starts in the
// real executable; a ring piece dragged onto it by scripted touches is dropped and saved.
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

TEST(ExecutableRingsBoard, APieceDraggedOntoTheClassicRingsBoardIsDroppedAndSaved) {
  TempDir dir;
  dir.Write("import.json",
            R"({"prefs": {"consentVerified": 1, "consentAllowed": 1, "complete_the_tutorial": 1, "chosen_board": "Rings"}})");
  // the daily reward is claimed and its grant closed, Classic is started and its tap-to-play
  // screen tapped; the piece rests at (539, 1465) and is held 0.9 cells above the finger, so
  // this drag lands it on the top-left cell
  dir.Write("input.txt",
            "7.0 click ButtonClaim\n8.5 click ButtonClaim\n10.0 click Btn_Play_Classic\n13.0 tap 540 1035\n"
            "14.0 drag 539 1465 254 860\n");
  const auto report = dir / "report.json";
  ASSERT_EQ(RunGame("--headless --data-dir " + (dir / "data").string() + " --seed 3 --clock 2026-03-16T10:00:00" +
                    " --prefs-import " + (dir / "import.json").string() + " --input " + (dir / "input.txt").string() +
                    " --run-for 17 --report " + report.string()),
            0);
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json r = nlohmann::json::parse(text.str(), nullptr, false);
  ASSERT_FALSE(r.is_discarded()) << text.str();
  EXPECT_EQ(r.value("scene", ""), "3_Play");
  const nlohmann::json prefs = r["prefs"];
  ASSERT_TRUE(prefs.contains("Rings_Classic")) << text.str();
  const nlohmann::json saved = nlohmann::json::parse(prefs["Rings_Classic"].get<std::string>());
  const auto& rings = saved["rings"];
  ASSERT_EQ(rings.size(), 9u);
  int filled = 0;
  for (const auto& cell : rings)
    for (int slot : cell["State"].get<std::vector<int>>()) filled += slot >= 0;
  EXPECT_GT(filled, 0);
  for (std::size_t i = 0; i < rings.size(); ++i)
    if (i != 2) EXPECT_EQ(rings[i]["State"].get<std::vector<int>>(), (std::vector<int>{-1, -1, -1})) << i;
  EXPECT_EQ(saved["fieldSaves"].size(), 1u);  // the board before the drop, for undo
  EXPECT_EQ(saved["nextRing"].size(), 3u);
  EXPECT_FALSE(saved["isGameOver"].get<bool>());
}

}  // namespace
