#pragma once
// The avatar carousel of the profile page. At rest only the chosen icon shows, in the middle
// frame; in choosing mode every icon shows, a drag steps one icon left or right, and the buttons
// under it choose the middle icon or buy it (coins, gems or a rewarded video). Icon 0 is always
// owned; a bought icon stays owned ("Icon_Unlock" + index).
#include <functional>
#include <string>
#include <vector>

#include "engine/event_system.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/text.h"

enum class CostType { Default = 0, Coin = 1, Gem = 2, Ads = 3 };

// The icons as the designers list them ("Store/Avatars"): sprite, price kind and price.
struct AvatarEntry {
  std::string sprite;
  CostType cost = CostType::Default;
  int price = 0;
};
namespace AvatarCatalog {
// Read once; a missing or bad file gives the eight built-in icons, an unknown price kind or a
// negative price makes that icon a free one, with a log line.
const std::vector<AvatarEntry>& All();
// The sprite of icon `index`; icon 0's for an index outside the list.
std::string SpriteFor(int index);
}  // namespace AvatarCatalog

class PanelMyPageScroll;

class PanelMyPageScrollContent : public eng::Component {
 public:
  eng::Ref<eng::GameObject> selectFrame;
  eng::Ref<PanelMyPageScroll> panelMyPageScroll;
  int id = 0;
  CostType costType = CostType::Default;
  int cost = 0;

  void InIt(PanelMyPageScroll* owner, int id);
  void Active(float time);
  void Deactive(float time);
  void Select();
  void Deselect();
  void OffSelectFrame();
  void OnSelectFrame();
  // The shortage replies of the buy button.
  void BuyItem();
  bool WantsUpdate() const override { return false; }
};

class PanelMyPageScroll : public eng::Component,
                          public eng::IPointerDownHandler,
                          public eng::IDragHandler,
                          public eng::IPointerUpHandler {
 public:
  static constexpr float kStepPixels = 50;
  static constexpr const char* kNotEnoughGem = "Not enough gem.";

  bool isAnim = false;
  bool isDragging = false;
  eng::Vector2 firstPos;
  eng::Ref<eng::RectTransform> contentTransform;
  float contentSizeWidth = 260;
  eng::Ref<eng::Transform> centerTransform;
  int selectNum = 0;
  std::vector<eng::Ref<PanelMyPageScrollContent>> contents;
  eng::Ref<PanelMyPageScrollContent> selectIcon;
  bool isOn = false;
  eng::Ref<eng::GameObject> btnSelect, btnSelected;
  eng::Ref<eng::GameObject> btnBuyCoin, btnBuyGem, btnBuyAds;
  eng::Ref<eng::Text> textCostGem, textCostCoin, textAds;
  // Called when an icon was chosen or bought and the carousel went back to rest.
  std::function<void()> onRest;

  static std::string UnlockKey(int id) { return "Icon_Unlock" + std::to_string(id); }
  static bool IsOwned(int id);

  void SetData();
  void OnScroll();
  void OffScroll();
  void SetButtons();
  void SetMoveX();
  void UnlockIconByNum(int id);
  void Click_Select();
  void Click_Buy();
  // Buys the middle icon at its price; a coin or gem purchase pays and owns the icon in one
  // store batch, a video icon is owned once its video was watched to the end.
  void BuyItem();

  void OnPointerDown(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  bool WantsUpdate() const override { return false; }

  static constexpr const char* kPlacementPrefix = "RV_profile_avatar_";

 private:
  PanelMyPageScrollContent* At(int i) const;
  void Own(int id);
  void VideoClosed(int id, bool watched);
};
