/*
 * Builds the start, challenge and exchange panels in code, along with two of the buttons that open
 * them. Card gives each panel an inactive root holding a dimmer, a CanvasGroup and a centred card,
 * and the panel component sits on that root, so switching the root off hides everything at once.
 * The builders then fill the card, hand the labels and pictures to the component's fields, and
 * wire buttons to its methods through a checked Ref. For the two panels that start a game, a
 * prepare callback stores the mode and level in GameManager, and the panel runs it just before
 * loading the play scene.
 */
#include "home/profile/start_panels_layout.h"

#include <algorithm>
#include <string>

#include "core/brand_art.h"
#include "core/game_manager.h"
#include "core/user_progress.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/sprite.h"
#include "engine/ui_builder.h"
#include "home/ctr_home.h"
#include "home/profile/start_panels.h"
#include "ui/ui_style.h"

namespace StartPanels {
namespace {
using UB = eng::UIBuilder;
using eng::Color;

// An empty key makes a plain label whose text is written later by code, such as the level, the
// prices and the challenge count. With a key the text comes from localization. The title font is
// set afterwards in both cases.
eng::Text* Label(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& key, int size,
                 Color color) {
  eng::Text* t = key.empty() ? UiStyle::AddLabel(name, parent, l, "", size, color)
                             : UiStyle::AddLocalizedLabel(name, parent, l, key, size, color);
  t->font = BrandArt::TitleFont();
  return t;
}

eng::Image* Picture(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& sprite,
                    Color color = Color::white()) {
  eng::Image* img = UB::AddImage(name, parent, l, eng::Sprite::Get(sprite), color);
  img->preserveAspect = true;
  // Pictures also sit on top of buttons, such as the gem on a buy button, and must not catch the
  // press meant for the button below.
  img->raycastTarget = false;
  return img;
}

// A dimmed full-screen root with a centred card; the root is wired inactive.
eng::Transform* Card(const std::string& name, eng::Transform* parent, eng::Vector2 size, eng::GameObject** rootOut,
                     eng::CanvasGroup** groupOut) {
  eng::GameObject* root = UB::CreateObject(name, parent, UB::Stretch());
  // Switched off before the children and the panel component are added, so nothing shows until a
  // button opens the panel.
  root->SetActive(false);
  // Added before the card, which makes it the earlier sibling and keeps the dimming behind the
  // card. Both are under the root that carries the CanvasGroup, so they fade together.
  UiStyle::AddDimmer(root->transform());
  *groupOut = root->AddComponent<eng::CanvasGroup>();
  eng::Image* card = UiStyle::AddPanel("Panel", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, size));
  *rootOut = root;
  return card->transform();
}
}  // namespace

PanelStart* BuildPanelStart(eng::Transform* popups) {
  eng::GameObject* root = nullptr;
  eng::CanvasGroup* group = nullptr;
  eng::Transform* c = Card("PanelStart", popups, {780, 620}, &root, &group);
  auto* panel = root->AddComponent<PanelStart>();
  // Show and Close fade this group; with none set, Close would skip the fade and hide the panel at
  // once.
  panel->canvasGroup = group;
  Label("Title", c, UB::Anchored({0.5f, 1}, {0, -90}, {600, 90}), "Home_Classic_ID", 64, BrandArt::Ink());
  // Left empty here, because onShow below fills it in on each showing.
  eng::Text* level = Label("Level", c, UB::Anchored({0.5f, 1}, {0, -210}, {600, 80}), "", 56, UiStyle::Warm());
  // The callbacks below are kept by the buttons and the panel, so they hold Refs and test them
  // before use instead of keeping raw pointers.
  eng::Ref<PanelStart> ref(panel);
  eng::Ref<eng::Text> levelRef(level);
  UiStyle::AddPillButton("Btn_PanelStart_Play", c, UB::Anchored({0.5f, 0}, {0, 130}, {460, 140}), UiStyle::Warm(), "Button_PLAY_ID", true,
                         [ref] {
                           if (ref) ref->SetPanelStart();
                         });
  UiStyle::AddIconButton("Btn_PanelStart_Close", c, UB::Anchored({1, 1}, {-60, -60}, {90, 90}), "close", UiStyle::Danger(), [ref] {
    if (ref) ref->Close();
  });
  // Classic at the player's stage level, on that level's board size.
  panel->prepare = [] {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Both mode fields get the same value, 0 for Classic here and 2 for the journey in the
    // challenge panel, so neither keeps the mode of an earlier game.
    gm->game_mode = 0;
    gm->game_mode_old = 0;
    gm->game_mode_size = CtrHome::ClassicSizeStep(UserProgress::Current().Stage_Level());
    gm->SetGameStatus(GameManager::GameState::Home_Button_Play);
  };
  // The level shown is read each time the panel is shown.
  panel->onShow = [levelRef] {
    // The shown level is never below 1: a stored level of 0 reads "Lv.1", and 7 reads "Lv.7".
    if (levelRef) levelRef->text = "Lv." + std::to_string(std::max(1, UserProgress::Current().Stage_Level()));
  };
  return panel;
}

