/*
 * Builds the whole widget tree of the result screen in one pass and hands the live parts to a
 * CtrResult. Small helpers make the repeated pieces (icons, numbers, rows, badges), and the
 * builder stores the references the controller needs in its fields. The number labels start empty,
 * because no score or coin count is read here. Button presses travel the other way, through
 * callbacks that hold a checked reference to the controller. The controller's object stays
 * inactive until the last statement, so a new widget must be created and assigned before that
 * point.
 */
#include "result/result_scene.h"

#include "core/brand_art.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/layout_group.h"
#include "engine/slider.h"
#include "engine/sprite.h"
#include "engine/ui_builder.h"
#include "result/ctr_result.h"
#include "ui/ui_style.h"

namespace {

using UB = eng::UIBuilder;

// Splits 0xRRGGBB by shifting and letting the cast keep the low eight bits: 0xf3e9ff gives 0xf3,
// then 0xe9 out of 0xf3e9, then 0xff. Alpha is no part of the number; it comes from the second
// argument as a fraction, opaque by default.
eng::Color Hex(uint32_t rgb, float a = 1) {
  eng::Color c = eng::Color::FromRGBA8(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                       static_cast<uint8_t>(rgb));
  c.a = a;
  return c;
}

// Ray hits are off so that a picture lying on a button, such as the coin on the claim button, does
// not take the press meant for the button below it. With the aspect preserved, the layout is a box
// to fit into, not a size to stretch to.
eng::Image* Icon(const std::string& name, eng::Transform* parent, const UB::Layout& at, const std::string& sprite,
                 eng::Color color = eng::Color::white()) {
  eng::Image* img = UB::AddImage(name, parent, at, eng::Sprite::Get(sprite), color);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

// Creates the label without text; the caller keeps the returned pointer so that the number can be
// filled in later. The title font is set after AddLabel so that it replaces whatever font the
// label was given.
eng::Text* Value(const std::string& name, eng::Transform* parent, const UB::Layout& at, int size,
                 eng::Color color = UiStyle::Ink()) {
  eng::Text* t = UiStyle::AddLabel(name, parent, at, "", size, color);
  t->font = BrandArt::TitleFont();
  t->raycastTarget = false;
  return t;
}

// A rounded inset row with an icon, a caption and a value.
eng::Text* InfoRow(const std::string& name, eng::Transform* parent, float y, const std::string& icon,
                   const std::string& captionKey, float width = 760, float x = 0) {
  // y counts from the parent's top edge, so lower rows take more negative values. The callers step
  // by 120 and a row is 104 high, which leaves a gap of 16.
  eng::Image* row = UB::AddImage(name, parent, UB::Anchored({0.5f, 1}, {x, y}, {width, 104}), eng::Sprite::Get("button"),
                                 UiStyle::PanelInset());
  // Slicing keeps the sprite's corners at their own size, so rows 640 and 760 wide get the same
  // rounding.
  row->type = eng::Image::Type::Sliced;
  row->raycastTarget = false;
  Icon("Icon", row->transform(), UB::Anchored({0, 0.5f}, {66, 2}, {76, 76}), icon);
  UiStyle::AddLocalizedLabel("Caption", row->transform(), UB::Anchored({0, 0.5f}, {130, 0}, {330, 80}, {0, 0.5f}),
                             captionKey, 38, UiStyle::InkSoft(), eng::TextAnchor::MiddleLeft)
      ->raycastTarget = false;
  // The value hangs from the right edge by its own right side, so it ends 40 inside the row
  // whatever the width, while the icon and caption keep to the left edge.
  eng::Text* value = Value("Value", row->transform(), UB::Anchored({1, 0.5f}, {-40, 0}, {320, 80}, {1, 0.5f}), 46);
  value->alignment = eng::TextAnchor::MiddleRight;
  return value;
}

// A small badge (icon over a number) that pops in on its own.
eng::GameObject* Badge(const std::string& name, eng::Transform* parent, const UB::Layout& at, const std::string& icon,
                       eng::Color fill, eng::Ref<eng::Text>& text) {
  // One parent holds the disc, icon and number so that they can be shown, hidden or scaled as one.
  // That parent is the return value, so the number's label goes back through the reference
  // argument.
  eng::GameObject* go = UB::CreateObject(name, parent, at);
  eng::Image* disc = UB::AddImage("Disc", go->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {200, 200}),
                                  eng::Sprite::Get("rounded_tile"), fill);
  disc->raycastTarget = false;
  Icon("Icon", go->transform(), UB::Anchored({0.5f, 0.5f}, {0, 30}, {100, 100}), icon);
  text = Value("Text", go->transform(), UB::Anchored({0.5f, 0.5f}, {0, -54}, {200, 70}), 48, eng::Color::white());
  return go;
}

// Puts a badge's centre 790 below the card's top. With a width of 220, the offsets -250, 0 and 250
// used below leave 30 between neighbours.
UB::Layout BadgeAt(float x) { return UB::Anchored({0.5f, 1}, {x, -790}, {220, 200}); }

// The card, as the level-complete popup's: its centre, size, and the bottom row's centre above
// its lower edge.
constexpr float kCardCentreY = 930, kCardWidth = 900, kCardHeight = 1280, kBottomRowY = 150;

}  // namespace

