// The store's look: a tab bar over three pages (free coins, booster packs, the theme list),
// laid into the home page's frame or the popup's panel.
#include <functional>
#include <string>

#include "core/brand_art.h"
#include "core/utility.h"
#include "engine/canvas.h"
#include "engine/graphic.h"
#include "engine/scroll_rect.h"
#include "engine/sprite.h"
#include "engine/ui_builder.h"
#include "store/store_catalog.h"
#include "store/store_screen.h"
#include "ui/ui_style.h"

namespace Kvo {

namespace {

using UB = eng::UIBuilder;
using eng::Color;

// The tabs are spaced for this width. The popup's area matches it: a container of 1010 less 25 on
// either side gives 960.
constexpr float kAreaWidth = 960;
constexpr float kTabsHeight = 150;
// Comes to 190. The tabs reach from 20 to 170 below the area's top, so each page starts 20 below
// them.
constexpr float kPageTop = kTabsHeight + 40;
constexpr float kThemeRowHeight = 150;
constexpr float kThemeRowGap = 14;

Color Hex(const char* hex) { return Utility::HexToColor(hex); }

// An icon that keeps its proportions and lets touches through, so that a picture lying on a button
// does not swallow the tap.
eng::Image* Picture(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& sprite,
                    Color color = Color::white()) {
  eng::Image* img = UB::AddImage(name, parent, l, eng::Sprite::Get(sprite), color);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

// Sliced drawing keeps the sprite's corners at their size while the middle stretches, so one
// sprite serves panels of many shapes. Touches pass through here too.
eng::Image* Sliced(const std::string& name, eng::Transform* parent, const UB::Layout& l, Color color,
                   const std::string& sprite = "rounded_panel") {
  eng::Image* img = UB::AddImage(name, parent, l, eng::Sprite::Get(sprite), color);
  img->type = eng::Image::Type::Sliced;
  img->raycastTarget = false;
  return img;
}

// For text that the code sets itself, such as names, counts and prices. Translated captions go
// through Localized, which takes a key in place of the text.
eng::Text* Label(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& text, int size,
                 Color color, eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
  eng::Text* t = UiStyle::AddLabel(name, parent, l, text, size, color, align);
  t->font = BrandArt::TitleFont();
  t->raycastTarget = false;
  return t;
}

eng::Text* Localized(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& key,
                     int size, Color color, eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
  eng::Text* t = UiStyle::AddLocalizedLabel(name, parent, l, key, size, color, align);
  t->font = BrandArt::TitleFont();
  t->raycastTarget = false;
  return t;
}

// A raised button: a sliced face on a darker lip, scaling a little under the finger.
eng::Button* Raised(const std::string& name, eng::Transform* parent, const UB::Layout& l, Color face,
                    std::function<void()> onClick) {
  // The button's own caption stays empty; callers add labels and pictures as children, which is
  // why those must not catch touches.
  eng::Button* b = UB::AddButton(name, parent, l, eng::Sprite::Get("button"), face, "", std::move(onClick));
  b->transition = eng::Selectable::Transition::Scale;
  if (auto* img = b->GetComponent<eng::Image>()) img->type = eng::Image::Type::Sliced;
  auto* shadow = b->gameObject()->AddComponent<eng::Shadow>();
  shadow->effectColor = Color(0.16f, 0.12f, 0.28f, 0.22f);
  // The offset points 7 units straight down, which makes the shadow look like the button's lower
  // edge.
  shadow->effectDistance = {0, -7};
  return b;
}

// A coin and an amount side by side, `width` wide, centred at `centre` of `parent`.
eng::Text* CoinAmount(eng::Transform* parent, eng::Vector2 anchor, eng::Vector2 centre, float width, int size, Color ink) {
  // Coin and text are placed by shares of the width. At width 180 and size 36 the coin is 39.6
  // across and sits 54 left of the centre, and the text is 115.2 wide, centred 21.6 to the right.
  // The returned text starts as "0" and is filled in later by the screen.
  eng::GameObject* holder = UB::CreateObject("Price", parent, UB::Anchored(anchor, centre, {width, size * 1.4f}));
  Picture("Coin", holder->transform(), UB::Anchored({0.5f, 0.5f}, {-width * 0.3f, 0}, {size * 1.1f, size * 1.1f}), "coin");
  return Label("Text", holder->transform(), UB::Anchored({0.5f, 0.5f}, {width * 0.12f, 0}, {width * 0.64f, size * 1.3f}),
               "0", size, ink);
}

void BuildTabs(StoreScreen* s, eng::Transform* area) {
  // Each row ties a tab's picture and caption key to its highlight slot and its handler. The slot
  // has to agree with the one ShowTab lights: 0, 1 and 3.
  const struct {
    const char* name;
    const char* icon;
    const char* key;
    size_t image;
    void (StoreScreen::*click)();
  } tabs[] = {{"Tab_Coins", "coin", "Store_Tab_Coins_ID", 0, &StoreScreen::Click_Category_1},
              {"Tab_Boosters", "bomb", "Store_Tab_Boosters_ID", 1, &StoreScreen::Click_Category_2},
              {"Tab_Themes", "rounded_tile", "Store_Tab_Themes_ID", 3, &StoreScreen::Click_Category_4}};
  // Four slots for three tabs: slot 2 stays empty, and ShowTab skips it.
  s->imageShopCategory.assign(4, {});
  eng::Ref<StoreScreen> self(s);
  // With 40 kept free at each side, w is about 293.3 and the tabs are centred at about 186.7, 480
  // and 773.3. Each is 16 narrower than w, which leaves that much space between neighbours.
  const float w = (kAreaWidth - 80) / 3.f;
  for (int i = 0; i < 3; ++i) {
    const auto& t = tabs[i];
    const float x = 40 + w * (i + 0.5f);
    // The handler is kept as a member pointer and called through a tested reference, so a tap does
    // nothing once the screen is gone.
    eng::Button* tab = UB::AddButton(t.name, area, UB::Anchored({0, 1}, {x, -20 - kTabsHeight / 2}, {w - 16, kTabsHeight}),
                                     eng::Sprite::Get("rounded_panel"), UiStyle::PanelInset(), "", [self, click = t.click] {
                                       if (StoreScreen* store = self.get()) (store->*click)();
                                     });
    tab->transition = eng::Selectable::Transition::Scale;
    if (auto* img = tab->GetComponent<eng::Image>()) img->type = eng::Image::Type::Sliced;
    // ShowTab switches this layer and not the button, so an unlit tab still shows its inset face
    // and can still be tapped.
    eng::Image* lit = Sliced("Highlight", tab->transform(), UB::Stretch(), BrandArt::Warm());
    lit->gameObject()->AddComponent<eng::Shadow>()->effectColor = Color(0.72f, 0.31f, 0.11f, 0.3f);
    s->imageShopCategory[t.image] = lit;
    if (t.image == 3) {
      // Four little bricks in the logo's colours: a palette.
      const char* tints[] = {"ff9a5c", "4cc2b6", "f2729a", "8e7ce8"};
      eng::GameObject* icon = UB::CreateObject("Icon", tab->transform(), UB::Anchored({0.5f, 0.5f}, {-w * 0.33f, 0}, {60, 60}));
      // Two by two: k = 0 and 1 form the upper row, 2 and 3 the lower one, and odd numbers stand
      // on the right. At 28 wide and 30 apart, the bricks have a gap of 2.
      for (int k = 0; k < 4; ++k)
        Picture("Brick", icon->transform(), UB::Anchored({0.5f, 0.5f}, {k % 2 ? 15.f : -15.f, k < 2 ? 15.f : -15.f}, {28, 28}),
                "rounded_tile", Hex(tints[k]));
    } else {
      Picture("Icon", tab->transform(), UB::Anchored({0.5f, 0.5f}, {-w * 0.33f, 0}, {60, 60}), t.icon);
    }
    Localized("Label", tab->transform(), UB::Anchored({0.5f, 0.5f}, {w * 0.11f, 0}, {w * 0.6f, 70}), t.key, 40,
              UiStyle::Ink());
  }
}

// The free coins: a video for 50 coins.
void BuildCoinsPage(StoreScreen* s, eng::Transform* area) {
  // The pivot is at the top edge, so the card hangs down from kPageTop and its height can change
  // without moving its top.
  eng::GameObject* item = UB::CreateObject("ShopCoinItem_FreeCoins", area, UB::Anchored({0.5f, 1}, {0, -kPageTop}, {880, 680}, {0.5f, 1}));
  eng::Transform* card = UiStyle::AddPanel("Card", item->transform(), UB::Stretch(), Color::white(), 12)->transform();
  card->GetComponent<eng::Image>()->raycastTarget = false;

  // A pile of coins in a warm glow.
  eng::Image* glow = Picture("Glow", card, UB::Anchored({0.5f, 1}, {0, -170}, {300, 300}), "circle_soft", Hex("ffd23d").WithAlpha(0.55f));
  Picture("Coin_Back", glow->transform(), UB::Anchored({0.5f, 0.5f}, {-62, -18}, {130, 130}), "coin");
  Picture("Coin_Right", glow->transform(), UB::Anchored({0.5f, 0.5f}, {64, -22}, {124, 124}), "coin");
  eng::Image* coin = Picture("Coin", glow->transform(), UB::Anchored({0.5f, 0.5f}, {0, 22}, {170, 170}), "coin");
  // The front coin marks where the flight starts when CompleteMethod pays out the reward.
  s->shopCoinPoistion = {coin->transform()};
  Picture("Sparkle", glow->transform(), UB::Anchored({0.5f, 0.5f}, {110, 100}, {44, 44}), "sparkle", Hex("fff3b0"));

  // The amount is read from the same catalogue function that CompleteMethod credits, so the
  // promise and the payment cannot differ.
  eng::Text* amount = Label("Amount", card, UB::Anchored({0.5f, 1}, {0, -355}, {500, 110}),
                            "+" + std::to_string(StoreCatalog::FreeCoins()), 96, Hex("f0a400"));
  amount->gameObject()->AddComponent<eng::Shadow>()->effectColor = Color(0.6f, 0.35f, 0, 0.25f);
  Localized("Caption", card, UB::Anchored({0.5f, 1}, {0, -440}, {760, 70}), "Store_FreeCoins_ID", 40, UiStyle::InkSoft());

  eng::Ref<StoreScreen> self(s);
  eng::Button* watch = Raised("Btn_FreeCoins", card, UB::Anchored({0.5f, 0}, {0, 95}, {520, 130}), UiStyle::Accent(), [self] {
    if (self) self->Click_Get_Ads();
  });
  Picture("Video", watch->transform(), UB::Anchored({0, 0.5f}, {100, 2}, {84, 84}), "video");
  Localized("Label", watch->transform(), UB::Anchored({0.5f, 0.5f}, {40, 2}, {300, 100}), "Store_Watch_ID", 54, Color::white());
  // The page is a single item, so showing or hiding it takes the card, the coins and the button
  // along.
  s->shopCoinItems = {item};
}

// Each booster: its icon with the stock, and three packs.
void BuildBoostersPage(StoreScreen* s, eng::Transform* area) {
  const Color faces[] = {Hex("ff8a5c"), Hex("3fb8ab"), Hex("8e7ce8")};
  // Emptied first, because the rows are appended below and a second build would otherwise keep the
  // old ones in the list.
  s->shopBoosterItems.clear();
  eng::Ref<StoreScreen> self(s);
  for (int b = 1; b <= 3; ++b) {
    const auto i = static_cast<size_t>(b - 1);
    const StoreCatalog::Booster& info = StoreCatalog::Boosters()[i];
    // Rows start at 190, 530 and 870. Each is 316 high in a step of 340, which leaves 24 between
    // them, and the last ends at 1186.
    eng::GameObject* row = UB::CreateObject("ShopBoosterItem_" + std::to_string(b), area,
                                            UB::Anchored({0.5f, 1}, {0, -kPageTop - i * 340.f}, {900, 316}, {0.5f, 1}));
    eng::Transform* card = UiStyle::AddPanel("Card", row->transform(), UB::Stretch(), Color::white(), 10)->transform();
    card->GetComponent<eng::Image>()->raycastTarget = false;

    eng::Image* disc = Picture("Icon", card, UB::Anchored({0, 0.5f}, {130, 20}, {180, 180}), "circle", faces[i]);
    Picture("Glyph", disc->transform(), UB::Stretch(36, 36, 36, 36), info.icon);
    eng::Image* badge = Sliced("Count", card, UB::Anchored({0, 0.5f}, {130, -98}, {130, 64}), Hex("40425a"), "button");
    // "x0" is only a starting text; RefreshBoosterViews writes the real stock when the boosters
    // tab opens.
    s->textBoosterCount[i] = Label("Text", badge->transform(), UB::Stretch(6, 6, 2, 6), "x0", 38, Color::white());
    // Picks this booster's list by reference. It is filled further down, once the strip of pack
    // buttons exists.
    std::vector<eng::Ref<eng::Transform>>& marks =
        b == 1 ? s->shopBooster_1_Poistion : b == 2 ? s->shopBooster_2_Poistion : s->shopBooster_3_Poistion;

    Localized("Name", card, UB::Anchored({0, 1}, {255, -58}, {600, 64}, {0, 0.5f}), "Store_Booster_" + std::to_string(b) + "_ID",
              46, UiStyle::Ink(), eng::TextAnchor::MiddleLeft);
    Localized("Description", card, UB::Anchored({0, 1}, {255, -110}, {625, 44}, {0, 0.5f}),
              std::string("Booster_") + (b == 1 ? "Explosion" : b == 2 ? "ClearBrick" : "ClearNumber") + "_Description_ID", 26,
              UiStyle::InkSoft(), eng::TextAnchor::MiddleLeft);

    eng::GameObject* packs = UB::CreateObject("Packs", card, UB::Anchored({0, 0}, {255, 30}, {620, 150}, {0, 0}));
    for (int k = 1; k <= 3; ++k) {
      const auto j = static_cast<size_t>(k - 1);
      // The buttons are centred at 100, 310 and 520. At 196 wide they leave 14 between them, and
      // the last ends at 618, just inside the strip of 620. The booster and pack numbers are
      // captured by value, since the loop variables change after each pass.
      eng::Button* pack = Raised("Btn_Pack_" + std::to_string(b) + "_" + std::to_string(k), packs->transform(),
                                 UB::Anchored({0, 0.5f}, {100 + 210.f * j, 0}, {196, 150}), BrandArt::Warm(), [self, b, k] {
                                   if (self) self->Buy_Booster(b, k);
                                 });
      // Count and price are starting texts here. The catalogue's values arrive with
      // RefreshBoosterViews, which also hides a button that has no pack.
      s->textBoosterPackCount[i][j] = Label("Count", pack->transform(), UB::Anchored({0.5f, 1}, {0, -40}, {180, 56}), "x1", 44,
                                            Color::white());
      s->textBoosterPackPrice[i][j] =
          CoinAmount(pack->transform(), {0.5f, 0}, {0, 44}, 180, 36, Color::white());
      s->buttonBoosterPacks[i][j] = pack->gameObject();
    }
    // The order matters: Buy_Booster ends its flight at element 0, so the badge has to come first.
    marks = {badge->transform(), packs->transform()};
    s->shopBoosterItems.push_back(row);
  }
}

// The theme list: 42 rows that scroll, each a thumbnail, the name and one of price, select or
// the selected mark.
void BuildThemesPage(StoreScreen* s, eng::Transform* area) {
  eng::GameObject* panel = UB::CreateObject("ShopThemePanel", area, UB::Stretch(0, 0, kPageTop, 0));
  eng::GameObject* viewport = UB::CreateObject("Viewport", panel->transform(), UB::Stretch(20, 20, 0, 10));
  // Cuts the rows off at the viewport's edge; without it the long list would be drawn over the
  // rest of the store.
  viewport->AddComponent<eng::RectMask2D>();
  // Catches drags between the rows.
  UB::AddImage("Touch", viewport->transform(), UB::Stretch(), eng::Sprite::Get("white"), Color(1, 1, 1, 0));
  // A gap above each row and one more at the bottom: 42 * (150 + 14) + 14 = 6902.
  const float height = StoreScreen::kThemes * (kThemeRowHeight + kThemeRowGap) + kThemeRowGap;
  eng::GameObject* content = UB::CreateObject("Content", viewport->transform(), UB::Anchored({0.5f, 1}, {0, 0}, {900, height}, {0.5f, 1}));
  // Anchoring to both sides makes the content follow the viewport's width. From then on
  // sizeDelta's x counts as a difference from that width, so it is set to 0 after the anchors have
  // changed.
  content->rectTransform()->anchorMin = {0, 1};
  content->rectTransform()->anchorMax = {1, 1};
  content->rectTransform()->sizeDelta = {0, height};
  auto* scroll = panel->AddComponent<eng::ScrollRect>();
  scroll->content = content->rectTransform();
  scroll->viewport = viewport->rectTransform();
  scroll->horizontal = false;
  s->themeScroll = scroll;
  // The tab code shows and hides this one panel, and with it the scroll area and all the rows.
  s->shopThemePanel = panel;

  eng::Ref<StoreScreen> self(s);
  // All kThemes rows are built, however many themes the catalogue holds. For a row past its end,
  // Set_ThemerItems later hides the buttons and SetTextThemeName leaves the name blank.
  for (int i = 0; i < StoreScreen::kThemes; ++i) {
    // The top of row i: -14 for row 0, -178 for row 1 and -6738 for row 41, which ends at -6888
    // and leaves the last gap of 14.
    const float y = -kThemeRowGap - i * (kThemeRowHeight + kThemeRowGap);
    eng::Image* row = Sliced("ThemeRow_" + std::to_string(i), content->transform(),
                             UB::Anchored({0.5f, 1}, {0, y}, {900, kThemeRowHeight}, {0.5f, 1}), Color::white());

    // Field and bricks start out white; Set_ThemerItems gives them the theme's colours when the
    // tab opens.
    eng::Image* field = Sliced("Field", row->transform(), UB::Anchored({0, 0.5f}, {90, 0}, {120, 120}), Color::white());
    std::vector<eng::Ref<eng::Image>> bricks;
    // The same two by two order as in the tab's icon. At 48 wide and 54 apart the bricks have a
    // gap of 6.
    for (int k = 0; k < 4; ++k) {
      const float bx = (k % 2 ? 27.f : -27.f), by = (k < 2 ? 27.f : -27.f);
      bricks.emplace_back(Picture("Brick", field->transform(), UB::Anchored({0.5f, 0.5f}, {bx, by}, {48, 48}), "rounded_tile"));
    }
    // Each list gains one entry per row in the same order, so index i means the same theme in all
    // of them. Skipping an entry for one row would shift those after it.
    s->imageShopThemeItems_Field.emplace_back(field);
    s->imageShopThemeItems_Bricks.push_back(std::move(bricks));
    s->text_ShopThemeItems_Name.emplace_back(
        Label("Name", row->transform(), UB::Anchored({0, 0.5f}, {190, 0}, {400, 80}, {0, 0.5f}), "", 44, UiStyle::Ink(),
              eng::TextAnchor::MiddleLeft));

    // Price, select and selected mark lie in the same place, so no more than one of them may be
    // active at a time.
    const UB::Layout slot = UB::Anchored({1, 0.5f}, {-150, 0}, {250, 110});
    // Passes only the row's index. Buy_Select_Theme finds out for itself whether the theme is
    // owned, so a button that is out of date cannot charge for an owned theme.
    eng::Button* price = Raised("Btn_Price", row->transform(), slot, BrandArt::Warm(), [self, i] {
      if (self) self->Buy_Select_Theme(i);
    });
    s->text_ShopThemeItems_Price.emplace_back(CoinAmount(price->transform(), {0.5f, 0.5f}, {0, 4}, 230, 42, Color::white()));
    s->buttonShopThemeItems_Price.emplace_back(price->gameObject());

    eng::Button* select = Raised("Btn_Select", row->transform(), slot, UiStyle::Accent(), [self, i] {
      if (self) self->Buy_Select_Theme(i);
    });
    Localized("Label", select->transform(), UB::Stretch(10, 10, 8, 14), "Store_Select_ID", 40, Color::white());
    s->buttonShopThemeItems_Select.emplace_back(select->gameObject());

    // A plain object and not a button: the theme being worn has nothing left to tap.
    eng::GameObject* selected = UB::CreateObject("Mark_Selected", row->transform(), slot);
    Picture("Check", selected->transform(), UB::Anchored({0, 0.5f}, {34, 0}, {64, 64}), "check", UiStyle::Accent());
    Localized("Label", selected->transform(), UB::Anchored({0, 0.5f}, {150, 0}, {180, 70}), "Store_Selected_ID", 36,
              UiStyle::Accent());
    s->buttonShopThemeItems_Selected.emplace_back(selected);
    // Until Set_ThemerItems first runs, each row shows its price button alone, so the three
    // controls never overlap.
    select->gameObject()->SetActive(false);
    selected->SetActive(false);
  }
  // Hidden only after it is complete; ShowTab brings it up when the themes tab is chosen.
  panel->SetActive(false);
}

}  // namespace

// Fills the screen's view lists, so it has to run before the tabs can show anything. The theme
// labels must exist before SetTextThemeName writes to them. It ends with the coins page alone
// visible, in step with the initial tab; the highlights are set by the host's first ShowTab.
void StoreScreen::BuildContent(eng::Transform* area) {
  BuildTabs(this, area);
  BuildCoinsPage(this, area);
  BuildBoostersPage(this, area);
  BuildThemesPage(this, area);
  Close_BoosterItems();
  SetTextThemeName();
}

// The home page brings its own frame, so the store fills it directly, with no title, dimmer or
// close button.
StoreHome* StoreHome::Build(eng::Transform* page) {
  eng::GameObject* root = UB::CreateObject("StoreHome", page, UB::Stretch());
  auto* store = root->AddComponent<StoreHome>();
  store->BuildContent(root->transform());
  return store;
}

StorePopup* StorePopup::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_Store", parent, UB::Stretch());
  // Switched off before anything is added, so the popup is never active while half built.
  root->SetActive(false);
  // The dimmer hangs on the root and not on the container, so it stays still while the panel
  // zooms.
  UiStyle::AddDimmer(root->transform());
  eng::GameObject* container = UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, -50}, {1010, 1560}));
  eng::Image* panel = UiStyle::AddPanel("Panel", container->transform(), UB::Stretch());
  Localized("Title", panel->transform(), UB::Anchored({0.5f, 1}, {0, -95}, {620, 110}), "Page_Shop_ID", 76, UiStyle::Ink());
  // Leaves 165 at the top for the title and 30 at the bottom. The area is then 960 by 1365, which
  // gives the booster rows, ending at 1186, enough room.
  eng::GameObject* area = UB::CreateObject("Area", panel->transform(), UB::Stretch(25, 25, 165, 30));

  auto* popup = root->AddComponent<StorePopup>();
  popup->animType = AnimType::Zoom;
  popup->animDuration = 0.3f;
  popup->animCurve = ZoomCurve();
  // Only the container is animated: the panel and the close button grow together as one piece.
  popup->animContainer = container->rectTransform();
  popup->canAndroidBackClosePopup = true;
  popup->BuildContent(area->transform());
  // The close button holds a tested reference, like the other buttons, and closes the popup
  // through its own Hide.
  eng::Ref<StorePopup> self(popup);
  UiStyle::AddIconButton("Button_Close", container->transform(), UB::Anchored({1, 1}, {-30, -30}, {120, 120}), "close",
                         UiStyle::Danger(), [self] {
                           if (self) self->Hide(true);
                         });
  return popup;
}

}  // namespace Kvo
