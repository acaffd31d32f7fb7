// Where the profile sits in the home scene: the card on the home page, the profile popup, the
// full profile page with its avatar carousel, and the two nickname editors.
#include <string>

#include "core/brand_art.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/prefab_registry.h"
#include "engine/sprite.h"
#include "engine/ui_builder.h"
#include "home/profile/avatar_carousel.h"
#include "home/profile/profile_layout.h"
#include "home/profile/profile_page.h"
#include "home/profile/start_panels.h"
#include "home/profile/start_panels_layout.h"
#include "ui/ui_style.h"

namespace ProfilePage {
namespace {
using UB = eng::UIBuilder;
using eng::Color;

// An empty key gives a label without text, for values filled in later; any other key is looked up
// as a translation, so don't pass display text here. Both kinds get the title font.
eng::Text* Label(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& key, int size,
                 Color color, eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
  eng::Text* t = key.empty() ? UiStyle::AddLabel(name, parent, l, "", size, color, align)
                             : UiStyle::AddLocalizedLabel(name, parent, l, key, size, color, align);
  t->font = BrandArt::TitleFont();
  return t;
}

// A player-typed text: plain, never markup, shrunk to fit.
eng::Text* NameLabel(const std::string& name, eng::Transform* parent, const UB::Layout& l, int size, Color color,
                     eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
  eng::Text* t = Label(name, parent, l, "", size, color, align);
  t->richText = false;
  t->resizeTextForBestFit = true;
  // Best fit may shrink a name to half the asked size and no further: 60 goes down to 30, 34 down
  // to 17.
  t->resizeTextMinSize = size / 2;
  t->resizeTextMaxSize = size;
  return t;
}

// The picture takes no raycasts, so one laid on a button, such as the coin on a buy button, does
// not swallow the tap meant for it. An image that must react to taps has to be made another way.
eng::Image* Picture(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& sprite,
                    Color color = Color::white()) {
  eng::Image* img = UB::AddImage(name, parent, l, eng::Sprite::Get(sprite), color);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

// Builds a progress bar from a slider that cannot be dragged. The slider drives the Fill
// rectangle, so the bar moves by setting the slider's value. Neither image takes raycasts, which
// lets taps through to the card or panel beneath.
eng::Slider* Bar(const std::string& name, eng::Transform* parent, const UB::Layout& l, Color fill) {
  eng::GameObject* bar = UB::CreateObject(name, parent, l);
  eng::Image* bg = UB::AddImage("Background", bar->transform(), UB::Stretch(), eng::Sprite::Get("bar_bg"), Color(0.29f, 0.23f, 0.43f, 0.14f));
  bg->type = eng::Image::Type::Sliced;
  bg->raycastTarget = false;
  eng::GameObject* area = UB::CreateObject("Fill Area", bar->transform(), UB::Stretch());
  eng::Image* f = UB::AddImage("Fill", area->transform(), UB::Stretch(), eng::Sprite::Get("bar_fill"), fill);
  f->type = eng::Image::Type::Sliced;
  f->raycastTarget = false;
  auto* slider = bar->AddComponent<eng::Slider>();
  slider->fillRect = f->rectTransform();
  slider->SetInteractable(false);
  slider->transition = eng::Selectable::Transition::None;
  return slider;
}

// Puts the input component on the background image and gives it two children with equal insets, so
// the placeholder and the typed text take the same place. Markup is off for typed text, and
// NickName::kMaxChars caps the length for both nickname editors.
eng::InputField* Field(eng::Transform* parent, const UB::Layout& l) {
  eng::Image* bg = UB::AddImage("InputField", parent, l, UiStyle::PanelSprite(), Color::white());
  bg->type = eng::Image::Type::Sliced;
  eng::Text* text = UB::AddText("Text", bg->transform(), UB::Stretch(30, 30, 8, 8), "", 48, BrandArt::Ink(), eng::TextAnchor::MiddleLeft);
  text->richText = false;
  eng::Text* ph = UiStyle::AddLocalizedLabel("Placeholder", bg->transform(), UB::Stretch(30, 30, 8, 8), "Profile_Nickname_ID", 44,
                                             BrandArt::InkSoft(), eng::TextAnchor::MiddleLeft);
  auto* field = bg->gameObject()->AddComponent<eng::InputField>();
  field->textComponent = text;
  field->placeholder = ph;
  field->characterLimit = NickName::kMaxChars;
  return field;
}

// Builds the popup version of the nickname editor for the prefab registry. The root goes inactive
// before PopupInputName is added, the fields are filled in, and the root is switched on last; a
// field added to that component must be wired before that switch.
eng::GameObject* BuildPopupInputName(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_InputName", parent, UB::Stretch());
  root->SetActive(false);  // wired first: its showing reads the fields
  UiStyle::AddDimmer(root->transform());
  auto* group = root->AddComponent<eng::CanvasGroup>();
  // The popup starts fully transparent with its panel at nine tenths of full size. Both are handed
  // to the component, and this builder does not bring them to their final state.
  group->alpha = 0;
  eng::Image* panel = UiStyle::AddPanel("Panel", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {860, 560}));
  panel->transform()->SetLocalScale({0.9f, 0.9f, 1});
  eng::Transform* p = panel->transform();
  Label("Title", p, UB::Anchored({0.5f, 1}, {0, -80}, {700, 90}), "Profile_Nickname_ID", 56, BrandArt::Ink());
  auto* popup = root->AddComponent<PopupInputName>();
  popup->canvasGroup = group;
  popup->popup = panel->rectTransform();
  popup->textNickInput = Field(p, UB::Anchored({0.5f, 0.5f}, {0, 10}, {700, 110}));
  // The click handlers hold this reference instead of the bare pointer and test it first, so a tap
  // that finds the popup gone does nothing.
  eng::Ref<PopupInputName> ref(popup);
  eng::Button* ok = UiStyle::AddPillButton("Btn_InputName_OK", p, UB::Anchored({0.5f, 0}, {0, 100}, {360, 120}), UiStyle::Accent(),
                                           "Popup_Settings_OK_ID", true, [ref] {
                                             if (ref) ref->ClickOK();
                                           });
  popup->Button_Ok = ok->gameObject();
  UiStyle::AddIconButton("Btn_InputName_Close", p, UB::Anchored({1, 1}, {-60, -60}, {90, 90}), "close", UiStyle::Danger(), [ref] {
    if (ref) ref->ButtonClose();
  });
  root->SetActive(true);
  return root;
}
}  // namespace

void RegisterPrefabs() {
  eng::PrefabRegistry::Register("Popup/Popup_InputName", eng::Prefab{"Popup_InputName", BuildPopupInputName});
}

// The panel version of the nickname editor, built directly under the given parent and not
// registered as a prefab. It shares Field with the popup version but has no canvas group, so it
// starts at full size and opacity. The returned pointer is for access; the object lives in the
// parent's tree.
PanelNickName* BuildNickNamePanel(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Panel_NickName", parent, UB::Stretch());
  root->SetActive(false);  // wired first: its creation hook reads the field
  UiStyle::AddDimmer(root->transform());
  eng::Image* panel = UiStyle::AddPanel("Panel", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {860, 560}));
  eng::Transform* p = panel->transform();
  Label("Title", p, UB::Anchored({0.5f, 1}, {0, -80}, {700, 90}), "Profile_Nickname_ID", 56, BrandArt::Ink());
  Label("Hint", p, UB::Anchored({0.5f, 1}, {0, -150}, {760, 50}), "Profile_Nickname_Hint_ID", 30, BrandArt::InkSoft());
  eng::InputField* field = Field(p, UB::Anchored({0.5f, 0.5f}, {0, -10}, {700, 110}));
  auto* nick = root->AddComponent<PanelNickName>();
  nick->textNickInput = field;
  nick->myPanel = panel->rectTransform();
  eng::Ref<PanelNickName> ref(nick);
  UiStyle::AddPillButton("Btn_NickName_OK", p, UB::Anchored({0.5f, 0}, {0, 100}, {360, 120}), UiStyle::Accent(), "Popup_Settings_OK_ID",
                         true, [ref] {
                           if (ref) ref->ClickOK();
                         });
  UiStyle::AddIconButton("Btn_NickName_Close", p, UB::Anchored({1, 1}, {-60, -60}, {90, 90}), "close", UiStyle::Danger(), [ref] {
    if (ref) ref->ClosePanel();
  });
  root->SetActive(true);
  return nick;
}

