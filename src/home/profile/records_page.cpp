/*
 * Builds the records tab and the ranking panel. BuildRecordTab leaves the value labels empty and
 * stores references to them in the given CtrHome, which must exist, as its fields are addressed at
 * once; taps go back to it through a tested reference. BuildPanelRanking makes hidden rows and
 * hands them to PanelRanking, which fills and shows them when opened. Medals and the pointing hand
 * start hidden as well, so whoever holds their references decides when they appear.
 */
#include "home/profile/records_page.h"

#include <string>

#include "core/brand_art.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"
#include "home/ctr_home.h"
#include "home/profile/rainbow_text.h"
#include "home/profile/ranking_list.h"
#include "ui/ui_style.h"

namespace RecordsPage {
namespace {
using UB = eng::UIBuilder;
using eng::Color;

const Color kGold = Color::FromRGBA8(0xf5, 0xc2, 0x3a);
const Color kSilver = Color::FromRGBA8(0xb8, 0xc2, 0xcc);
const Color kBronze = Color::FromRGBA8(0xd0, 0x8a, 0x55);

// An empty key makes a label whose text is set later, any other key a translated caption.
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
  img->raycastTarget = false;
  return img;
}

eng::Image* Inset(const std::string& name, eng::Transform* parent, const UB::Layout& l) {
  eng::Image* img = UiStyle::AddPanel(name, parent, l, UiStyle::PanelInset(), 0);
  img->raycastTarget = false;
  return img;
}

// A gold, silver or bronze disc with a star: the rank medals.
eng::GameObject* Medal(const std::string& name, eng::Transform* parent, const UB::Layout& l, Color c) {
  eng::Image* disc = Picture(name, parent, l, "circle", c);
  // Insets of a fifth on each side leave the star three fifths of the disc: 24 off each side of a
  // 120 disc gives 72. The figures come from l.size, so the layout passed in must carry a real
  // size.
  Picture("Star", disc->transform(), UB::Stretch(l.size.x * 0.2f, l.size.x * 0.2f, l.size.y * 0.2f, l.size.y * 0.2f),
          "star", Color::white());
  disc->gameObject()->SetActive(false);
  return disc->gameObject();
}
}  // namespace