PanelChallenge* BuildPanelChallenge(eng::Transform* popups) {
  eng::GameObject* root = nullptr;
  eng::CanvasGroup* group = nullptr;
  eng::Transform* c = Card("PanelChallenge", popups, {820, 820}, &root, &group);
  auto* panel = root->AddComponent<PanelChallenge>();
  panel->canvasGroup = group;
  Label("Title", c, UB::Anchored({0.5f, 1}, {0, -90}, {640, 90}), "Levels_Tab_Challenges_ID", 60, BrandArt::Ink());
  Label("MadeLabel", c, UB::Anchored({0.5f, 1}, {0, -190}, {640, 60}), "Challenge_Made_ID", 38, BrandArt::InkSoft());
  Picture("Trophy", c, UB::Anchored({0.5f, 1}, {-70, -290}, {90, 90}), "trophy_gold");
  // Starts empty; Open writes the current count into it, so 12 challenges made reads "x 12".
  panel->NumberOfMade = Label("NumberOfMade", c, UB::Anchored({0.5f, 1}, {60, -290}, {200, 90}), "", 60, BrandArt::Ink());
  eng::Ref<PanelChallenge> ref(panel);
  UiStyle::AddPillButton("Btn_PanelChallenge_Play", c, UB::Anchored({0.5f, 0}, {0, 260}, {460, 130}), UiStyle::Warm(), "Button_PLAY_ID",
                         true, [ref] {
                           if (ref) ref->SetPanelStart();
                         });
  UiStyle::AddPillButton("Btn_PanelChallenge_Prizes", c, UB::Anchored({0.5f, 0}, {-180, 100}, {320, 110}), UiStyle::Accent(),
                         "Challenge_Prizes_ID", true, [ref] {
                           if (ref) ref->ShowPopupPrizeTable_Challenge();
                         }, 38);
  UiStyle::AddPillButton("Btn_PanelChallenge_Home", c, UB::Anchored({0.5f, 0}, {180, 100}, {320, 110}), UiStyle::Accent(), "Menu_Home_ID",
                         true, [ref] {
                           if (ref) ref->Click_Home();
                         }, 38);
  UiStyle::AddIconButton("Btn_PanelChallenge_Close", c, UB::Anchored({1, 1}, {-60, -60}, {90, 90}), "close", UiStyle::Danger(), [ref] {
    if (ref) ref->Hide();
  });
  // The prize table: what the journey pays along the way.
  eng::Image* table = UiStyle::AddPanel("PopupPrizeTable_Challenge", c, UB::Stretch(40, 40, 160, 60), UiStyle::PanelInset(), 0);
  // The table is created after the card's own labels and buttons, so as the last sibling it covers
  // them while it is open. Being a child of the card, it also disappears with the panel.
  Picture("Chest", table->transform(), UB::Anchored({0.5f, 1}, {0, -140}, {180, 180}), "chest_closed");
  Label("Text", table->transform(), UB::Anchored({0.5f, 0.5f}, {0, -40}, {680, 160}), "Challenge_Prize_Text_ID", 40, BrandArt::Ink());
  UiStyle::AddPillButton("Btn_PrizeTable_Close", table->transform(), UB::Anchored({0.5f, 0}, {0, 90}, {300, 110}), UiStyle::Accent(),
                         "Popup_Settings_OK_ID", true, [ref] {
                           if (ref) ref->HidePopupPrizeTable_Challenge();
                         }, 38);
  // Starts hidden whatever the root's state, since opening the panel activates only the root.
  table->gameObject()->SetActive(false);
  // The panel needs this reference to show and hide the table, and to let Escape close the table
  // before the panel itself.
  panel->PopupPrizeTable_Challenge = table->gameObject();
  // The next journey level; past the last one the journey waits for more levels.
  panel->prepare = [] {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const int max = gm->levelForYou_LevelMapMax;
    gm->game_mode = 2;
    gm->game_mode_old = 2;
    // Capped at the last level when a maximum is known: with a maximum of 40, a next level of 12
    // stays 12 and 41 becomes 40. A maximum of 0 or less means no cap, because min would otherwise
    // force the level down to it.
    gm->level_Journery = max > 0 ? std::min(CtrHome::NextJourneyLevel(), max) : CtrHome::NextJourneyLevel();
    gm->SetGameStatus(GameManager::GameState::Home_Button_Play);
  };
  return panel;
}

