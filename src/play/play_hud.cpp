#include "play/play_hud.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/set_theme_color.h"
#include "core/game_data.h"
#include "core/user_progress.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/font.h"
#include "engine/format.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/layout_group.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/ui_builder.h"
#include "ui/progress_bar.h"
#include "platform/localized_string.h"
#include "play/play_scene.h"
#include "play/popup_board_link.h"
#include "play/combo_effect.h"
#include "play/combo_effect_text.h"
#include "play/comment_pop.h"
#include "play/countdown_timer.h"
#include "play/ctr_game.h"
#include "play/ctr_pool.h"
#include "play/ctr_ui.h"
#include "play/floating_number.h"
#include "play/hud_overlay.h"
#include "play/score_counter.h"
#include "ui/stars_counter.h"


namespace {

using UB = eng::UIBuilder;
using eng::Color;

Color Hex(uint32_t rgb, float a = 1.f) {
  return Color::FromRGBA8(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb))
      .WithAlpha(a);
}

const Color kShadow = Hex(0x4a3b6e, 0.16f);
const Color kInk = Hex(0x4a3b6e);
const Color kWarm = Hex(0xff8a4c);
const Color kGold = Hex(0xffc83d);

eng::Font Bold() { return eng::Font::Get("Comfortaa-Bold"); }

template <class F>
std::function<void()> On(CtrUI* ui, F f) {
  eng::Ref<CtrUI> self(ui);
  return [self, f] {
    if (CtrUI* u = self.get()) (u->*f)();
  };
}

void Localize(eng::Text* text, const std::string& key) {
  eng::Ref<eng::Text> ref(text);
  auto* loc = text->gameObject()->AddComponent<platform::LocalizedString>();
  loc->SetTarget([ref](const std::string& s) {
    if (ref) ref->text = s;
  });
  loc->SetKey(key);
}

// Follows the theme's text colour (the theme's own ink for this board).
void ThemeText(eng::Graphic* g) { g->gameObject()->AddComponent<SetThemeColor>()->colorType = SetThemeColor::ColorType::Text; }

// The score's lift: a light glint under the ink on a light screen, a soft dark drop in dark mode.
class ScoreLift : public ThemeFollower {
 protected:
  void ApplyTheme(const ThemePreset&) override {
    if (auto* lift = GetComponent<eng::Shadow>())
      lift->effectColor = GameData::DarkModeOff() ? Color(1, 1, 1, 0.85f) : Color(0, 0, 0, 0.35f);
  }
};

// A light card of the play screen that turns to the field's dark colour in dark mode.
void DarkCard(eng::Image* face) { SetThemeColor::FollowDark(face, SetThemeColor::ColorType::Field); }

eng::Text* Label(const std::string& name, eng::Transform* parent, const UB::Layout& at, const std::string& text, int size,
                 Color color, eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
  eng::Text* t = UB::AddText(name, parent, at, text, size, color, align);
  t->font = Bold();
  t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
  return t;
}

// A rounded panel over a soft drop shadow: an object `name` holding "Shadow" and "Face"; the
// face is returned (content goes on it), its parent is the object to show or hide.
eng::Image* Panel(const std::string& name, eng::Transform* parent, const UB::Layout& at, Color fill,
                  const std::string& sprite = "rounded_panel", float depth = 10) {
  eng::GameObject* holder = UB::CreateObject(name, parent, at);
  eng::Image* shadow = UB::AddImage("Shadow", holder->transform(), UB::Stretch(0, 0, depth, -depth),
                                    eng::Sprite::Get(sprite), kShadow);
  shadow->type = eng::Image::Type::Sliced;
  shadow->raycastTarget = false;
  eng::Image* face = UB::AddImage("Face", holder->transform(), UB::Stretch(), eng::Sprite::Get(sprite), fill);
  face->type = eng::Image::Type::Sliced;
  face->raycastTarget = false;
  return face;
}

eng::GameObject* HolderOf(eng::Image* face) { return face->transform()->parent()->gameObject(); }

// Shows and hides another object with its own: a caption's ribbon follows the caption text,
// which the boards switch by itself.
class ShowWith : public eng::Component {
 public:
  eng::Ref<eng::GameObject> companion;
  void OnEnable() override {
    if (companion) companion->SetActive(true);
  }
  void OnDisable() override {
    if (companion) companion->SetActive(false);
  }
  bool WantsUpdate() const override { return false; }
};