namespace {

// Builds the strip of avatars and the buttons for choosing or buying one. It also sets
// page->iconButtons, which BuildPanelMyPage uses afterwards, so this call must come before that
// use. Icons follow the catalogue's order, so contents[i] and avatars[i] are the same avatar.
PanelMyPageScroll* BuildCarousel(eng::Transform* parent, eng::Transform* buttonsParent, PanelMyPage* page) {
  // Fully transparent, yet it gives the carousel a touchable area of 1000 by 300, gaps between
  // icons included, since the pictures themselves take no raycasts.
  eng::Image* area = UB::AddImage("Carousel", parent, UB::Anchored({0.5f, 1}, {0, -470}, {1000, 300}), eng::Sprite::Get("white"),
                                  Color(1, 1, 1, 0));
  area->raycastTarget = true;
  area->gameObject()->AddComponent<eng::RectMask2D>();
  auto* scroll = area->gameObject()->AddComponent<PanelMyPageScroll>();
  eng::GameObject* centre = UB::CreateObject("Center", area->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {280, 280}));
  Picture("Frame", centre->transform(), UB::Stretch(), "ring", UiStyle::Warm());
  scroll->centerTransform = centre->transform();
  eng::GameObject* strip = UB::CreateObject("Content", area->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {10, 240}));
  scroll->contentTransform = strip->rectTransform();
  scroll->contentSizeWidth = 260;
  const auto& avatars = AvatarCatalog::All();
  for (size_t i = 0; i < avatars.size(); ++i) {
    eng::GameObject* icon = UB::CreateObject("Icon_" + std::to_string(i), strip->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {230, 230}));
    // Negative insets make the ring 10 larger than the icon on every side, 250 against 230. It is
    // created before the avatar, so it is drawn behind it.
    Picture("SelectFrame", icon->transform(), UB::Stretch(-10, -10, -10, -10), "ring", UiStyle::Accent())->gameObject()->SetActive(false);
    Picture("Avatar", icon->transform(), UB::Stretch(), avatars[i].sprite);
    auto* content = icon->AddComponent<PanelMyPageScrollContent>();
    content->costType = avatars[i].cost;
    content->cost = avatars[i].price;
    scroll->contents.push_back(content);
  }

  // The buttons under the carousel, shown while choosing.
  eng::GameObject* buttons = UB::CreateObject("IconButtons", buttonsParent, UB::Anchored({0.5f, 1}, {0, -700}, {900, 140}));
  // Scaled to nothing in x and y but left active: the buttons cannot be seen or hit until the
  // scale is raised.
  buttons->transform()->SetLocalScale({0, 0, 1});
  page->iconButtons = buttons;
  eng::Ref<PanelMyPageScroll> ref(scroll);
  eng::Transform* b = buttons->transform();
  // The five buttons below share one rectangle, 900 minus 190 on both sides, or 520 wide. They lie
  // on top of one another, so whoever shows them must keep just one active at a time; this builder
  // hides none.
  scroll->btnSelect = UiStyle::AddPillButton("Btn_Avatar_Select", b, UB::Stretch(190, 190, 0, 0), UiStyle::Accent(), "Store_Select_ID", true, [ref] {
                        if (ref) ref->Click_Select();
                      })->gameObject();
  scroll->btnSelected = UiStyle::AddPillButton("Btn_Avatar_Selected", b, UB::Stretch(190, 190, 0, 0), Color(0.6f, 0.6f, 0.66f), "Store_Selected_ID",
                                               true, [ref] {
                                                 if (ref) ref->Click_Select();
                                               })->gameObject();
  // One way of paying. The last two members point at reference fields inside the scroll component,
  // which lets the loop store each button and its price label there.
  struct Buy {
    const char* name;
    const char* icon;
    Color color;
    eng::Ref<eng::GameObject>* button;
    eng::Ref<eng::Text>* label;
  } buys[] = {{"Btn_Avatar_BuyCoin", "coin", UiStyle::Warm(), &scroll->btnBuyCoin, &scroll->textCostCoin},
              {"Btn_Avatar_BuyGem", "gem", Color::FromRGBA8(0x5b, 0x8d, 0xef), &scroll->btnBuyGem, &scroll->textCostGem},
              {"Btn_Avatar_BuyAds", "video", UiStyle::Accent(), &scroll->btnBuyAds, &scroll->textAds}};
  for (const Buy& buy : buys) {
    // The three buttons call the same BuyItem without an argument, so the way of paying has to
    // come from the scroll component's state and not from the button pressed.
    eng::Button* btn = UiStyle::AddPillButton(buy.name, b, UB::Stretch(190, 190, 0, 0), buy.color, "", false, [ref] {
      if (ref) ref->BuyItem();
    });
    Picture("Icon", btn->transform(), UB::Anchored({0, 0.5f}, {90, 4}, {80, 80}), buy.icon);
    *buy.label = Label("Price", btn->transform(), UB::Anchored({0.5f, 0.5f}, {40, 4}, {300, 90}), "", 52, Color::white());
    *buy.button = btn->gameObject();
  }
  eng::Ref<PanelMyPage> pageRef(page);
  scroll->onRest = [pageRef] {
    if (pageRef) pageRef->CarouselAtRest();
  };
  return scroll;
}