PanelShop* BuildPanelShop(eng::Transform* popups) {
  eng::GameObject* root = nullptr;
  eng::CanvasGroup* group = nullptr;
  eng::Transform* c = Card("PanelShop", popups, {900, 1100}, &root, &group);
  auto* panel = root->AddComponent<PanelShop>();
  // PanelShop declares no group of its own; this field comes from PanelBase.
  panel->canvasGroup = group;
  Label("Title", c, UB::Anchored({0.5f, 1}, {0, -90}, {700, 90}), "Shop_GemExchange_ID", 60, BrandArt::Ink());
  eng::Ref<PanelShop> ref(panel);
  UiStyle::AddIconButton("Btn_PanelShop_Close", c, UB::Anchored({1, 1}, {-60, -60}, {90, 90}), "close", UiStyle::Danger(), [ref] {
    if (ref) ref->Close();
  });
  // One row for each entry in the panel's price arrays, so this count has to change together with
  // them. Rows sit at -270, -520 and -770; a step of 250 with a height of 210 leaves a gap of 40.
  for (int i = 0; i < 3; ++i) {
    eng::Image* row = UiStyle::AddPanel("Pack_" + std::to_string(i), c, UB::Anchored({0.5f, 1}, {0, -270 - i * 250.f}, {780, 210}),
                                        UiStyle::PanelInset(), 0);
    eng::Transform* r = row->transform();
    eng::Image* coin = Picture("Coin", r, UB::Anchored({0, 0.5f}, {90, 0}, {110, 110}), "coin");
    // Pushed in row order, so the index equals the pack id. BuySuccess uses this position as the
    // place the coins fly from.
    panel->listTransformCoin.push_back(coin->transform());
    // Value and cost labels stay blank until PanelShop::Open writes the numbers from its arrays,
    // which keeps the amounts in one place.
    panel->textCoinValue.push_back(Label("Value", r, UB::Anchored({0, 0.5f}, {260, 0}, {200, 90}), "", 58, UiStyle::Gold()));
    // The row number is captured by value, so each button keeps its own pack id after the loop has
    // moved on.
    eng::Button* buy = UiStyle::AddPillButton("Btn_BuyCoin_" + std::to_string(i), r, UB::Anchored({1, 0.5f}, {-170, 0}, {280, 120}),
                                              Color::FromRGBA8(0x5b, 0x8d, 0xef), "", false, [ref, i] {
                                                if (ref) ref->Click_BuyCoin(i);
                                              });
    Picture("Gem", buy->transform(), UB::Anchored({0, 0.5f}, {60, 4}, {70, 70}), "gem");
    panel->textCoinCost.push_back(Label("Cost", buy->transform(), UB::Anchored({0.5f, 0.5f}, {30, 4}, {160, 80}), "", 50, Color::white()));
  }
  return panel;
}

// The parent lies outside the panel, so the button stays usable while the panel is hidden.
void AddChallengeButton(eng::Transform* parent, PanelChallenge* panel) {
  eng::Ref<PanelChallenge> ref(panel);
  UiStyle::AddIconButton("Btn_Challenges_Info", parent, UB::Anchored({1, 0}, {-80, 80}, {120, 120}), "trophy_cup", UiStyle::Warm(), [ref] {
    if (ref) ref->Open();
  });
}

void AddExchangeButton(eng::Transform* parent, PanelShop* panel) {
  eng::Ref<PanelShop> ref(panel);
  eng::Button* b = UiStyle::AddPillButton("Btn_GemExchange", parent, UB::FromTopLeft(540, 1640, 560, 110), Color::FromRGBA8(0x5b, 0x8d, 0xef),
                                          "Shop_GemExchange_ID", true, [ref] {
                                            if (ref) ref->Open();
                                          }, 40);
  // Parented to the button so that it moves and hides with it. The caption is then inset by the
  // same 104 on two sides, which clears the gem and keeps the text centred.
  Picture("Gem", b->transform(), UB::Anchored({0, 0.5f}, {60, 4}, {70, 70}), "gem");
  // the caption stays clear of the gem in every language
  if (eng::Transform* caption = b->transform()->Find("Text"))
    UB::Apply(caption->gameObject()->rectTransform(), UB::Stretch(104, 104, 6, 14));
}

}  // namespace StartPanels