// The best stage level reached, under the trophy as on the result screen: read each time its
// panel shows, and again when a stage completes.
class BestLevelText : public eng::Component {
 public:
  void OnEnable() override {
    Refresh();
    eng::Ref<BestLevelText> self(this);
    token_ = UserProgress::Current().ProgressUpdate.Subscribe([self] {
      if (self) self->Refresh();
    });
  }
  void OnDisable() override { UserProgress::Current().ProgressUpdate.Unsubscribe(token_); }
  bool WantsUpdate() const override { return false; }

 private:
  void Refresh() {
    if (auto* text = GetComponent<eng::Text>()) text->text = "Lv." + std::to_string(std::max(GameData::BestStageLevel(), 1));
  }
  EventToken token_ = 0;
};

eng::Image* Icon(const std::string& name, eng::Transform* parent, const UB::Layout& at, const std::string& sprite,
                 Color color = Color::white()) {
  eng::Image* img = UB::AddImage(name, parent, at, eng::Sprite::Get(sprite), color);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

// A round button with an icon, on a soft shadow: an object `name` holding "Shadow" and the
// button "Button"; the holder is returned.
eng::GameObject* RoundButton(const std::string& name, eng::Transform* parent, const UB::Layout& at,
                             const std::string& icon, Color color, std::function<void()> onClick) {
  eng::GameObject* holder = UB::CreateObject(name, parent, at);
  eng::Image* shadow =
      UB::AddImage("Shadow", holder->transform(), UB::Stretch(0, 0, 8, -8), eng::Sprite::Get("circle"), kShadow);
  shadow->raycastTarget = false;
  eng::Button* b = UB::AddButton("Button", holder->transform(), UB::Stretch(), eng::Sprite::Get("circle"), color, "",
                                 std::move(onClick));
  b->transition = eng::Selectable::Transition::Scale;
  Icon("Icon", b->transform(), UB::Stretch(24, 24, 24, 24), icon);
  return holder;
}

// A full-screen layer that takes every touch (an invisible image), optionally dimmed.
eng::Image* Blocker(const std::string& name, eng::Transform* parent, float dim) {
  eng::Image* img = UB::AddImage(name, parent, UB::Stretch(), eng::Sprite::Get("white"), Hex(0x2a2140, dim));
  img->raycastTarget = true;
  return img;
}

// The soft coloured glow behind the header: white, so the HUD's play-type tint colours it.
eng::Sprite BackgroundTintSprite() {
  static eng::Sprite sprite = [] {
    eng::Bitmap b;
    b.width = 8;
    b.height = 256;
    b.pixels.resize(static_cast<size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y) {
      const float t = static_cast<float>(y) / (b.height - 1);
      // strongest at the top, gone by a third of the screen, a faint lift at the bottom
      float a = t < 0.36f ? 0.42f * (1 - t / 0.36f) * (1 - t / 0.36f) : 0.f;
      if (t > 0.8f) a += 0.12f * (t - 0.8f) / 0.2f;
      const uint32_t v = static_cast<uint32_t>(a * 255.f + 0.5f);
      const uint32_t px = (v << 24) | (v << 16) | (v << 8) | v;  // premultiplied white
      std::fill_n(b.pixels.begin() + static_cast<std::ptrdiff_t>(y) * b.width, b.width, px);
    }
    return eng::Sprite::FromBitmap("hud_background_tint", std::move(b));
  }();
  return sprite;
}

FeedbackArt Art(const std::string& key, uint32_t tint) {
  FeedbackArt art;
  art.sprite = eng::Sprite::Get("button");
  art.tint = Hex(tint);
  art.textKey = key;
  return art;
}

// An image that shows feedback art: a sliced badge with its words over it.
eng::Image* ArtImage(const std::string& name, eng::Transform* parent, const UB::Layout& at, int fontSize) {
  eng::Image* img = UB::AddImage(name, parent, at, eng::Sprite::Get("button"), kWarm);
  img->type = eng::Image::Type::Sliced;
  img->raycastTarget = false;
  eng::Text* words = Label("Text", img->transform(), UB::Stretch(16, 16, 4, 12), "", fontSize, Color::white());
  auto* outline = words->gameObject()->AddComponent<eng::Outline>();
  outline->effectColor = Hex(0x4a2a1a, 0.55f);
  outline->effectDistance = {3, -3};
  return img;
}

// A banner: a ribbon with sparkles and its words; shown and faded as one group.
eng::CanvasGroup* Banner(const std::string& name, eng::Transform* parent, const std::string& words, uint32_t ribbon,
                         const std::string& icon) {
  eng::GameObject* go = UB::CreateObject(name, parent, UB::Anchored({0.5f, 0.5f}, {0, 0}, {860, 230}));
  auto* group = go->AddComponent<eng::CanvasGroup>();
  group->blocksRaycasts = false;
  eng::Transform* t = go->transform();
  Icon("Glow", t, UB::Anchored({0.5f, 0.5f}, {0, 0}, {900, 420}), "circle_soft", Hex(0xfff3c4, 0.75f));
  eng::Image* band = Panel("Ribbon", t, UB::Anchored({0.5f, 0.5f}, {0, 0}, {780, 170}), Hex(ribbon), "button", 12);
  Icon("IconLeft", t, UB::Anchored({0.5f, 0.5f}, {-360, 20}, {150, 150}), icon);
  Icon("IconRight", t, UB::Anchored({0.5f, 0.5f}, {360, 20}, {150, 150}), icon);
  for (const auto& s : {std::pair{-250.f, 100.f}, std::pair{270.f, -95.f}, std::pair{40.f, 112.f}})
    Icon("Sparkle", t, UB::Anchored({0.5f, 0.5f}, {s.first, s.second}, {56, 56}), "sparkle", kGold);
  eng::Text* text = Label("Text", band->transform(), UB::Stretch(90, 90, 0, 12), words, 84, Color::white());
  auto* outline = text->gameObject()->AddComponent<eng::Outline>();
  outline->effectColor = Hex(0x3a1f4a, 0.5f);
  outline->effectDistance = {3, -4};
  go->SetActive(false);
  return group;
}

eng::Text* LocalizedBannerText(eng::CanvasGroup* banner) {
  eng::Transform* t = banner->transform()->Find("Ribbon/Face/Text");
  return t ? t->GetComponent<eng::Text>() : nullptr;
}

// One of the HUD's small information pills: an icon and a number or word.
eng::Text* InfoPill(const std::string& name, eng::Transform* parent, const UB::Layout& at, const std::string& icon,
                    eng::Ref<eng::GameObject>& field) {
  eng::Image* pill = Panel(name, parent, at, Color(1, 1, 1, 0.92f), "button", 6);
  DarkCard(pill);
  Icon("Icon", pill->transform(), UB::Anchored({0, 0.5f}, {46, 2}, {70, 70}), icon);
  eng::Text* text = Label("Text", pill->transform(), UB::Stretch(84, 20, 4, 8), "", 40, kInk);
  ThemeText(text);
  field = HolderOf(pill);
  return text;
}

void BuildHeader(CtrUI* ui, eng::Transform* root) {
  eng::GameObject* header = UB::CreateObject("Header", root, UB::Stretch());
  eng::Transform* h = header->transform();

  // The pause button sits in the overlay's top band, between the gem counter and its gear.
  eng::Ref<CtrUI> self(ui);
  ui->ButtonPause = RoundButton("ButtonPause", h, UB::FromTopLeft(846, 96, 104, 104), "pause", Hex(0x8e7ce8), [self] {
    if (!self) return;
    self->Click_Pause();
  });

  // Row one: the top score with its crown; row two: the big score; row three: the caption.
  eng::Image* best = Panel("TopScore", h, UB::FromTopLeft(540, 190, 320, 74), Color(1, 1, 1, 0.94f), "button", 6);
  DarkCard(best);
  Icon("Crown", best->transform(), UB::Anchored({0, 0.5f}, {50, 6}, {78, 78}), "crown");
  eng::Text* top = Label("TextTopScore", best->transform(), UB::Stretch(96, 28, 4, 10), "0", 42, kInk);
  ThemeText(top);
  eng::Text* score = Label("TextScore", h, UB::FromTopLeft(540, 282, 560, 116), "0", 104, kInk);
  ThemeText(score);
  auto* lift = score->gameObject()->AddComponent<eng::Shadow>();
  lift->effectColor = Color(1, 1, 1, 0.85f);
  lift->effectDistance = {0, -6};
  score->gameObject()->AddComponent<ScoreLift>();
  auto* topCounter = top->gameObject()->AddComponent<TopScoreCounter>();
  topCounter->textTopScore = top;
  auto* scoreCounter = score->gameObject()->AddComponent<ScoreCounter>();
  scoreCounter->textScore = score;

  // The panels the boards show per play type: stars and rank beside the top score, best beside
  // the score, the challenge date beside the caption.
  eng::Text* stars = InfoPill("Panel_Star", h, UB::FromTopLeft(150, 190, 230, 74), "star_gold", ui->Panel_Star);
  stars->text = "0";
  stars->gameObject()->AddComponent<StarsCounter>();
  ui->textRank = InfoPill("Panel_Rank", h, UB::FromTopLeft(930, 190, 230, 74), "leaderboard", ui->Panel_Rank);
  {
    auto* rankButton = ui->Panel_Rank->AddComponent<eng::Button>();
    rankButton->transition = eng::Selectable::Transition::Scale;
    eng::Image* face = ui->Panel_Rank->transform()->Find("Face")->GetComponent<eng::Image>();
    face->raycastTarget = true;
    rankButton->targetGraphic = face;
    rankButton->onClick.AddListener(On(ui, &CtrUI::ShowLeaderBoard_High_Scores));
  }
  eng::Text* bestLevel = InfoPill("Panel_Best", h, UB::FromTopLeft(150, 282, 230, 74), "trophy_cup", ui->Panel_Best);
  bestLevel->gameObject()->AddComponent<BestLevelText>();
  ui->textDayMMMMd = InfoPill("Panel_dayMMMMd", h, UB::FromTopLeft(166, 364, 270, 66), "calendar", ui->Panel_dayMMMMd);
  ui->textDayMMMMd->fontSize = 32;

  // Captions, one per play type; the board writes and shows its own.
  eng::Image* ribbon = Panel("Caption", h, UB::FromTopLeft(540, 364, 300, 62), kWarm, "button", 6);
  ribbon->gameObject()->AddComponent<SetThemeColor>()->colorType = SetThemeColor::ColorType::Text;
  HolderOf(ribbon)->SetActive(false);
  eng::Text* level = Label("textCurrentLevel", h, UB::FromTopLeft(540, 361, 290, 58), "", 40, Color::white());
  level->gameObject()->AddComponent<ShowWith>()->companion = HolderOf(ribbon);
  ui->textCurrentLevel = level;
  eng::Text* daily = Label("textCurrentLevel_Daily", h, UB::FromTopLeft(560, 364, 460, 76), "", 30, kInk);
  daily->lineSpacing = 1.05f;
  ThemeText(daily);
  ui->textCurrentLevel_Daily = daily;
  eng::Text* journey = Label("textCurrentLevel_Journey", h, UB::FromTopLeft(540, 364, 700, 66), "", 42, kInk);
  ThemeText(journey);
  ui->textCurrentLevel_Journey = journey;
  for (eng::Text* t : {level, daily, journey}) t->gameObject()->SetActive(false);
  for (auto* f : {&ui->Panel_Star, &ui->Panel_Best, &ui->Panel_Rank, &ui->Panel_dayMMMMd}) (*f)->SetActive(false);
}

// The HUD's own goal counters and bars, under the captions (the boards have their own).
void BuildGoals(CtrUI* ui, eng::Transform* root) {
  eng::GameObject* goals = UB::CreateObject("Goals", root, UB::Stretch());
  eng::Transform* g = goals->transform();
  auto bar = [&](const std::string& name, eng::Ref<eng::GameObject>& field) {
    eng::GameObject* go = UB::CreateObject(name, g, UB::FromTopLeft(540, 436, 640, 46));
    eng::Image* back = UB::AddImage("Back", go->transform(), UB::Stretch(), eng::Sprite::Get("bar_bg"), Hex(0x4a3b6e, 0.18f));
    back->type = eng::Image::Type::Sliced;
    back->raycastTarget = false;
    eng::GameObject* fillArea = UB::CreateObject("Fill Area", go->transform(), UB::Stretch(4, 4, 4, 4));
    eng::Image* fill = UB::AddImage("Fill", fillArea->transform(), UB::Stretch(), eng::Sprite::Get("bar_fill"), kGold);
    fill->type = eng::Image::Type::Sliced;
    fill->raycastTarget = false;
    fill->rectTransform()->anchorMax = {0.f, 1.f};
    auto* pb = go->AddComponent<ProgressBar>();
    pb->fill = fill->rectTransform();
    pb->text = Label("Text", go->transform(), UB::Stretch(), "", 32, Color::white());
    pb->text->gameObject()->AddComponent<eng::Outline>()->effectColor = Hex(0x4a3b6e, 0.5f);
    field = go;
    go->SetActive(false);
  };
  bar("Gauge_HorizontalBar", ui->Gauge_HorizontalBar);
  bar("Goal_Score_Gauge_HorizontalBar", ui->Goal_Score_Gauge_HorizontalBar);
  ui->txtGoal_Score = Label("txtGoal_Score", ui->Goal_Score_Gauge_HorizontalBar->transform(),
                            UB::Anchored({1, 0.5f}, {60, 0}, {120, 46}), "", 34, kInk);

  ui->txtGoal_Latch = InfoPill("Goal_Latch", g, UB::FromTopLeft(540, 436, 240, 70), "trophy_cup", ui->Goal_Latch);
  ui->txtGoal_Star = InfoPill("Goal_Star", g, UB::FromTopLeft(540, 436, 240, 70), "star_gold", ui->Goal_Star);
  ui->txtGoal_Stone = InfoPill("Goal_Stone", g, UB::FromTopLeft(540, 436, 240, 70), "block_square", ui->Goal_Stone);
  eng::GameObject* blocks = UB::CreateObject("Goal_Block", g, UB::FromTopLeft(540, 436, 980, 70));
  auto* row = blocks->AddComponent<eng::HorizontalLayoutGroup>();
  row->spacing = 8;
  row->childAlignment = eng::TextAnchor::MiddleCenter;
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  ui->Goal_Block = blocks;
  for (size_t i = 0; i < 7; ++i) {
    eng::Text* count =
        InfoPill("Goal_Block_Sub_" + std::to_string(i), blocks->transform(), UB::Anchored({0, 0.5f}, {0, 0}, {132, 72}),
                 "rounded_tile", ui->Goal_Block_Sub[i]);
    count->fontSize = 30;
    ui->txtGoal_Block_Sub[i] = count;
    ui->imageGoal_Block_Sub_Checker[i] =
        Icon("Checker", ui->Goal_Block_Sub[i]->transform(), UB::Anchored({1, 1}, {-10, -10}, {40, 40}), "check", Hex(0x35bfa8));
  }
  for (auto* f : {&ui->Goal_Latch, &ui->Goal_Star, &ui->Goal_Stone, &ui->Goal_Block}) (*f)->SetActive(false);
}

// The free-coins offer: a video badge with the amount, its ring draining while the offer lasts.
void BuildRewardAdCoins(CtrUI* ui, eng::Transform* root) {
  eng::Button* button = UB::AddButton("Button_Reward_Ad_Coins", root, UB::FromTopLeft(950, 286, 140, 140),
                                      eng::Sprite::Get("circle"), Color(1, 1, 1, 0.96f), "",
                                      On(ui, &CtrUI::_OnClick_Reward_Ad_Coins));
  button->transition = eng::Selectable::Transition::Scale;
  eng::Transform* b = button->transform();
  Icon("Track", b, UB::Stretch(-8, -8, -8, -8), "ring", Hex(0x4a3b6e, 0.15f));
  eng::Image* ring = Icon("Timer", b, UB::Stretch(-8, -8, -8, -8), "ring", Hex(0x35bfa8));
  ring->preserveAspect = false;
  ring->type = eng::Image::Type::Filled;
  ring->fillMethod = eng::Image::FillMethod::Radial360;
  ring->fillOrigin = 2;
  ring->fillClockwise = false;
  Icon("Video", b, UB::Anchored({0.5f, 0.5f}, {0, 20}, {76, 76}), "video");
  eng::Image* pill = Panel("Amount", b, UB::Anchored({0.5f, 0.f}, {0, 12}, {132, 50}), kGold, "button", 4);
  Icon("Coin", pill->transform(), UB::Anchored({0, 0.5f}, {22, 2}, {42, 42}), "coin");
  ui->txt_Reward_Ad_Coins = Label("Text", pill->transform(), UB::Stretch(44, 8, 2, 7), "50", 30, Hex(0x6a3d0a));
  auto* timer = button->gameObject()->AddComponent<CountdownTimer>();
  timer->duration = 30.f;
  timer->fill = ring;
  eng::Ref<CtrUI> self(ui);
  timer->TimerEnded.Subscribe([self] {
    if (self) self->_Hide_Button_Reward_Ad_Coins();
  });
  ui->timer_Reward_Ad_Coins = timer;
  ui->Button_Reward_Ad_Coins = button->gameObject();
  button->gameObject()->SetActive(false);
}

// The tray of booster buttons: the first button has its own parent, the others share a row.
// The launcher's parents, when the scene has them, move into the tray where they stand, so
// the boards hide the tray with its buttons.
void BuildBoostersPanel(CtrUI* ui, eng::Transform* root, eng::Transform* canvas) {
  eng::Image* tray = Panel("Boosters_Panel", root, UB::FromTopLeft(540, 1640, 900, 224), Color(1, 1, 1, 0.7f),
                           "rounded_panel", 8);
  DarkCard(tray);
  eng::Transform* first = canvas->Find("BoostersParent_1");
  eng::Transform* rest = canvas->Find("BoostersParent");
  if (first && rest) {
    first->SetParent(tray->transform(), true);
    rest->SetParent(tray->transform(), true);
  } else {
    UB::CreateObject("BoostersParent_1", tray->transform(), UB::Anchored({0, 0.5f}, {150, 0}, {220, 180}));
    eng::GameObject* row = UB::CreateObject("BoostersParent", tray->transform(), UB::Anchored({0, 0.5f}, {560, 0}, {560, 180}));
    auto* layout = row->AddComponent<eng::HorizontalLayoutGroup>();
    layout->spacing = 40;
    layout->childAlignment = eng::TextAnchor::MiddleCenter;
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  }
  ui->Boosters_Panel = HolderOf(tray);
  // Drawn before the board: a pair turned upright at rest reaches down over the tray's top edge,
  // and its lower brick stays in sight.
  if (eng::Transform* board = canvas->Find("Board")) {
    eng::Transform* t = ui->Boosters_Panel->transform();
    t->SetParent(canvas, true);
    t->SetSiblingIndex(board->GetSiblingIndex());
  }
}

// The hint shown while a booster waits for its target.
eng::GameObject* BoosterHint(CtrUI* ui, eng::Transform* root, int n, const std::string& icon, const std::string& key,
                             void (CtrUI::*close)()) {
  eng::Image* panel = Panel("popupBooster_" + std::to_string(n), root, UB::FromTopLeft(540, 1462, 940, 124),
                            Color(1, 1, 1, 0.96f), "rounded_panel", 10);
  Icon("Icon", panel->transform(), UB::Anchored({0, 0.5f}, {90, 0}, {110, 110}), icon);
  eng::Text* hint = Label("Text", panel->transform(), UB::Stretch(170, 130, 10, 14), "", 38, kInk, eng::TextAnchor::MiddleLeft);
  hint->horizontalOverflow = eng::HorizontalWrapMode::Wrap;
  Localize(hint, key);
  RoundButton("Button_Close", panel->transform(), UB::Anchored({1, 0.5f}, {-70, 0}, {84, 84}), "close", Hex(0xf2729a),
              On(ui, close));
  // It explains the tap while the booster's blocker dims the screen, so it draws above it.
  auto* above = HolderOf(panel)->AddComponent<eng::Canvas>();
  above->overrideSorting = true;
  above->sortingOrder = PlayScene::kHighlightSortingOrder;
  HolderOf(panel)->SetActive(false);
  return HolderOf(panel);
}

// Full-screen layers: tap to play, the tutorial's intro, and the blocker.
void BuildScreens(CtrUI* ui, eng::Transform* root) {
  eng::Image* tap = Blocker("ScreenTapToPlay", root, 0.38f);
  auto* tapButton = tap->gameObject()->AddComponent<eng::Button>();
  tapButton->transition = eng::Selectable::Transition::None;
  tapButton->onClick.AddListener(On(ui, &CtrUI::Close_ScreenTapToPlay));
  eng::Image* pill = Panel("Pill", tap->transform(), UB::FromTopLeft(540, 1040, 620, 150), kWarm, "button", 12);
  Icon("Play", pill->transform(), UB::Anchored({0, 0.5f}, {86, 4}, {86, 86}), "play");
  // Clear of the icon, centred where the caption has always sat; a longer caption shrinks to fit.
  eng::Text* tapText = Label("Text", pill->transform(), UB::Stretch(130, 40, 4, 14), "", 58, Color::white());
  tapText->resizeTextForBestFit = true;
  tapText->resizeTextMinSize = 29;
  tapText->resizeTextMaxSize = 58;
  Localize(tapText, "Hud_TapToPlay_ID");
  Icon("Hand", tap->transform(), UB::FromTopLeft(720, 1160, 170, 170), "tap_hand");
  ui->ScreenTapToPlay = tap->gameObject();
  tap->gameObject()->SetActive(false);

  eng::Image* intro = Blocker("ScreenBlocker_Tutorial", root, 0.46f);
  auto* introButton = intro->gameObject()->AddComponent<eng::Button>();
  introButton->transition = eng::Selectable::Transition::None;
  introButton->onClick.AddListener(On(ui, &CtrUI::Click_ScreenBlocker_Tutorial));
  eng::Image* card = Panel("Card", intro->transform(), UB::FromTopLeft(540, 960, 860, 520), Color(1, 1, 1, 0.97f),
                           "rounded_panel", 16);
  const uint32_t tiles[] = {0xff9a5c, 0xff9a5c, 0xff9a5c};
  for (int i = 0; i < 3; ++i) {
    eng::Image* brick = UB::AddImage("Brick", card->transform(), UB::Anchored({0.5f, 1}, {(i - 1) * 130.f, -120}, {116, 116}),
                                     eng::Sprite::Get("rounded_tile"), Hex(tiles[i]));
    brick->raycastTarget = false;
    Label("Number", brick->transform(), UB::Stretch(), "3", 64, Color::white());
  }
  eng::Text* how = Label("Text", card->transform(), UB::Stretch(60, 60, 210, 150), "", 42, kInk);
  how->horizontalOverflow = eng::HorizontalWrapMode::Wrap;
  how->lineSpacing = 1.1f;
  Localize(how, "Hud_Tutorial_Intro_ID");
  eng::Text* start = Label("Start", card->transform(), UB::Anchored({0.5f, 0}, {0, 80}, {700, 70}), "", 44, kWarm);
  Localize(start, "Hud_Tutorial_Tap_ID");
  ui->ScreenBlocker_Tutorial = intro->gameObject();
  intro->gameObject()->SetActive(false);
}

void BuildFeedback(CtrUI* ui, eng::Transform* root) {
  eng::Image* score = ArtImage("imageScoreCommemt", root, UB::FromTopLeft(540, 760, 560, 150), 72);
  score->gameObject()->AddComponent<CommentPop>();
  ui->imageScoreCommemt = score;
  eng::Image* combo = ArtImage("imageComboCommemt", root, UB::FromTopLeft(540, 620, 600, 140), 64);
  combo->gameObject()->AddComponent<CommentPop>();
  ui->imageComboCommemt = combo;
  ui->spriteScoreComment = {Art("Comment_Great_ID", 0xff9a3c), Art("Comment_Super_ID", 0xf2729a),
                            Art("Comment_Excellent_ID", 0x35bfa8), Art("Comment_Amazing_ID", 0x8e6cf0),
                            Art("Comment_Fantastic_ID", 0x4aa8f0)};
  ui->spriteComboComment = {Art("Comment_Combo_ID", 0xffb23c), Art("Comment_NiceCombo_ID", 0xff8a4c),
                            Art("Comment_SuperCombo_ID", 0xf2729a)};
  // x1 .. x10, warming from yellow to red as the combo grows.
  const uint32_t comboColours[] = {0xffd34e, 0xffc23d, 0xffb03a, 0xff9d38, 0xff8a36,
                                   0xff7a3a, 0xf96a40, 0xf25a46, 0xea4b4c, 0xe03c52};
  ui->spriteCombo.clear();
  for (int i = 0; i < ComboEffect::kComboSprites; ++i) {
    FeedbackArt art;
    art.sprite = eng::Sprite::Get("button");
    art.tint = Hex(comboColours[i]);
    art.text = "x" + std::to_string(i + 1);
    ui->spriteCombo.push_back(art);
  }

  eng::GameObject* banners = UB::CreateObject("ComboEffectText", root, UB::FromTopLeft(540, 900, 900, 300));
  auto* bannerText = banners->AddComponent<ComboEffectText>();
  bannerText->imageLucky = Banner("imageLucky", banners->transform(), "", 0x35bfa8, "gift");
  Localize(LocalizedBannerText(bannerText->imageLucky.get()), "Banner_Lucky_ID");
  const uint32_t ribbons[] = {0xff9a3c, 0xf2729a, 0x8e6cf0, 0x4aa8f0, 0xe8505b};
  eng::Ref<eng::CanvasGroup>* fields[] = {&bannerText->imageGetStar_Double, &bannerText->imageGetStar_Triple,
                                          &bannerText->imageGetStar_Quadra, &bannerText->imageGetStar_Penta,
                                          &bannerText->imageGetStar_Hexa};
  const char* names[] = {"imageGetStar_Double", "imageGetStar_Triple", "imageGetStar_Quadra", "imageGetStar_Penta",
                         "imageGetStar_Hexa"};
  for (int i = 0; i < 5; ++i) {
    *fields[i] = Banner(names[i], banners->transform(), "", ribbons[i], "star_gold");
    eng::Text* words = LocalizedBannerText(fields[i]->get());
    const int stars = i + 2;
    eng::Ref<eng::Text> ref(words);
    auto* loc = words->gameObject()->AddComponent<platform::LocalizedString>();
    loc->SetTarget([ref, stars](const std::string& s) {
      if (ref) ref->text = eng::Format::Csharp(s, stars);
    });
    loc->SetKey("Banner_Stars_ID");
  }
  ui->_ComboEffectText = bannerText;

  ui->numberTemplate = eng::Prefab{"FloatingNumber", BuildFloatingNumber};
}

}  // namespace