// Adds a caption on the left and an empty value on the right, and returns the value for the page
// to fill. The caption needs no handle, as its text comes from the key.
eng::Text* StatRow(eng::Transform* parent, int row, const std::string& key) {
  // Row 1 lies at -60 - 86 = -146 and row 7 at -662; being 70 high, the last ends at -697, inside
  // the group's 880. Rows 0 and 2 are placed by hand in BuildPanelMyPage with the same figures, so
  // change the step in both places.
  const float y = -60 - row * 86.f;
  Label("Label", parent, UB::Anchored({0, 1}, {40, y}, {520, 70}, {0, 0.5f}), key, 38, BrandArt::InkSoft(), eng::TextAnchor::MiddleLeft);
  return Label("Value", parent, UB::Anchored({1, 1}, {-40, y}, {360, 70}, {1, 0.5f}), "", 44, BrandArt::Ink(), eng::TextAnchor::MiddleRight);
}

// Builds the full profile page and hides it at the end, until Open is called. Unlike the nickname
// editors, its root stays active meanwhile, so a hook that runs as PanelMyPage is added finds the
// fields at their defaults.
PanelMyPage* BuildPanelMyPage(eng::Transform* popups, MyInfo* card) {
  eng::GameObject* root = UB::CreateObject("PanelMyPage", popups, UB::Stretch());
  UiStyle::AddDimmer(root->transform(), 0.4f);
  auto* page = root->AddComponent<PanelMyPage>();
  page->homeCard = card;
  eng::Image* panel = UiStyle::AddPanel("Panel", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {1000, 1640}));
  eng::Transform* p = panel->transform();
  Label("Title", p, UB::Anchored({0.5f, 1}, {0, -80}, {700, 90}), "Profile_Title_ID", 64, BrandArt::Ink());
  eng::Ref<PanelMyPage> ref(page);
  UiStyle::AddIconButton("Btn_Profile_Close", p, UB::Anchored({1, 1}, {-70, -70}, {96, 96}), "close", UiStyle::Danger(), [ref] {
    if (ref) ref->Close();
  });
  // The name and its edit button.
  page->textName = NameLabel("Name", p, UB::Anchored({0.5f, 1}, {-40, -200}, {640, 90}), 60, BrandArt::Ink());
  UiStyle::AddIconButton("Btn_Profile_EditName", p, UB::Anchored({0.5f, 1}, {340, -200}, {90, 90}), "gear", UiStyle::Accent(), [ref] {
    if (ref) ref->Click_EditName();
  });
  page->panelMyPageScroll = BuildCarousel(p, p, page);
  eng::Button* change = UiStyle::AddPillButton("Btn_Profile_ChangeIcon", p, UB::Anchored({0.5f, 1}, {0, -660}, {360, 100}), UiStyle::Warm(),
                                               "Profile_Change_ID", true, [ref] {
                                                 if (ref) ref->Click_ChangeIcon();
                                               }, 40);
  page->btnChange = change->gameObject();

  // The statistics, faded out while an icon is being chosen.
  eng::GameObject* info = UB::CreateObject("MyInfoGroup", p, UB::Anchored({0.5f, 0}, {0, 40}, {920, 880}, {0.5f, 0}));
  page->myInfoGroup = info->AddComponent<eng::CanvasGroup>();
  eng::Image* inset = UiStyle::AddPanel("Inset", info->transform(), UB::Stretch(), UiStyle::PanelInset(), 0);
  inset->raycastTarget = false;
  eng::Transform* g = info->transform();
  Label("LevelLabel", g, UB::Anchored({0, 1}, {40, -60}, {200, 70}, {0, 0.5f}), "Home_Current_Level_ID", 38, BrandArt::InkSoft(),
        eng::TextAnchor::MiddleLeft);
  page->textLevel = Label("Level", g, UB::Anchored({0, 1}, {250, -60}, {120, 70}, {0, 0.5f}), "", 48, BrandArt::Ink(), eng::TextAnchor::MiddleLeft);
  page->sliderExpBar = Bar("ExpBar", g, UB::Anchored({0, 1}, {380, -60}, {300, 36}, {0, 0.5f}), UiStyle::Accent());
  Picture("Trophy", g, UB::Anchored({1, 1}, {-200, -60}, {60, 60}), "trophy_cup", UiStyle::Gold());
  page->textTrophy = Label("Trophy", g, UB::Anchored({1, 1}, {-40, -60}, {140, 70}, {1, 0.5f}), "", 44, BrandArt::Ink(), eng::TextAnchor::MiddleRight);
  page->textBestScore = StatRow(g, 1, "Home_Best_Score_ID");
  // Takes the place of row 2, at -60 - 172 = -232, as one wide centred text without a caption;
  // hence the jump from row 1 to row 3 in the calls around it.
  page->textTurn = Label("Stars", g, UB::Anchored({0.5f, 1}, {0, -60 - 2 * 86.f}, {840, 70}), "", 44, UiStyle::Gold());
  page->textCountPlay = StatRow(g, 3, "Profile_CountPlay_ID");
  page->textCountBreakBricks = StatRow(g, 4, "Profile_CountBreakBricks_ID");
  page->textCountAllClear = StatRow(g, 5, "Profile_CountAllClear_ID");
  page->textCountLuckyBonus = StatRow(g, 6, "Profile_CountLuckyBonus_ID");
  page->textCountHighestCombo = StatRow(g, 7, "Profile_CountHighestCombo_ID");
  // Brings the carousel buttons to the front. They were created before the change button and the
  // statistics and overlap both: they span 630 to 770 below the panel's top, the change button 610
  // to 710, and the statistics start at 720. Otherwise they would be drawn, and hit, beneath
  // these.
  page->iconButtons->transform()->SetAsLastSibling();
  // The page's own root serves as the layer, so what is put there comes after the panel, covers it
  // and disappears with the page.
  page->nickPanelLayer = root->transform();
  root->SetActive(false);
  return page;
}

