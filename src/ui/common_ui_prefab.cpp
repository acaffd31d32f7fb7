// The "CommonUI" template: the overlay's layout and bindings.
#include <functional>
#include <string>
#include <vector>

#include "core/utility.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/layout_group.h"
#include "engine/prefab_registry.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"
#include "ui/ui_style.h"

namespace {
using UB = eng::UIBuilder;
using eng::Color;

// The spelling must match CommonUI's field names, because EffectHolder is asked for a holder by
// field name. The last entry is therefore "_GetLighting", like the field, although its type is
// GetLightning.
constexpr const char* kEffectHolders[] = {
    "_GetItem",          "_GetStars",         "_GetLatch",         "_GetCoins_Game",  "_GetCoins_PiggyBank", "_GetStars_Game",
    "_GetCrowns_Game",   "_GetTrophy_Game",   "_GetBooster_1",     "_GetBooster_2",   "_GetBooster_3",
    "_GetBooster_1_Game", "_GetBooster_2_Game", "_GetBooster_3_Game", "_GetTutorialHand", "_GetLighting"};

// A dark translucent pill with an item icon overlapping its left end and the amount in it.
eng::Text* AddCounterPill(const std::string& name, eng::Transform* parent, float x, const std::string& icon) {
  // The two pills are placed at x 210 and 600, so with a width of 290 there is a gap of 100
  // between them. The icon is 104 square on a bar only 84 high, so it stands out above and below
  // it.
  eng::Image* pill = UB::AddImage(name, parent, UB::Anchored({0, 1}, {x, -96}, {290, 84}), eng::Sprite::Get("bar_bg"),
                                  Utility::HexToColor("2a2140").WithAlpha(0.72f));
  pill->type = eng::Image::Type::Sliced;
  // Neither the pill nor its icon takes presses, so a tap on the bar reaches whatever lies
  // beneath. A button placed on the pill still works, as it has a graphic of its own.
  pill->raycastTarget = false;
  eng::Image* glyph = UB::AddImage("Icon", pill->transform(), UB::Anchored({0, 0.5f}, {6, 2}, {104, 104}),
                                   eng::Sprite::Get(icon));
  glyph->preserveAspect = true;
  glyph->raycastTarget = false;
  glyph->gameObject()->AddComponent<eng::Shadow>()->effectColor = Color(0, 0, 0, 0.25f);
  // The large inset of 70 on the icon's side keeps long amounts from running under the icon, which
  // covers the pill's left end.
  eng::Text* amount = UiStyle::AddLabel("Text", pill->transform(), UB::Stretch(70, 24, 4, 8), "0", 48, Color::white());
  amount->gameObject()->AddComponent<eng::Shadow>()->effectColor = Color(0, 0, 0, 0.35f);
  // Only the label is handed back. The caller binds it to CoinGem and reaches the pill itself by
  // name.
  return amount;
}

#ifdef MERGEBOARD_DEVELOPER
// The action receives the overlay as an argument instead of capturing it, so the button tables
// below need no captures and AddDevPage can check that the overlay still exists before each call.
struct DevButton {
  std::string label;
  std::function<void(CommonUI&)> action;
};

// A page of the developer panel: read-outs on top, then a grid of buttons.
eng::GameObject* AddDevPage(const std::string& name, eng::Transform* parent, CommonUI* ui,
                            const std::vector<std::pair<std::string, eng::Ref<eng::Text>*>>& readouts,
                            const std::vector<DevButton>& buttons) {
  eng::GameObject* page = UB::CreateObject(name, parent, UB::Stretch(40, 40, 260, 60));
  float y = -30;
  // Each entry pairs an object name with the address of a CommonUI field, and the new label is
  // written through that address. The labels start empty. They are stacked 60 apart from -30 down:
  // three of them sit at -30, -90 and -150 and leave y at -210.
  for (auto& [label, field] : readouts) {
    *field = UiStyle::AddLabel(label, page->transform(), UB::Anchored({0.5f, 1}, {0, y}, {960, 56}), "", 34,
                               Color::white(), eng::TextAnchor::MiddleLeft);
    y -= 60;
  }
  // The grid begins 20 below the point the read-outs reached: 230 from the top of the page after
  // three read-outs, 470 after seven, 50 after none.
  eng::GameObject* grid = UB::CreateObject("Buttons", page->transform(), UB::Stretch(0, 0, -y + 20, 0));
  auto* layout = grid->AddComponent<eng::GridLayoutGroup>();
  // Two columns of 470 with a gap of 20 make 960, the width of the read-outs above. Fourteen
  // buttons fill seven rows, 7 * 100 + 6 * 18 = 808 high, which is worth checking against the page
  // height before adding more.
  layout->cellSize = {470, 100};
  layout->spacing = {20, 18};
  layout->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 2;
  layout->childAlignment = eng::TextAnchor::UpperCenter;
  eng::Ref<CommonUI> self(ui);
  for (const auto& b : buttons) {
    // The handler keeps its own copy of the action, because the button table is a temporary of the
    // AddDevPage call and is gone by the time a button is pressed.
    auto action = b.action;
    // The layout is left empty because the grid sets the place and size of its children.
    UiStyle::AddPillButton("Debug_" + b.label, grid->transform(), UB::Layout{}, Utility::HexToColor("6b6185"), b.label,
                           false,
                           [self, action] {
                             if (self) action(*self);
                           },
                           30);
  }
  return page;
}

// Adds the opener first and the panel after it, so the open panel covers the opener. The page and
// read-out fields of `ui` are filled in here, which is how CommonUI reaches them later.
void BuildDeveloperPanel(eng::Transform* root, CommonUI* ui) {
  eng::Ref<CommonUI> self(ui);
  // The hidden opener: an invisible square in the bottom-left corner.
  eng::Image* opener = UB::AddImage("Debug_Opener", root, UB::Anchored({0, 0}, {0, 0}, {130, 130}, {0, 0}),
                                    eng::Sprite::Get("white"), Color(1, 1, 1, 0));
  auto* openerButton = opener->gameObject()->AddComponent<eng::Button>();
  // Without a transition, pressing the transparent square changes nothing on screen.
  openerButton->transition = eng::Selectable::Transition::None;
  openerButton->onClick.AddListener([self] {
    if (self) self->Debug_Open_DebugPanel();
  });

  eng::Image* panel = UB::AddImage("Debug_Panel", root, UB::Stretch(), eng::Sprite::Get("white"),
                                   Utility::HexToColor("15102a").WithAlpha(0.94f));
  ui->Debug_Panel = panel->gameObject();
  UiStyle::AddLabel("Title", panel->transform(), UB::Anchored({0.5f, 1}, {0, -90}, {700, 80}), "Developer", 56,
                    Color::white());
  const char* tabs[] = {"Ads & days", "Tutorials", "Items"};
  // The tabs are centred at x -340, 0 and 340, and with a width of 320 they stand 20 apart. The
  // index is captured by value, so each button keeps its own page number after the loop has ended.
  for (int i = 0; i < 3; ++i)
    UiStyle::AddPillButton("Debug_Tab_" + std::to_string(i + 1), panel->transform(),
                           UB::Anchored({0.5f, 1}, {-340.f + 340.f * i, -190}, {320, 90}), UiStyle::Accent(), tabs[i],
                           false,
                           [self, i] {
                             if (!self) return;
                             if (i == 0) self->Debug_Open_DebugSettings_1();
                             if (i == 1) self->Debug_Open_DebugSettings_2();
                             if (i == 2) self->Debug_Open_DebugSettings_3();
                           },
                           32);
  UiStyle::AddIconButton("Debug_Close", panel->transform(), UB::Anchored({1, 1}, {-80, -90}, {110, 110}), "close",
                         UiStyle::Danger(), [self] {
                           if (self) self->Debug_Close_DebugPanel();
                         });

  // The braces pair each label name with the field it fills, and each button caption with the
  // CommonUI method it calls. A new button needs only a line here and a public method in the
  // developer block of the class.
  ui->Debug_Settings_1 = AddDevPage(
      "Debug_Settings_1", panel->transform(), ui,
      {{"textCooldownTimes_Ads", &ui->textCooldownTimes_Ads},
       {"textUnlock_DailyChallenge", &ui->textUnlock_DailyChallenge},
       {"textDailyChallenge_SpawnProbability_DoubleDice", &ui->textDailyChallenge_SpawnProbability_DoubleDice}},
      {{"Ads cooldown reset", [](CommonUI& u) { u.DebugButton_cooldownTimes_Ads_Reset(); }},
       {"Ads cooldown 90 s", [](CommonUI& u) { u.DebugButton_cooldownTimes_Ads_Set_90s(); }},
       {"Ads cooldown 200 s", [](CommonUI& u) { u.DebugButton_cooldownTimes_Ads_Set_200s(); }},
       {"Daily unlocked", [](CommonUI& u) { u.DebugButton_switch_Unlock_DailyChallenge_True(); }},
       {"Daily locked", [](CommonUI& u) { u.DebugButton_switch_Unlock_DailyChallenge_False(); }},
       {"Reload home", [](CommonUI& u) { u.DebugButton_Reload_Home_Screen(); }},
       {"Installed today", [](CommonUI& u) { u.DebugButton_Installation_Date_Today(); }},
       {"Installed 1 month ago", [](CommonUI& u) { u.DebugButton_Installation_Date_1month_ago(); }},
       {"Installed 1 year ago", [](CommonUI& u) { u.DebugButton_Installation_Date_1year_ago(); }},
       {"Daily data remove all", [](CommonUI& u) { u.DebugButton_DailyChallenge_Data_Remove_all(); }},
       {"Daily win a day", [](CommonUI& u) { u.DebugButton_DailyChallenge_Data_Win_a_day(); }},
       {"Daily selected dates", [](CommonUI& u) { u.ShowAllSelectedDates_SelectionChanged(); }},
       {"Double dice -1%", [](CommonUI& u) { u.DebugButton_DailyChallenge_SpawnProbability_Minus(); }},
       {"Double dice +1%", [](CommonUI& u) { u.DebugButton_DailyChallenge_SpawnProbability_Plus(); }}});
  // Seven read-outs take up the upper part of this page, and the eight buttons follow in four
  // rows. The hammer and shuffle read-outs are here, while the buttons named for them are on the
  // third page.
  ui->Debug_Settings_2 = AddDevPage(
      "Debug_Settings_2", panel->transform(), ui,
      {{"textTutorial_Basic", &ui->textTutorial_Basic},
       {"textTutorial_Boosters_1", &ui->textTutorial_Boosters_1},
       {"textTutorial_Boosters_2", &ui->textTutorial_Boosters_2},
       {"textBackgroundTimeLapseMinimum", &ui->textBackgroundTimeLapseMinimum},
       {"textBackgroundRunningTime", &ui->textBackgroundRunningTime},
       {"textBooster_Hammer", &ui->textBooster_Hammer},
       {"textBooster_Shuffle", &ui->textBooster_Shuffle}},
      {{"Tutorial basic off", [](CommonUI& u) { u.DebugButton_tutorial_basic_False(); }},
       {"Tutorial basic on", [](CommonUI& u) { u.DebugButton_tutorial_basic_True(); }},
       {"Tutorial boosters 1 off", [](CommonUI& u) { u.DebugButton_tutorial_boosters_1_False(); }},
       {"Tutorial boosters 1 on", [](CommonUI& u) { u.DebugButton_tutorial_boosters_1_True(); }},
       {"Tutorial boosters 2 off", [](CommonUI& u) { u.DebugButton_tutorial_boosters_2_False(); }},
       {"Tutorial boosters 2 on", [](CommonUI& u) { u.DebugButton_tutorial_boosters_2_True(); }},
       {"Time lapse 15 min", [](CommonUI& u) { u.DebugButton_time_lapse_minimum_15min(); }},
       {"Time lapse 1 min", [](CommonUI& u) { u.DebugButton_time_lapse_minimum_1min(); }}});
  // With an empty read-out list the grid starts near the top of the page. The play buttons all
  // share one method and pass it the level number.
  ui->Debug_Settings_3 = AddDevPage(
      "Debug_Settings_3", panel->transform(), ui,
      {},
      {{"Coins -1000", [](CommonUI& u) { u.DebugButton_shop_coins_minus_1000coins(); }},
       {"Coins -100", [](CommonUI& u) { u.DebugButton_shop_coins_minus_100coins(); }},
       {"Coins +100", [](CommonUI& u) { u.DebugButton_shop_coins_plus_100coins(); }},
       {"Coins +1000", [](CommonUI& u) { u.DebugButton_shop_coins_plus_1000coins(); }},
       {"Hammer -1", [](CommonUI& u) { u.DebugButton_shop_booster_minus1_hammer(); }},
       {"Hammer +1", [](CommonUI& u) { u.DebugButton_shop_booster_plus1_hammer(); }},
       {"Shuffle -1", [](CommonUI& u) { u.DebugButton_shop_booster_minus1_shuffle(); }},
       {"Shuffle +1", [](CommonUI& u) { u.DebugButton_shop_booster_plus1_shuffle(); }},
       {"Journey level +1", [](CommonUI& u) { u.DebugButton_journey_level_plus1(); }},
       {"Journey level -1", [](CommonUI& u) { u.DebugButton_journey_level_minus1(); }},
       {"Journey level reset", [](CommonUI& u) { u.DebugButton_journey_level_reset(); }},
       {"Play journey 1", [](CommonUI& u) { u.DebugButton_journey_test_play_level(1); }},
       {"Play journey 10", [](CommonUI& u) { u.DebugButton_journey_test_play_level(10); }},
       {"Play journey 50", [](CommonUI& u) { u.DebugButton_journey_test_play_level(50); }}});
}
#endif
}  // namespace