CtrUI* BuildPlayHud(eng::Transform* canvas) {
  // The play-type tint.
  // Classic and the tutorial keep this soft peach; the daily challenge and journey recolour it.
  eng::Image* tint = UB::AddImage("ImageBackground", canvas, UB::Stretch(), BackgroundTintSprite(), Hex(0xffc9a0));
  tint->raycastTarget = false;
  // over the scene's own backdrop when it has one, under everything else
  eng::Transform* backdrop = canvas->Find("Background");
  tint->transform()->SetSiblingIndex(backdrop ? backdrop->GetSiblingIndex() + 1 : 0);

  eng::GameObject* hud = UB::CreateObject("CtrUI", canvas, UB::Stretch());
  hud->SetActive(false);  // the controller wakes once its fields are set
  auto* ui = hud->AddComponent<CtrUI>();
  // the popups' reports reach the board through the HUD
  hud->AddComponent<PopupBoardLink>();
  ui->ImageBackground = tint;
  ui->mainCamera = eng::Camera::main();
  eng::Transform* root = hud->transform();

  BuildHeader(ui, root);
  BuildGoals(ui, root);
  BuildRewardAdCoins(ui, root);
  BuildBoostersPanel(ui, root, canvas);
  ui->popupBooster_1 = BoosterHint(ui, root, 1, "bomb", "Booster_Explosion_Description_ID", &CtrUI::ClosePopupBooster_1);
  ui->popupBooster_2 = BoosterHint(ui, root, 2, "hammer", "Booster_ClearBrick_Description_ID", &CtrUI::ClosePopupBooster_2);
  ui->popupBooster_3 = BoosterHint(ui, root, 3, "magic_wand", "Booster_ClearNumber_Description_ID", &CtrUI::ClosePopupBooster_3);
  BuildFeedback(ui, root);
  eng::GameObject* numbers = UB::CreateObject("FloatingNumbers", root, UB::Stretch());
  (void)numbers;
  BuildScreens(ui, root);
  // The panels that the continue popup and the level-complete flow switch on; their popups
  // live on these objects.
  ui->Popup_Game_Restart = UB::CreateObject("Popup_Game_Restart", root, UB::Stretch());
  ui->Popup_Game_Restart->SetActive(false);
  eng::Image* blocker = Blocker("ScreenBlocker", root, 0.f);
  ui->ScreenBlocker = blocker->gameObject();
  blocker->gameObject()->SetActive(false);
  ui->Popup_Game_Complete = UB::CreateObject("Popup_Game_Complete", root, UB::Stretch());
  ui->Popup_Game_Complete->SetActive(false);

  // The scene's counters and combo pool.
  eng::GameObject* game = eng::GameObject::Create("CtrGame");
  game->AddComponent<CtrGame>();
  eng::GameObject* pool = eng::GameObject::Create("CtrPool");
  pool->SetActive(false);
  pool->AddComponent<CtrPool>()->pComboEffect = eng::Prefab{"ComboEffect", BuildComboEffect};
  pool->SetActive(true);

  hud->SetActive(true);
  return ui;
}