// Builds the small profile popup that leads on to other screens. Play and Profile close it first
// and then open their target, so the two are not up together. It ends up inactive and is shown
// through Reopen, which BuildHome ties to the card.
PopupMyPage* BuildPopupMyPage(eng::Transform* popups, PanelMyPage* page, PanelStart* start) {
  eng::GameObject* root = UB::CreateObject("PopupMyPage", popups, UB::Stretch());
  UiStyle::AddDimmer(root->transform());
  auto* popup = root->AddComponent<PopupMyPage>();
  popup->canvasGroup = root->AddComponent<eng::CanvasGroup>();
  popup->popupLayer = popups;
  eng::Image* panel = UiStyle::AddPanel("Panel", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {860, 900}));
  eng::Transform* p = panel->transform();
  eng::Ref<PopupMyPage> ref(popup);
  UiStyle::AddIconButton("Btn_MyPage_Close", p, UB::Anchored({1, 1}, {-60, -60}, {90, 90}), "close", UiStyle::Danger(), [ref] {
    if (ref) ref->Close();
  });
  // The avatar is itself the button: its image is stored as myAvatarIcon, so a new sprite there
  // changes the button's face. Picture would not do here because it turns raycasts off, so the
  // aspect is set by hand.
  eng::Button* avatar = UB::AddButton("Btn_MyPage_Avatar", p, UB::Anchored({0.5f, 1}, {0, -190}, {220, 220}), eng::Sprite::Get("avatar_1"),
                                      Color::white(), "", [ref] {
                                        if (ref) ref->Click_Change_MyAvatarIcon();
                                      });
  avatar->GetComponent<eng::Image>()->preserveAspect = true;
  popup->myAvatarIcon = avatar->GetComponent<eng::Image>();
  popup->textName = NameLabel("Name", p, UB::Anchored({0.5f, 1}, {0, -360}, {680, 90}), 56, BrandArt::Ink());
  Label("LevelLabel", p, UB::Anchored({0.5f, 1}, {-250, -460}, {200, 60}), "Home_Current_Level_ID", 36, BrandArt::InkSoft());
  popup->textLevel = Label("Level", p, UB::Anchored({0.5f, 1}, {-110, -460}, {100, 60}), "", 46, BrandArt::Ink());
  popup->sliderExpBar = Bar("ExpBar", p, UB::Anchored({0.5f, 1}, {130, -460}, {320, 36}), UiStyle::Accent());
  Picture("Trophy", p, UB::Anchored({0.5f, 1}, {-60, -550}, {60, 60}), "trophy_cup", UiStyle::Gold());
  popup->textTrophy = Label("Trophy", p, UB::Anchored({0.5f, 1}, {40, -550}, {160, 60}), "", 44, BrandArt::Ink());
  UiStyle::AddPillButton("Btn_MyPage_EditName", p, UB::Anchored({0.5f, 0}, {-200, 110}, {340, 120}), UiStyle::Accent(), "Profile_EditName_ID",
                         true, [ref] {
                           if (ref) ref->Click_EditName();
                         }, 40);
  eng::Ref<PanelStart> startRef(start);  // the popup makes way for it
  UiStyle::AddPillButton("Btn_MyPage_Play", p, UB::Anchored({0.5f, 0}, {0, 250}, {560, 120}), UiStyle::Warm(), "Button_PLAY_ID", true,
                         [ref, startRef] {
                           if (ref) ref->Close();
                           if (startRef) startRef->Show();
                         }, 44);
  eng::Ref<PanelMyPage> pageRef(page);
  UiStyle::AddPillButton("Btn_MyPage_Profile", p, UB::Anchored({0.5f, 0}, {200, 110}, {340, 120}), UiStyle::Warm(), "Profile_Title_ID", true,
                         [ref, pageRef] {
                           if (ref) ref->Close();
                           if (pageRef) pageRef->Open();
                         }, 40);
  root->SetActive(false);
  return popup;
}
}  // namespace

