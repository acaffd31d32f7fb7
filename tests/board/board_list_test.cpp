// The list of boards in data/: pages of the carousel, the saved choice and the presets the play
// scene starts by play type.
#include "board/board_list.h"

#include "core/pref_keys.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "launch_fixture.h"

namespace {

class Boards : public LaunchTest {};

TEST_F(Boards, EveryBoardWithPlayTypesNamesOnePresetPerPlayTypeAndEveryPresetLoads) {
  const BoardList list = BoardList::Load();
  ASSERT_FALSE(list.boards.empty());
  for (const BoardEntry& b : list.boards) {
    SCOPED_TRACE(b.name);
    EXPECT_TRUE(b.presets.size() == 1 || b.presets.size() == 4);
    const GamePresetsList presets = GamePresetsList::FromIds(b.presets);
    for (int i = 0; i < presets.Count(); ++i) EXPECT_NE(presets.At(i), nullptr) << b.presets[static_cast<size_t>(i)];
  }
  const GamePresetsList pages = list.Pages();
  ASSERT_EQ(pages.Count(), static_cast<int>(list.boards.size()));
  EXPECT_EQ(pages.At(0)->name, "Merged_Classic");
}

TEST_F(Boards, TheChoiceIsSavedOnlyForABoardWithPlayTypesAndTheMergeBoardIsTheDefault) {
  const BoardList list = BoardList::Load();
  EXPECT_EQ(list.Chosen(), "Merged");
  struct Case {
    const char* name;
    bool saved;
  } cases[] = {{"PathMerge_Square", false}, {"NoSuchBoard", false}, {"Merged", true}};
  for (const Case& c : cases) {
    eng::PlayerPrefs::DeleteKey(PrefKeys::kChosenBoard);
    EXPECT_EQ(list.Choose(c.name), c.saved) << c.name;
    EXPECT_EQ(eng::PlayerPrefs::HasKey(PrefKeys::kChosenBoard), c.saved) << c.name;
  }
  const GamePresetsList playTypes = list.PlayTypePresets();
  ASSERT_EQ(playTypes.Count(), 4);
  EXPECT_EQ(playTypes.At(0)->name, "Merged_Classic");
  EXPECT_EQ(playTypes.At(3)->name, "Merged_Tutorial");

  // a saved choice the list no longer plays by play type falls back, with a line
  eng::PlayerPrefs::SetString(PrefKeys::kChosenBoard, "PathMerge_Hex");
  eng::Debug::BeginCapture();
  EXPECT_EQ(list.Chosen(), "Merged");
  EXPECT_TRUE(eng::Debug::CapturedContains("[BoardList]"));
  eng::Debug::EndCapture();
}

}  // namespace
