/*
 * Turns settings, text fields and named scroll requests into commands for one or more list
 * adapters. Init comes first, as it stores the adapters and creates the optional panels. Changes
 * of the item count and single adds or removes are only raised as events for listeners to carry
 * out, while gravity, gallery effect and scrolling go straight to the adapters. The named requests
 * work out a row from the saved rank or level and pass it to RequestScrollTo or
 * RequestSmoothScrollTo, which ignore rows outside the first adapter's list.
 */
#include "home/lists/drawer_command_panel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/prefs.h"
#include "engine/time.h"

namespace lists {
namespace {
using P = eng::PlayerPrefs;

// Text of blanks alone gives an empty string; without that early return the npos position would be
// used as a start and substr would throw.
std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Duration text as "#0.##": at most two decimals, none when whole.
std::string Seconds(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  // The decimal point stops the stripping of zeros, so "10.00" becomes "10." and then "10", not
  // "1". "0.50" becomes "0.5" and "0.00" becomes "0".
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// A player without a saved rank counts as rank 1000000.
int StoredRank() { return P::GetInt("Leaderboard_rankForYou", 1000000); }
int LevelsReached() { return std::max(P::GetInt("LevelMap_levelForYou", 0), 0); }
}  // namespace

// The whole trimmed text must be a number: "12" gives 12, while "", "12a" and "+5" give 0, since
// from_chars takes no plus sign. The field is rewritten with the value used, so the user sees what
// was understood.
int WithInputPanel::InputFieldValueAsInt() {
  const std::string t = Trimmed(text);
  int value = 0;
  const char* b = t.data();
  const char* e = t.data() + t.size();
  auto [p, ec] = std::from_chars(b, e, value);
  if (t.empty() || ec != std::errc() || p != e) {
    long long big = 0;
    auto [p2, ec2] = std::from_chars(b, e, big);
    // A whole number past the 32-bit range (the 64-bit overflow included) is "as many as fit".
    const bool whole = !t.empty() && p2 == e && (ec2 == std::errc() || ec2 == std::errc::result_out_of_range);
    // "3000000000" ends up here. The value is one below the largest int, so the index + 1 in the
    // scroll requests still fits.
    value = whole ? 2147483646 : 0;
  }
  text = std::to_string(value);
  return value;
}

// Unlike the int version, this leaves valid text as typed and rewrites the field to "0" only on
// failure. from_chars also accepts "inf" and "nan", hence the isfinite test.
float WithInputPanel::InputFieldValueAsFloat() {
  const std::string t = Trimmed(text);
  float value = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(value)) {
    text = "0";
    return 0;
  }
  return value;
}

// Keeps at most one toggle on when one is switched on. The others go off first, each with its own
// event, so listeners hear the "off" before the "on". Switching a toggle off leaves the rest
// alone, so none may be on.
void LabelWithToggles::Set(int index, bool isOn) {
  if (index < 0 || index >= static_cast<int>(subItems.size())) return;
  if (isOn)
    for (int i = 0; i < static_cast<int>(subItems.size()); ++i)
      if (i != index && subItems[static_cast<size_t>(i)].isOn) {
        subItems[static_cast<size_t>(i)].isOn = false;
        ToggleChanged.Raise(i, false);
      }
  subItems[static_cast<size_t>(index)].isOn = isOn;
  ToggleChanged.Raise(index, isOn);
}

void DrawerCommandPanel::Awake() { eng::Time::SetTargetFrameRate(60); }

void DrawerCommandPanel::Init(std::vector<ListAdapter*> adapters, bool addGravityCommand, bool addItemEdgeFreezeCommand,
                              bool addContentEdgeFreezeCommand, bool addServerDelaySetting, bool addOneItemAddRemovePanel,
                              bool addInsertRemoveAtIndexPanel) {
  adapters_.clear();
  for (ListAdapter* a : adapters) adapters_.emplace_back(a);
  settingsOrder.clear();
  if (addGravityCommand) {
    LabelWithToggles* g = AddLabelWithTogglesPanel("Gravity when content smaller than viewport", {"Start", "Center", "End"});
    eng::Ref<DrawerCommandPanel> self(this);
    // The toggle's index is cast straight to ContentGravity, so the order of the labels must match
    // the order of that enum. "Off" events are skipped, otherwise the toggle being left would set
    // its gravity too.
    g->ToggleChanged.Add([self](int index, bool isOn) {
      if (!self || !isOn) return;
      for (auto& a : self->adapters_)
        if (a) a->SetContentGravity(static_cast<ContentGravity>(index));
    });
    // The helper has put the panel in togglesPanels; ownership moves to contentGravityPanel and
    // the emptied slot is removed. The object itself stays where it is, and its label keeps its
    // place in settingsOrder.
    contentGravityPanel.reset(togglesPanels.back().release());
    togglesPanels.pop_back();
  }
  if (addItemEdgeFreezeCommand) {
    freezeItemEndEdgeToggle = std::make_unique<LabelWithToggle>(LabelWithToggle{"Freeze item end edge when expanding/collapsing"});
    settingsOrder.push_back(freezeItemEndEdgeToggle->label);
  }
  if (addContentEdgeFreezeCommand) {
    freezeContentEndEdgeToggle = std::make_unique<LabelWithToggle>(LabelWithToggle{"Freeze content end edge on add/remove/resize"});
    settingsOrder.push_back(freezeContentEndEdgeToggle->label);
  }
  if (addServerDelaySetting) {
    serverDelaySetting = std::make_unique<WithInputPanel>(WithInputPanel{"1"});
    settingsOrder.push_back("Server simulated delay:");
  }
  addRemoveOnePanel = addOneItemAddRemovePanel;
  // Goes in second place, or first if the list is still empty. The "at" entry below is inserted
  // the same way afterwards, so with all options on the order is gravity, "+1 at", "+1 tail", then
  // the rest.
  if (addOneItemAddRemovePanel) settingsOrder.insert(settingsOrder.begin() + std::min<size_t>(1, settingsOrder.size()), "+1 tail|+1 head|-1 tail|-1 head");
  addRemoveOneAtIndexPanel = addInsertRemoveAtIndexPanel;
  if (addInsertRemoveAtIndexPanel) settingsOrder.insert(settingsOrder.begin() + std::min<size_t>(1, settingsOrder.size()), "+1 at|-1 at");
  settingsOrder.push_back(galleryEffectSetting.label);
  galleryEffectSetting.value = 0.1f;
  for (auto& a : adapters_)
    if (a) a->SetGalleryEffect(galleryEffectSetting.value);
  settingsOrder.push_back(forceLowFPSSetting.label);
}

LabelWithToggles* DrawerCommandPanel::AddLabelWithTogglesPanel(const std::string& mainLabel,
                                                               const std::vector<std::string>& subItemLabels) {
  auto panel = std::make_unique<LabelWithToggles>();
  panel->mainLabel = mainLabel;
  for (const std::string& s : subItemLabels) panel->subItems.push_back({s});
  settingsOrder.push_back(mainLabel);
  togglesPanels.push_back(std::move(panel));
  // The pointer refers to the panel itself, so it survives growth of togglesPanels, but ownership
  // stays with the vector.
  return togglesPanels.back().get();
}

// The first adapter stands for all of them in the range checks, and a missing one counts as an
// empty list.
int DrawerCommandPanel::FirstCount() const {
  return adapters_.empty() || !adapters_.front() ? 0 : adapters_.front()->GetItemsCount();
}

// --- count ----------------------------------------------------------------------------------

void DrawerCommandPanel::RequestChangeItemCountToSpecified() {
  const int n = setCountPanel.InputFieldValueAsInt();
  if (ItemCountChangeRequested.Count() > 0) ItemCountChangeRequested.Raise(n);
}

void DrawerCommandPanel::RequestRefreshItemCountToSpecified() { ItemCountChangeRequested.Raise(setCountPanel.InputFieldValueAsInt()); }

// The delay field reads "0" only while the event is raised, then gets its text back. A listener
// therefore has to read the delay during the call; later it would see the old value.
void DrawerCommandPanel::RequestChangeItemCountToSpecifiedIgnoringServerDelay() {
  std::string saved;
  if (serverDelaySetting) {
    saved = serverDelaySetting->text;
    serverDelaySetting->text = "0";
  }
  RequestChangeItemCountToSpecified();
  if (serverDelaySetting) serverDelaySetting->text = saved;
}

void DrawerCommandPanel::RequestGallerySetting(float value) {
  galleryEffectSetting.value = std::clamp(value, 0.f, 1.f);
  for (auto& a : adapters_)
    if (a) a->SetGalleryEffect(galleryEffectSetting.value);
}

// --- targets --------------------------------------------------------------------------------

int DrawerCommandPanel::RankRow(int offset) { return StoredRank() + offset; }

// The row falls as the level rises: 200 levels with 30 reached give row 170. Near the top it stops
// at 5, so 198 reached gives 5 and not 2.
int DrawerCommandPanel::LevelMapInitialShowRow() {
  const int d = P::GetInt("LevelMap_levelMax", 200) - LevelsReached();
  return d > 5 ? d : 5;
}

// Lands five rows away from LevelMapSmoothRow(1), which leaves a short stretch for a smooth
// scroll. With 50 levels and 10 reached, c is 39 and the jump goes to 44. With none reached c is
// 49, and the jump goes up to 44 instead of down to 54.
int DrawerCommandPanel::LevelMapBottomMenuJumpRow() {
  const int v = LevelsReached();
  const int c = P::GetInt("LevelMap_levelMax", 50) - v - 1;
  return v == 0 ? c - 5 : c + 5;
}

int DrawerCommandPanel::LevelMapSmoothRow(int below) { return P::GetInt("LevelMap_levelMax", 50) - LevelsReached() - below; }

void DrawerCommandPanel::RequestScrollToSpecified_Rank_InitialShow() { RequestScrollTo(RankRow(-5)); }

void DrawerCommandPanel::RequestSmoothScrollToSpecified_Rank_Game_Initial() {
  const int r = StoredRank();
  // This is a jump, despite the name, to a row about a thousand away from the player's. Rank 500
  // goes to row 1508 and rank 5000 to 4008; a smooth scroll to RankRow(-2) then has 1010 rows to
  // travel up or 990 down.
  RequestScrollTo(r < 1001 ? r + 1008 : r - 992);
}

void DrawerCommandPanel::RequestSmoothScrollToSpecified_Rank_Game_Final_0() { RequestSmoothScrollTo(RankRow(-2)); }
void DrawerCommandPanel::RequestSmoothScrollToSpecified_Rank_Game_Final() { RequestSmoothScrollTo(RankRow(-2)); }
void DrawerCommandPanel::RequestSmoothScrollToSpecified_Rank_Home_BottomMenu() { RequestSmoothScrollTo(RankRow(-2)); }
void DrawerCommandPanel::RequestSmoothScrollToSpecified_Rank_Home_Panel() { RequestSmoothScrollTo(RankRow(-2)); }

void DrawerCommandPanel::RequestScrollToSpecified_Level_Map_InitialShow() { RequestScrollTo(LevelMapInitialShowRow()); }
void DrawerCommandPanel::RequestScrollToSpecified_Level_Map_Home_BottomMenu() { RequestScrollTo(LevelMapBottomMenuJumpRow()); }
void DrawerCommandPanel::RequestSmoothScrollToSpecified_Level_Map_Home_BottomMenu() { RequestSmoothScrollTo(LevelMapSmoothRow(1)); }
void DrawerCommandPanel::RequestSmoothScrollToSpecified_Level_Map_Home_Panel() { RequestSmoothScrollTo(LevelMapSmoothRow(2)); }

void DrawerCommandPanel::RequestScrollToSpecified_Collection_Home_BottomMenu(int indexYear) { RequestScrollTo(indexYear); }
void DrawerCommandPanel::RequestSmoothScrollToSpecified_Collection_Home_BottomMenu(int indexYear) {
  RequestSmoothScrollTo(indexYear);
}

void DrawerCommandPanel::RequestSmoothScrollToSpecified() { RequestSmoothScrollTo(scrollToIndex.InputFieldValueAsInt()); }

// --- scrolling ------------------------------------------------------------------------------

void DrawerCommandPanel::RequestScrollTo(int index, std::function<void()> onDone) {
  (void)onDone;  // a jump ends at once; nobody waits for it
  // Rows count from 0, so with ten items 9 is the last one accepted. Anything else is dropped
  // silently, such as a negative row from a high rank.
  if (index < 0 || adapters_.empty() || index + 1 > FirstCount()) return;
  for (auto& a : adapters_)
    if (a) a->ScrollTo(index, 0.5f, 0.5f);
}

void DrawerCommandPanel::RequestSmoothScrollTo(int index, std::function<void()> onDone) {
  // A dropped request does not call onDone either, so a caller must not depend on it for rows that
  // may be out of range.
  if (index < 0 || adapters_.empty() || index + 1 > FirstCount()) return;
  const float d = std::clamp(durationAdvPanel.InputFieldValueAsFloat(), 0.01f, 9.f);
  const float offset = std::clamp(gravityAdvPanel.InputFieldValueAsFloat(), 0.f, 1.f);
  const float pivot = std::clamp(itemPivotAdvPanel.InputFieldValueAsFloat(), 0.f, 1.f);
  // All live adapters are counted before the first scroll starts. Counting inside the loop below
  // would let one that finishes at once bring the count to zero and call onDone too early.
  auto remaining = std::make_shared<int>(0);
  for (auto& a : adapters_)
    if (a) ++*remaining;
  eng::Ref<DrawerCommandPanel> self(this);
  for (auto& a : adapters_) {
    if (!a) continue;
    a->SmoothScrollTo(
        index, d, offset, pivot,
        [self, d](float progress) {
          // The duration field doubles as a clock: with d = 2 it reads "0.5" at a quarter of the
          // way and "2" again at progress 1.
          if (self) self->durationAdvPanel.text = Seconds(d * progress);
          return true;
        },
        [remaining, onDone] {
          if (--*remaining == 0 && onDone) onDone();
        });
  }
}

// --- drawer buttons -------------------------------------------------------------------------

void DrawerCommandPanel::ClickAddTail() { AddItemRequested.Raise(FirstCount()); }
void DrawerCommandPanel::ClickAddHead() { AddItemRequested.Raise(0); }
void DrawerCommandPanel::ClickRemoveTail() {
  if (FirstCount() > 0) RemoveItemRequested.Raise(FirstCount() - 1);
}
void DrawerCommandPanel::ClickRemoveHead() {
  if (FirstCount() > 0) RemoveItemRequested.Raise(0);
}
void DrawerCommandPanel::ClickAddAtIndex() {
  const int i = addRemoveAtIndexField.InputFieldValueAsInt();
  // An index equal to the count is allowed here and adds at the end; removing needs an existing
  // item, so there the limit is one lower.
  if (i >= 0 && i <= FirstCount()) AddItemRequested.Raise(i);
}
void DrawerCommandPanel::ClickRemoveAtIndex() {
  const int i = addRemoveAtIndexField.InputFieldValueAsInt();
  if (i >= 0 && i < FirstCount()) RemoveItemRequested.Raise(i);
}

void DrawerCommandPanel::SetForceLowFPS(bool on) {
  forceLowFPSSetting.isOn = on;
  if (on) {
    rememberedFrameRate_ = eng::Time::targetFrameRate();
    eng::Time::SetTargetFrameRate(TARGET_FRAMERATE_FOR_SIMULATING_SLOW_DEVICES);
  } else if (eng::Time::targetFrameRate() == TARGET_FRAMERATE_FOR_SIMULATING_SLOW_DEVICES) {
    eng::Time::SetTargetFrameRate(rememberedFrameRate_);
  }
}

}  // namespace lists