// Builds the card and the screens behind it in order of dependency: the page takes the card, the
// popup takes the page and the start panel, and the card's tap takes the popup. That is why the
// card button is made with an empty handler and gets its listener at the end.
void BuildHome(eng::Transform* homePage, eng::Transform* popups) {
  // The card sits under the coin bar, left of the logo; a tap opens the profile popup.
  eng::GameObject* holder = UB::CreateObject("MyInfo", homePage, UB::FromTopLeft(180, 236, 300, 130));
  auto* info = holder->AddComponent<MyInfo>();
  eng::Button* card = UB::AddButton("Btn_MyInfo", holder->transform(), UB::Stretch(), UiStyle::PanelSprite(), UiStyle::PanelFill(), "", {});
  card->GetComponent<eng::Image>()->type = eng::Image::Type::Sliced;
  card->transition = eng::Selectable::Transition::Scale;
  info->canvasGroup = holder->AddComponent<eng::CanvasGroup>();
  info->card = card->gameObject();
  eng::Transform* c = card->transform();
  info->imageIcon = Picture("Icon", c, UB::Anchored({0, 0.5f}, {66, 0}, {100, 100}), "avatar_1");
  info->textName = NameLabel("Name", c, UB::Anchored({0, 0.5f}, {126, 26}, {150, 50}, {0, 0.5f}), 34, BrandArt::Ink(), eng::TextAnchor::MiddleLeft);
  Label("Lv", c, UB::Anchored({0, 0.5f}, {126, -22}, {50, 40}, {0, 0.5f}), "", 26, BrandArt::InkSoft(), eng::TextAnchor::MiddleLeft)->text = "Lv.";
  info->textLv = Label("Level", c, UB::Anchored({0, 0.5f}, {170, -22}, {90, 40}, {0, 0.5f}), "", 30, BrandArt::Ink(), eng::TextAnchor::MiddleLeft);
  // A tight fit: centred 56 below the middle and 16 high, the bar ends at -64, one unit above the
  // lower edge of the 130 high card. A thicker or lower bar would stick out.
  info->slider = Bar("ExpBar", c, UB::Anchored({0, 0.5f}, {126, -56}, {140, 16}, {0, 0.5f}), UiStyle::Accent());

  PanelMyPage* page = BuildPanelMyPage(popups, info);
  PopupMyPage* popup = BuildPopupMyPage(popups, page, StartPanels::BuildPanelStart(popups));
  eng::Ref<PopupMyPage> popupRef(popup);
  card->onClick.AddListener([popupRef] {
    if (popupRef) popupRef->Reopen();
  });
}

}  // namespace ProfilePage
