#pragma once
// The remote control beside every home list: sets the list's row count from its count field,
// jumps or smoothly scrolls the list to the row of the player's stored rank or level, and sets
// the gallery effect. The developer controls (gravity, add/remove, a simulated server delay, a
// low-frame-rate switch) are kept as settings the scene may show; the home keeps them hidden.
// Every request reads the stored keys when it runs, so it always targets the newest rank/level.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "home/lists/list_adapter.h"
#include "platform/event.h"

namespace lists {

// A text field of the panel (count, index, duration, pivot, gravity, delay).
struct WithInputPanel {
  std::string text;
  // The text as a 32-bit integer: a number past its range reads 2147483646, anything else 0.
  // The text is rewritten with the value.
  int InputFieldValueAsInt();
  // The text as a number; not a number: the text becomes "0" and 0 is used.
  float InputFieldValueAsFloat();
};

struct LabelWithToggle {
  std::string label;
  bool isOn = false;
  bool visible = true;
};

// A label with one toggle per sub-item; ToggleChanged(index, isOn) when one changes.
struct LabelWithToggles {
  std::string mainLabel;
  std::vector<LabelWithToggle> subItems;
  platform::Event<int, bool> ToggleChanged;
  // Turns one on and the others off (a radio group), raising the changes.
  void Set(int index, bool isOn);
};

struct LabelWithSlider {
  std::string label, minLabel, maxLabel;
  float value = 0;
};

class DrawerCommandPanel : public eng::Component {
 public:
  static constexpr int TARGET_FRAMERATE_FOR_SIMULATING_SLOW_DEVICES = 20;

  platform::Event<int> ItemCountChangeRequested;
  platform::Event<int> AddItemRequested;
  platform::Event<int> RemoveItemRequested;

  WithInputPanel setCountPanel;
  // The scroll-to panel: its index field and the three advanced fields.
  WithInputPanel scrollToIndex;
  WithInputPanel durationAdvPanel{"1"};
  WithInputPanel itemPivotAdvPanel{"0"};
  WithInputPanel gravityAdvPanel{"0"};

  // The settings created at initialisation (null when not asked for), in the settings' order.
  std::unique_ptr<LabelWithToggles> contentGravityPanel;
  std::unique_ptr<LabelWithToggle> freezeItemEndEdgeToggle;
  std::unique_ptr<LabelWithToggle> freezeContentEndEdgeToggle;
  std::unique_ptr<WithInputPanel> serverDelaySetting;
  bool addRemoveOnePanel = false;
  bool addRemoveOneAtIndexPanel = false;
  WithInputPanel addRemoveAtIndexField;
  LabelWithToggle forceLowFPSSetting{"Force low FPS"};
  LabelWithSlider galleryEffectSetting{"Gallery effect", "None", "Max", 0.1f};
  std::vector<std::unique_ptr<LabelWithToggles>> togglesPanels;
  // Order of the created settings, for a drawer that shows them.
  std::vector<std::string> settingsOrder;

  void Init(std::vector<ListAdapter*> adapters, bool addGravityCommand = true, bool addItemEdgeFreezeCommand = true,
            bool addContentEdgeFreezeCommand = true, bool addServerDelaySetting = true, bool addOneItemAddRemovePanel = true,
            bool addInsertRemoveAtIndexPanel = true);
  LabelWithToggles* AddLabelWithTogglesPanel(const std::string& mainLabel, const std::vector<std::string>& subItemLabels);
  const std::vector<eng::Ref<ListAdapter>>& Adapters() const { return adapters_; }

  // --- count ---
  void RequestChangeItemCountToSpecified();
  void RequestRefreshItemCountToSpecified();
  void RequestChangeItemCountToSpecifiedIgnoringServerDelay();
  // --- effect ---
  void RequestGallerySetting(float value);
  // --- leaderboard rank ---
  void RequestScrollToSpecified_Rank_InitialShow();
  void RequestSmoothScrollToSpecified_Rank_Game_Initial();
  void RequestSmoothScrollToSpecified_Rank_Game_Final_0();
  void RequestSmoothScrollToSpecified_Rank_Game_Final();
  void RequestSmoothScrollToSpecified_Rank_Home_BottomMenu();
  void RequestSmoothScrollToSpecified_Rank_Home_Panel();
  // --- level map ---
  void RequestScrollToSpecified_Level_Map_InitialShow();
  void RequestScrollToSpecified_Level_Map_Home_BottomMenu();
  void RequestSmoothScrollToSpecified_Level_Map_Home_BottomMenu();
  void RequestSmoothScrollToSpecified_Level_Map_Home_Panel();
  // --- collection ---
  void RequestScrollToSpecified_Collection_Home_BottomMenu(int indexYear);
  void RequestSmoothScrollToSpecified_Collection_Home_BottomMenu(int indexYear);
  // --- raw ---
  void RequestSmoothScrollToSpecified();
  void RequestScrollTo(int index, std::function<void()> onDone = {});
  void RequestSmoothScrollTo(int index, std::function<void()> onDone = {});

  // The add/remove buttons of the drawer.
  void ClickAddTail();
  void ClickAddHead();
  void ClickRemoveTail();
  void ClickRemoveHead();
  void ClickAddAtIndex();
  void ClickRemoveAtIndex();
  void SetForceLowFPS(bool on);

  // Target rows of the requests, from the stored keys (exposed for the records page and tests).
  static int RankRow(int offset);
  static int LevelMapInitialShowRow();
  static int LevelMapBottomMenuJumpRow();
  static int LevelMapSmoothRow(int below);

  void Awake() override;

 private:
  int FirstCount() const;
  std::vector<eng::Ref<ListAdapter>> adapters_;
  int rememberedFrameRate_ = 60;
};

}  // namespace lists