// Makes a fresh camera, canvas and controller without looking for existing ones, so it expects a
// scene that has none yet.
void BuildResultScene() {
  eng::GameObject* camera = eng::GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<eng::Camera>()->backgroundColor = Hex(0xf3e9ff);

  eng::GameObject* canvas = UB::CreateCanvas("Canvas");
  eng::Transform* root = canvas->transform();
  // Added before the canvas's other children so that they are drawn over it.
  BrandArt::AddBackground(root);

  // Made inactive so every field is set before the controller's set-up runs.
  eng::GameObject* ctrObject = UB::CreateObject("CtrResult", root, UB::Stretch());
  ctrObject->SetActive(false);
  eng::Transform* c = ctrObject->transform();
  auto* ctr = ctrObject->AddComponent<CtrResult>();
  // The button callbacks capture this reference and test it before calling, so a press that
  // arrives once the controller is gone does nothing.
  eng::Ref<CtrResult> self(ctr);

  // Laid out as the level-complete popup: a card under a title ribbon across its top edge, clear
  // of the coin bar, with the claims (and, once claimed, home and replay) in its bottom row.
  eng::GameObject* container = UB::CreateObject("Container", c, UB::FromTopLeft(540, kCardCentreY, kCardWidth, kCardHeight));
  // The card's contents hang from this panel, while the ribbons hang from the container, centred
  // on its top edge. With centre 930 and height 1280 the card runs from 290 to 1570, and a ribbon
  // 150 high stands 75 above it, from 215.
  eng::Image* panel = UiStyle::AddPanel("Panel", container->transform(), UB::Stretch());
  eng::Transform* p = panel->transform();
  eng::Image* title = UB::AddImage("Ribbon", container->transform(), UB::Anchored({0.5f, 1}, {0, 0}, {760, 150}),
                                   eng::Sprite::Get("rounded_tile"), UiStyle::Accent());
  title->type = eng::Image::Type::Sliced;
  title->raycastTarget = false;
  UiStyle::AddLocalizedLabel("Title", title->transform(), UB::Stretch(20, 20, 0, 0), "Result_Title_ID", 66,
                             eng::Color::white())
      ->raycastTarget = false;
  ctr->textScore = Value("textScore", p, UB::Anchored({0.5f, 1}, {0, -215}, {800, 170}), 132);

  // A record's ribbon pops in over the title ribbon, in its place.
  eng::GameObject* ribbon = UB::CreateObject("objRibon", container->transform(), UB::Anchored({0.5f, 1}, {0, 0}, {760, 150}));
  // The object has the same anchor and size as the title ribbon, so this band covers it exactly;
  // the title does not have to be hidden for a record.
  eng::Image* band = UB::AddImage("Band", ribbon->transform(), UB::Stretch(), eng::Sprite::Get("rounded_tile"), Hex(0xff7a59));
  band->type = eng::Image::Type::Sliced;
  band->raycastTarget = false;
  Icon("StarLeft", ribbon->transform(), UB::Anchored({0, 0.5f}, {40, 10}, {120, 120}), "star_gold");
  Icon("StarRight", ribbon->transform(), UB::Anchored({1, 0.5f}, {-40, 10}, {120, 120}), "star_gold");
  // The side margins of 110 clear the stars: each is 120 wide and centred 40 from its end, so it
  // reaches 100 into the band.
  eng::Text* record = UiStyle::AddLocalizedLabel("Text", ribbon->transform(), UB::Stretch(110, 110, 0, 8),
                                                 "Result_NewRecord_ID", 60, eng::Color::white());
  record->font = BrandArt::TitleFont();
  auto* outline = record->gameObject()->AddComponent<eng::Outline>();
  outline->effectColor = Hex(0x7a2a1a, 0.45f);
  outline->effectDistance = {3, -3};
  ctr->objRibon = ribbon;

  ctr->textBestScore = InfoRow("BestScore", p, -370, "crown", "Result_BestScore_ID");
  ctr->textBestLevel = InfoRow("BestLevel", p, -490, "trophy_cup", "Result_BestLevel_ID");
  // Narrower and shifted to make room for the button beside it. It spans -380 to 260, so its left
  // edge still lines up with the 760 wide rows, and the button spans 322 to 418.
  ctr->textMyRank = InfoRow("MyRank", p, -610, "leaderboard", "Result_Rank_ID", 640, -60);
  eng::Button* board = UiStyle::AddIconButton("ButtonLeaderboard", p, UB::Anchored({0.5f, 1}, {370, -610}, {96, 96}),
                                              "leaderboard", UiStyle::Accent(), [self] {
                                                if (self) self->ShowLeaderBoard_High_Scores();
                                              });
  (void)board;

  ctr->starObject = Badge("starObject", p, BadgeAt(-250), "star_gold", Hex(0xffb84d), ctr->textStars);
  ctr->StageLevelObject = Badge("StageLevelObject", p, BadgeAt(0), "trophy_cup", Hex(0x8e7ce8), ctr->textStageLevel);

  // The bonus: the coins this game's stars earn.
  eng::GameObject* group = UB::CreateObject("Group_BonusCoins", p, BadgeAt(250));
  // The group carries the position and the badge merely fills it, so the controller can switch the
  // slot and the badge separately.
  ctr->Group_BonusCoins = group;
  eng::Ref<eng::Text> bonusText;
  ctr->coinObject = Badge("coinObject", group->transform(), UB::Stretch(), "coin", Hex(0x46c0a8), bonusText);
  ctr->textBonusCoin = bonusText;

  // The player level and its experience bar.
  eng::GameObject* lv = UB::CreateObject("PlayerLevel", p, UB::Anchored({0.5f, 1}, {0, -955}, {760, 90}));
  // The disc takes the first 90 of the row and the bar starts at 120, growing rightwards from its
  // left edge to 740.
  eng::Image* lvDisc = UB::AddImage("Disc", lv->transform(), UB::Anchored({0, 0.5f}, {45, 0}, {90, 90}),
                                    eng::Sprite::Get("circle"), UiStyle::Accent());
  lvDisc->raycastTarget = false;
  ctr->textLv = Value("textLv", lvDisc->transform(), UB::Stretch(), 44, eng::Color::white());
  eng::GameObject* bar = UB::CreateObject("slideExpBar", lv->transform(), UB::Anchored({0, 0.5f}, {120, 0}, {620, 44}, {0, 0.5f}));
  eng::Image* bg = UB::AddImage("Background", bar->transform(), UB::Stretch(), eng::Sprite::Get("bar_bg"),
                                Hex(0x4a3b6e, 0.14f));
  bg->type = eng::Image::Type::Sliced;
  eng::GameObject* fillArea = UB::CreateObject("Fill Area", bar->transform(), UB::Stretch());
  eng::Image* fill = UB::AddImage("Fill", fillArea->transform(), UB::Stretch(), eng::Sprite::Get("bar_fill"), UiStyle::Accent());
  fill->type = eng::Image::Type::Sliced;
  auto* slider = bar->AddComponent<eng::Slider>();
  // The slider resizes this rectangle inside the fill area as its value changes, so the fill's own
  // stretch layout is just a starting point.
  slider->fillRect = fill->rectTransform();
  slider->SetInteractable(false);
  // The bar only displays progress. Without a transition the slider does not tint itself as
  // disabled when it is made non-interactable.
  slider->transition = eng::Selectable::Transition::None;
  ctr->slideExpBar = slider;
  ctr->levelupText = UiStyle::AddLocalizedLabel("levelupText", lv->transform(), UB::Anchored({0.5f, 1}, {60, 50}, {400, 60}),
                                                "Result_LevelUp_ID", 40, UiStyle::Warm());

  // The bottom row: the claims side by side (the plain one alone, centred, without a video);
  // home and replay take the row once the bonus is paid, or at once without one.
  eng::GameObject* claims = UB::CreateObject("Claims", p, UB::Anchored({0.5f, 0}, {0, kBottomRowY}, {800, 160}));
  // The group places its active children only. Two claims need 380 + 30 + 380 = 790 of the 800
  // available; with the video claim inactive, the plain one is centred by itself.
  auto* row = claims->AddComponent<eng::HorizontalLayoutGroup>();
  row->spacing = 30;
  row->childAlignment = eng::TextAnchor::MiddleCenter;
  // Neither controlling nor expanding the children keeps the buttons at the 380 by 150 they are
  // given below.
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  // The size given here counts, but the layout group decides the position, which is why both
  // claims can ask for the centre.
  eng::Button* claim = UiStyle::AddPillButton("buttonClaim", claims->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {380, 150}),
                                              UiStyle::Warm(), "", false, [self] {
                                                if (self) self->Claim_bonusCoins();
                                              });
  Icon("Coin", claim->transform(), UB::Anchored({0.5f, 0.5f}, {-100, 4}, {90, 90}), "coin");
  ctr->textBonusCoin_Claim = Value("Amount", claim->transform(), UB::Anchored({0.5f, 0.5f}, {50, 4}, {200, 100}), 60,
                                   eng::Color::white());
  ctr->buttonClaim = claim;

  eng::Button* ads = UiStyle::AddPillButton("buttonClaim_Ads", claims->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {380, 150}),
                                            UiStyle::Accent(), "", false, [self] {
                                              if (self) self->Click_ClaimRewardAds();
                                            });
  // Icon, ratio, coin and amount share one button 190 wide to each side of its centre; the amount,
  // centred at 112 and 130 wide, ends at 177.
  Icon("Video", ads->transform(), UB::Anchored({0.5f, 0.5f}, {-130, 4}, {80, 80}), "video");
  ctr->textBonusCoin_Ads_Ratio = Value("Ratio", ads->transform(), UB::Anchored({0.5f, 0.5f}, {-50, 4}, {90, 90}), 46,
                                       eng::Color::white());
  Icon("Coin", ads->transform(), UB::Anchored({0.5f, 0.5f}, {20, 4}, {64, 64}), "coin");
  ctr->textBonusCoin_Claim_Ads = Value("Amount", ads->transform(), UB::Anchored({0.5f, 0.5f}, {112, 4}, {130, 90}), 50,
                                       eng::Color::white());
  // Large bonuses shrink to fit their buttons rather than wrap.
  for (eng::Text* amount : {ctr->textBonusCoin_Claim.get(), ctr->textBonusCoin_Claim_Ads.get()}) {
    // Each amount keeps its own upper limit, 60 on the plain button and 50 on the video one, and
    // may shrink down to 28.
    amount->resizeTextForBestFit = true;
    amount->resizeTextMinSize = 28;
    amount->resizeTextMaxSize = amount->fontSize;
  }
  ctr->buttonClaim_Ads = ads;
  // Starts hidden, so the plain claim has the row to itself until this one is activated.
  ads->gameObject()->SetActive(false);

  // Home and replay sit at the same height as the claims and overlap them, so the two sets must
  // not be shown at the same time.
  ctr->buttonHome = UiStyle::AddIconButton("buttonHome", p, UB::Anchored({0.5f, 0}, {-130, kBottomRowY}, {170, 170}), "home",
                                           UiStyle::Warm(), [self] {
                                             if (self) self->Button_ClickHome();
                                           });
  ctr->buttonRestart = UiStyle::AddIconButton("buttonRestart", p, UB::Anchored({0.5f, 0}, {130, kBottomRowY}, {170, 170}),
                                              "restart", UiStyle::Accent(), [self] {
                                                if (self) self->Button_ClickReplay();
                                              });

  // The journey's caption and the leaderboard card; the play type decides which shows.
  eng::Image* journey = UB::AddImage("Object_Normal", c, UB::FromTopLeft(540, 1660, 520, 90), eng::Sprite::Get("button"),
                                     Hex(0xffffff, 0.9f));
  // This caption and the leaderboard card below it occupy the same rectangle, 45 under the card's
  // lower edge. The caption starts hidden and the other is left active, so they do not overlap
  // before the controller chooses.
  journey->type = eng::Image::Type::Sliced;
  UiStyle::AddLocalizedLabel("Text", journey->transform(), UB::Stretch(20, 20, 0, 6), "Result_Journey_ID", 40);
  journey->gameObject()->SetActive(false);
  ctr->Object_Normal = journey->gameObject();
  eng::Image* lb = UB::AddImage("Leaderboard_Normal", c, UB::FromTopLeft(540, 1660, 520, 90), eng::Sprite::Get("button"),
                                Hex(0xffffff, 0.9f));
  lb->type = eng::Image::Type::Sliced;
  Icon("Icon", lb->transform(), UB::Anchored({0, 0.5f}, {56, 0}, {64, 64}), "leaderboard");
  UiStyle::AddLocalizedLabel("Text", lb->transform(), UB::Stretch(100, 20, 0, 6), "Result_Rank_ID", 40);
  ctr->Leaderboard_Normal = lb->gameObject();

  // Must stay last: activation lets the controller's set-up run, and it may then rely on the
  // fields assigned above.
  ctrObject->SetActive(true);
}