eng::GameObject* BuildRecordTab(CtrHome* ctr, eng::Transform* parent) {
  eng::GameObject* tab = UB::CreateObject("Panel_Record", parent, UB::Stretch(24, 24, 24, 24));
  eng::Transform* t = tab->transform();
  eng::Ref<CtrHome> ref(ctr);

  // Stars won today, this week, this month and this year.
  const struct {
    const char* key;
    eng::Ref<eng::Text>* field;
  } periods[] = {{"Records_Today_ID", &ctr->textStars_Today},
                 {"Records_ThisWeek_ID", &ctr->textStars_ThisWeek},
                 {"Records_ThisMonth_ID", &ctr->textStars_ThisMonth},
                 {"Records_ThisYear_ID", &ctr->textStars_ThisYear}};
  // Cells are 212 wide at a step of 228, which leaves gaps of 16. The table holds pointers to the
  // CtrHome fields, so its order decides which period lands in which cell.
  for (int i = 0; i < 4; ++i) {
    eng::Image* cell = Inset("Record_" + std::to_string(i), t, UB::FromTopLeft(114 + i * 228.f, 100, 212, 180));
    Label("Label", cell->transform(), UB::Anchored({0.5f, 1}, {0, -36}, {200, 44}), periods[i].key, 28, BrandArt::InkSoft());
    Picture("Star", cell->transform(), UB::Anchored({0.5f, 0}, {-58, 58}, {50, 50}), "star_gold");
    *periods[i].field = Label("Value", cell->transform(), UB::Anchored({0.5f, 0}, {26, 58}, {130, 70}), "", 50, BrandArt::Ink());
  }

  // Merges that made 2 to 6 stars at once.
  eng::Image* merges = Inset("Merges", t, UB::FromTopLeft(456, 300, 912, 160));
  Label("Label", merges->transform(), UB::Anchored({0.5f, 1}, {0, -30}, {880, 40}), "Records_Merges_ID", 28, BrandArt::InkSoft());
  // Emptied first, so that building the tab again replaces the references; otherwise the new
  // labels would follow the old ones and positions would no longer match.
  ctr->textStars_Multiple.clear();
  // Position i stands for merges of i + 2 stars: textStars_Multiple[0] belongs to x2 and [4] to
  // x6. The last column is at 816, and its count label ends at 905, just inside the 912 wide
  // panel.
  for (int i = 0; i < 5; ++i) {
    const float x = 96 + i * 180.f;
    Label("Stars", merges->transform(), UB::Anchored({0, 0}, {x - 36, 52}, {80, 56}), "", 34, UiStyle::Gold())->text =
        "x" + std::to_string(i + 2);
    ctr->textStars_Multiple.push_back(
        Label("Count_" + std::to_string(i + 2), merges->transform(), UB::Anchored({0, 0}, {x + 44, 52}, {90, 56}), "", 40,
              BrandArt::Ink()));
  }

  // Trophy totals over every month since the first.
  eng::Image* trophies = Inset("Trophies", t, UB::FromTopLeft(456, 480, 912, 170));
  Label("Label", trophies->transform(), UB::Anchored({0.5f, 1}, {0, -30}, {880, 40}), "Records_Trophies_ID", 28,
        BrandArt::InkSoft());
  const struct {
    const char* sprite;
    eng::Ref<eng::Text>* field;
  } totals[] = {{"trophy_gold", &ctr->textnumberOfTrophies_Gold_Total},
                {"trophy_silver", &ctr->textnumberOfTrophies_Silver_Total},
                {"trophy_bronze", &ctr->textnumberOfTrophies_Bronze_Total}};
  for (int i = 0; i < 3; ++i) {
    // Columns stand at 170, 460 and 750, with the icon centred 50 to the left and the total 50 to
    // the right.
    const float x = 170 + i * 290.f;
    Picture(totals[i].sprite, trophies->transform(), UB::Anchored({0, 0}, {x - 50, 62}, {90, 90}), totals[i].sprite);
    *totals[i].field = Label("Total", trophies->transform(), UB::Anchored({0, 0}, {x + 50, 62}, {110, 70}), "", 50,
                             BrandArt::Ink());
  }

  // The best-levels rank: a tap opens that board (signing in first when needed).
  eng::Button* widget = UB::AddButton("SubPanel_Leaderboard_Best_Levels", t, UB::FromTopLeft(456, 690, 912, 210),
                                      UiStyle::PanelSprite(), UiStyle::PanelInset(), "", [ref] {
                                        if (ref) ref->Click_Leaderboard_Best_Levels();
                                      });
  widget->transition = eng::Selectable::Transition::Scale;
  if (auto* img = widget->GetComponent<eng::Image>()) img->type = eng::Image::Type::Sliced;
  eng::Transform* w = widget->transform();
  Picture("Icon", w, UB::Anchored({0, 0.5f}, {90, 0}, {110, 110}), "leaderboard", UiStyle::Accent());
  Label("Label", w, UB::Anchored({0, 0.5f}, {370, 50}, {420, 44}), "Records_BestLevels_ID", 30, BrandArt::InkSoft());
  eng::Text* rank = Label("Rank", w, UB::Anchored({0, 0.5f}, {370, -22}, {420, 90}), "", 70, BrandArt::Ink());
  // RainbowText works on the same label that textRank_Best_Levels refers to. While its tag is in
  // force it rewrites the colour on each update, so a colour set directly would not last.
  auto* rainbow = rank->gameObject()->AddComponent<RainbowText>();
  rainbow->target = rank;
  ctr->textRank_Best_Levels = rank;
  ctr->rainbowRank_Best_Levels = rainbow;
  // The three medals take the same spot and start hidden, so no more than one should be switched
  // on. The hand overlaps them and, being created later, is drawn on top.
  ctr->image_Medal_Gold_Best_Levels = Medal("Medal_Gold", w, UB::Anchored({1, 0.5f}, {-120, 0}, {120, 120}), kGold);
  ctr->image_Medal_Silver_Best_Levels = Medal("Medal_Silver", w, UB::Anchored({1, 0.5f}, {-120, 0}, {120, 120}), kSilver);
  ctr->image_Medal_Bronze_Best_Levels = Medal("Medal_Bronze", w, UB::Anchored({1, 0.5f}, {-120, 0}, {120, 120}), kBronze);
  eng::Image* hand = Picture("Focus_Hand", w, UB::Anchored({1, 0.5f}, {-120, -10}, {110, 110}), "tap_hand");
  // An endless swing between full size and 0.85, half a second each way, started once here and not
  // when the hand is shown.
  eng::DOScale(hand->rectTransform(), 0.85f, 0.5f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
  hand->gameObject()->SetActive(false);
  ctr->focus_Icon_Hand_Best_Levels = hand->gameObject();
  ctr->SubPanel_Leaderboard_Best_Levels = widget->gameObject();

  UiStyle::AddPillButton("Btn_Leaderboards", t, UB::FromTopLeft(226, 900, 430, 120), UiStyle::Accent(),
                         "Records_Leaderboards_ID", true, [ref] {
                           if (ref) ref->Click_Leaderboard();
                         }, 38);
  UiStyle::AddPillButton("Btn_TopPlayers", t, UB::FromTopLeft(686, 900, 430, 120), UiStyle::Warm(), "Records_TopPlayers_ID",
                         true, [ref] {
                           if (ref) ref->Click_Ranking();
                         }, 38);
  return tab;
}

// Builds the ranking panel with a fixed set of rows, hidden until PanelRanking::Open. Text parts
// without a column here, such as coins and level, are left unset, and SetList skips them.
PanelRanking* BuildPanelRanking(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("PanelRanking", parent, UB::Stretch());
  UiStyle::AddDimmer(root->transform());
  auto* panel = root->AddComponent<PanelRanking>();
  eng::Image* card = UiStyle::AddPanel("Panel", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {940, 1400}));
  eng::Transform* c = card->transform();
  Label("Title", c, UB::Anchored({0.5f, 1}, {0, -80}, {700, 90}), "Records_TopPlayers_ID", 60, BrandArt::Ink());
  eng::Ref<PanelRanking> ref(panel);
  UiStyle::AddIconButton("Btn_Close", c, UB::Anchored({1, 1}, {-70, -70}, {96, 96}), "close", UiStyle::Danger(), [ref] {
    if (ref) ref->Close();
  });
  const Color medals[3] = {kGold, kSilver, kBronze};
  constexpr int kRows = 10;
  // Rows are 100 high at a step of 112: the first is centred at -190, the tenth at -1198, ending
  // at -1248. That stays clear of the loading text, whose top is at -1310 on the 1400 high card,
  // but leaves no room for an eleventh row.
  for (int i = 0; i < kRows; ++i) {
    eng::Image* rowBg = Inset("Row_" + std::to_string(i + 1), c, UB::Anchored({0.5f, 1}, {0, -190 - i * 112.f}, {860, 100}));
    auto* row = rowBg->gameObject()->AddComponent<RankingList_Tournament>();
    eng::Transform* r = rowBg->transform();
    // Medal m stands for rank m + 1, matching the index in SetList. Medals and rank number share
    // one centre, and SetList shows one or the other.
    for (int m = 0; m < 3; ++m)
      row->medal[static_cast<size_t>(m)] =
          Medal("Medal_" + std::to_string(m + 1), r, UB::Anchored({0, 0.5f}, {60, 0}, {70, 70}), medals[m])
              ->GetComponent<eng::Image>();
    row->textRank = Label("Rank", r, UB::Anchored({0, 0.5f}, {60, 0}, {100, 60}), "", 40, BrandArt::Ink());
    row->textName = UiStyle::AddLabel("Name", r, UB::Anchored({0, 0.5f}, {130, 0}, {470, 60}, {0, 0.5f}), "", 38,
                                      BrandArt::Ink(), eng::TextAnchor::MiddleLeft);
    // The name is typed by a player, so markup is off, and a long one shrinks from 38 down to 20
    // within its 470 units.
    row->textName->richText = false;
    row->textName->resizeTextForBestFit = true;
    row->textName->resizeTextMinSize = 20;
    row->textName->resizeTextMaxSize = 38;
    row->textScore = Label("Score", r, UB::Anchored({1, 0.5f}, {-130, 0}, {230, 60}), "", 40, UiStyle::Accent());
    // Pushed from top to bottom, since SetData gives entry i to row i.
    panel->rankingLists_Tournament.push_back(row);
    rowBg->gameObject()->SetActive(false);
  }
  panel->textEmpty = Label("Empty", c, UB::Anchored({0.5f, 0.5f}, {0, 0}, {800, 80}), "Records_NoScores_ID", 40,
                           BrandArt::InkSoft());
  eng::Text* loading = Label("Loading", c, UB::Anchored({0.5f, 0}, {0, 60}, {600, 60}), "", 36, BrandArt::InkSoft());
  loading->text = "...";
  loading->gameObject()->SetActive(false);
  panel->loading = loading->gameObject();
  root->SetActive(false);
  return panel;
}

}  // namespace RecordsPage