// Builds the whole tree in code. Children of the root draw in the order they are created, so the
// sequence of blocks below is also the stacking: bar, settings button, effects, toast, loading,
// fade and, in developer builds, the panel. Moving a block changes what covers what.
eng::GameObject* BuildCommonUI(eng::Transform* parent) {
  eng::GameObject* root = eng::GameObject::CreateUI("CommonUI", parent);
  // The root stays inactive while it is being built, so that CommonUI does not start before its
  // fields are bound. It is switched on as the last step.
  root->SetActive(false);
  auto* canvas = root->AddComponent<eng::Canvas>();
  // The high order places this canvas above those with a lower one; inside it, child order
  // decides.
  canvas->sortingOrder = 100;
  root->AddComponent<eng::CanvasScaler>();
  auto* ui = root->AddComponent<CommonUI>();
  eng::Transform* r = root->transform();
  // The button handlers hold this reference and test it, so a press after the overlay is destroyed
  // does nothing.
  eng::Ref<CommonUI> self(ui);

  // Coin and gem bar, top left; the coin pill's button opens the coin shop.
  eng::GameObject* bar = UB::CreateObject("CoinGem", r, UB::Stretch());
  auto* coinGem = bar->AddComponent<CoinGem>();
  coinGem->textCoin = AddCounterPill("Coin", bar->transform(), 210, "coin");
  coinGem->textGem = AddCounterPill("Gem", bar->transform(), 600, "gem");
  // The pill is looked up by the name it was given just above, so renaming "Coin" in one place
  // alone would leave the button without its parent. As a child of the pill, the button moves and
  // hides with it.
  eng::Button* coinShop = UiStyle::AddIconButton("Button_CoinShop", bar->transform()->Find("Coin"),
                                                 UB::Anchored({1, 0.5f}, {-4, 0}, {76, 76}), "shop", UiStyle::Accent(), [self] {
                                                   if (self) self->ShowCoinsShop();
                                                 });
  ui->ButtonCoinShop = coinShop->gameObject();
  // The bar has its own active state, so it remains hidden when the root is switched on, until
  // something shows it through _CoinGem.
  bar->SetActive(false);
  ui->_CoinGem = coinGem;

  eng::Button* setting = UiStyle::AddIconButton("Button_Setting", r, UB::Anchored({1, 1}, {-90, -96}, {116, 116}), "gear",
                                                Utility::HexToColor("7b6cc2"), [self] {
                                                  if (self) self->Click_PopupSetting();
                                                });
  ui->ButtonSetting = setting->gameObject();

  // Holders of the collect-effect managers; the flights draw above the bar.
  eng::GameObject* effects = UB::CreateObject("Effects", r, UB::Stretch());
  // The holders are empty full-screen objects, which gives the effects the whole screen to place
  // their flights in. They come before the toast, loading and fade blocks and so stay beneath
  // those.
  for (const char* name : kEffectHolders) UB::CreateObject(name, effects->transform(), UB::Stretch());

  // Toast: a pill that slides down out of a clipped band low on the screen, clear of the
  // titles at the top of the popups it may come with.
  eng::GameObject* toastArea = UB::CreateObject("ToastArea", r, UB::Anchored({0.5f, 0}, {0, 110}, {1080, 240}, {0.5f, 0}));
  // The mask cuts off whatever lies outside the band, and this is what hides the toast while it is
  // parked above it.
  toastArea->AddComponent<eng::RectMask2D>();
  // The toast hangs from its top edge and is 200 high. At y 200 its bottom edge just touches the
  // top of the band, so it is wholly clipped; at y 0 it lies fully inside the 240 high band.
  eng::GameObject* toast =
      UB::CreateObject("Toast", toastArea->transform(), UB::Anchored({0.5f, 1}, {0, 200}, {1000, 200}, {0.5f, 1}));
  eng::Image* pill = UiStyle::AddPanel("Pill", toast->transform(), UB::Anchored({0.5f, 1}, {0, -100}, {900, 112}),
                                       Utility::HexToColor("2a2140").WithAlpha(0.94f), 10);
  pill->sprite = eng::Sprite::Get("button");
  pill->raycastTarget = false;
  eng::Text* toastText = UiStyle::AddLabel("Text", pill->transform(), UB::Stretch(40, 40, 8, 14), "", 40, Color::white());
  // Messages may carry markup, such as colour tags, which is then rendered instead of printed.
  toastText->richText = true;
  toast->SetActive(false);
  ui->toast = toast->rectTransform();
  ui->textToast = toastText;

  // Loading spinner over a light dim.
  eng::GameObject* loadingGo = UB::CreateObject("Loading", r, UB::Stretch());
  // One alpha scales the dim, the track and the spinner together. At 0.5, for instance, the dim of
  // 0.35 shows as 0.175. It starts at 0 so that the first showing can fade in.
  auto* group = loadingGo->AddComponent<eng::CanvasGroup>();
  group->alpha = 0;
  UiStyle::AddDimmer(loadingGo->transform(), 0.35f);
  UB::AddImage("Track", loadingGo->transform(), UB::Anchored({0.5f, 0.5f}, {}, {180, 180}), eng::Sprite::Get("ring"),
               Color(1, 1, 1, 0.25f))
      ->raycastTarget = false;
  eng::Image* spinner = UB::AddImage("Spinner", loadingGo->transform(), UB::Anchored({0.5f, 0.5f}, {}, {180, 180}),
                                     eng::Sprite::Get("ring"), UiStyle::Gold());
  // The same ring sprite as the track is drawn as an arc of 0.3 * 360 = 108 degrees. Only this
  // object is bound to `loading`, so turning it moves the arc over a still track.
  spinner->type = eng::Image::Type::Filled;
  spinner->fillMethod = eng::Image::FillMethod::Radial360;
  spinner->fillAmount = 0.3f;
  spinner->raycastTarget = false;
  loadingGo->SetActive(false);
  ui->canvasGroupLoading = group;
  ui->loading = spinner->transform();

  // Full-screen fade, over everything but the developer panel.
  eng::Image* fade = UB::AddImage("Fade", r, UB::Stretch(), eng::Sprite::Get("white"), UiStyle::Dim().WithAlpha(0));
  // Besides being transparent, the fade is inactive, so it neither draws nor catches presses over
  // the whole screen while idle.
  fade->gameObject()->SetActive(false);
  ui->fade = fade;

#ifdef MERGEBOARD_DEVELOPER
  // Added last, so the opener and the panel can be used even while the fade is up.
  BuildDeveloperPanel(r, ui);
#endif
  root->SetActive(true);
  return root;
}

// Registers the builder, not a finished object: nothing is created until the template is
// instantiated, so this has to run before anyone asks for "CommonUI".
void RegisterCommonUIPrefab() { eng::PrefabRegistry::Register("CommonUI", eng::Prefab{"CommonUI", BuildCommonUI}); }
