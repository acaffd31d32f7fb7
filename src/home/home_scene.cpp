/*
 * Builds the whole home screen in code: a camera, a canvas with five pages side by side in a
 * snapping horizontal scroller, a bottom menu and a layer of popups. Small helpers make the
 * recurring pieces (pictures, labels, pills, cards), and one builder per page arranges them. The
 * builders share a Scene record and store the widgets that change at run time in fields of the
 * CtrHome controller, while taps travel back through callbacks to its methods. BuildHomeScene runs
 * the builders in order and activates canvas and controller last, when the fields are filled.
 */
#include "home/home_scene.h"

#include <functional>
#include <string>
#include <vector>

#include "core/brand_art.h"
#include "core/data.h"
#include "core/play_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/scroll_rect.h"
#include "engine/slider.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"
#include "home/bottom_menu_view.h"
#include "home/calendar/calendar_graphics.h"
#include "home/calendar/date_picker_content.h"
#include "home/ctr_home.h"
#include "home/lists/home_lists.h"
#include "home/grids/home_level_grids.h"
#include "home/pop_in.h"
#include "home/profile/profile_layout.h"
#include "home/profile/profile_page.h"
#include "home/profile/ranking_list.h"
#include "home/profile/start_panels_layout.h"
#include "home/profile/records_page.h"
#include "home/scroll_snap.h"
#include "rewards/reward_granted_popup.h"
#include "ui/popup_manager.h"
#include "ui/settings_popup.h"
#include "home/select_language_popup.h"
#include "home/settings_home_popup.h"
#include "ui/ui_style.h"

namespace {

using UB = eng::UIBuilder;
using eng::Color;
using eng::Vector2;

// Sizes the content, the page-name array and the bottom menu's table alike, so a new page needs an
// entry in each as well as a builder.
constexpr int kPages = 5;
constexpr float kPageWidth = 1080;

// Takes the colour as 0xRRGGBB; each cast keeps the low byte of the shifted value, so 0xff8f55
// splits into ff, 8f and 55. Alpha is passed apart, from 0 to 1, and replaces whatever FromRGBA8
// set.
Color Rgb(int hex, float a = 1.f) {
  Color c = Color::FromRGBA8(static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8), static_cast<uint8_t>(hex));
  c.a = a;
  return c;
}

// The play types keep the colours of the logo's bricks.
const Color kClassic = Rgb(0xff8f55);
const Color kDaily = Rgb(0x3fb8ab);
const Color kJourney = Rgb(0x8e7ce8);
// Marks things that wait for the player: the notification dots of the menu and the claim buttons
// of the chest and the calendar.
const Color kBadge = Rgb(0xf2557a);

eng::Font Title() { return BrandArt::TitleFont(); }

// Decoration by default: the sprite keeps its proportions inside the layout, and it takes no
// raycasts, so a tap on an icon reaches the button under it.
eng::Image* Picture(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& sprite,
                    Color color = Color::white()) {
  eng::Image* img = UB::AddImage(name, parent, l, eng::Sprite::Get(sprite), color);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

// For shapes that stretch: slicing keeps the sprite's corners at their own size whatever the
// layout's width. It takes no raycasts either, so a caller that wants taps on it must turn them
// on, as CalendarCell does.
eng::Image* Sliced(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& sprite,
                   Color color) {
  eng::Image* img = UB::AddImage(name, parent, l, eng::Sprite::Get(sprite), color);
  img->type = eng::Image::Type::Sliced;
  img->raycastTarget = false;
  return img;
}

// An empty key means the text is not a fixed caption: the label starts blank and is filled later
// through the returned pointer. Any other key makes a localized label. Pass only localisation keys
// here; plain wording goes through UiStyle::AddLabel or is set on the text afterwards.
eng::Text* Label(const std::string& name, eng::Transform* parent, const UB::Layout& l, const std::string& key, int size,
                 Color color, eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
  eng::Text* t = key.empty() ? UiStyle::AddLabel(name, parent, l, "", size, color, align)
                             : UiStyle::AddLocalizedLabel(name, parent, l, key, size, color, align);
  t->font = Title();
  return t;
}

// A white pill with a coloured caption: the play buttons on the coloured cards.
eng::Button* Pill(const std::string& name, eng::Transform* parent, const UB::Layout& l, Color fill,
                  std::function<void()> onClick) {
  // The button gets an empty caption of its own; callers add a Label as a child, so that they can
  // keep a pointer to it and place an icon beside it.
  eng::Button* b = UB::AddButton(name, parent, l, eng::Sprite::Get("button"), fill, "", std::move(onClick));
  b->transition = eng::Selectable::Transition::Scale;
  b->GetComponent<eng::Image>()->type = eng::Image::Type::Sliced;
  auto* shadow = b->gameObject()->AddComponent<eng::Shadow>();
  shadow->effectColor = Rgb(0x4a3b6e, 0.22f);
  shadow->effectDistance = {0, -8};
  return b;
}

// A coloured card on a soft shadow; its content is laid out from its own corners.
eng::Transform* Card(const std::string& name, eng::Transform* parent, float x, float y, float w, float h, Color fill,
                     float popDelay) {
  // The animation sits on the holder and not on the panel, so everything a caller adds to the
  // returned transform pops in together with the background. The panel is created first and
  // therefore draws behind that content.
  eng::GameObject* holder = UB::CreateObject(name, parent, UB::FromTopLeft(x, y, w, h));
  auto* pop = holder->AddComponent<PopIn>();
  pop->delay = popDelay;
  UiStyle::AddPanel("Panel", holder->transform(), UB::Stretch(), fill, 16)->raycastTarget = false;
  return holder->transform();
}

// The round, half-transparent badge an icon sits on.
void IconBadge(eng::Transform* parent, const UB::Layout& l, const std::string& icon) {
  eng::Image* disc = Picture("IconDisc", parent, l, "circle", Color(1, 1, 1, 0.24f));
  // The icon is inset by a fifth of the disc on each side: a 128 disc leaves margins of 25.6 and
  // an icon of 76.8. The margins come from l.size, so the layout passed in has to carry the disc's
  // real size.
  Picture("Icon", disc->transform(), UB::Stretch(l.size.x * 0.2f, l.size.x * 0.2f, l.size.y * 0.2f, l.size.y * 0.2f),
          icon);
}

eng::Text* PageTitle(eng::Transform* page, const std::string& key) {
  eng::Text* t = Label("Title", page, UB::FromTopLeft(540, 230, 900, 110), key, 72, BrandArt::Ink());
  t->gameObject()->AddComponent<eng::Shadow>()->effectColor = Color(1, 1, 1, 0.85f);
  return t;
}

// The soft frame a later screen is laid into.
eng::GameObject* Frame(const std::string& name, eng::Transform* page, float y, float h) {
  // Without raycasts, a drag that starts on the frame goes through to the pager's touch layer and
  // still turns the page.
  eng::Image* panel = UiStyle::AddPanel(name, page, UB::FromTopLeft(540, y, 960, h), Color(1, 1, 1, 0.45f), 0);
  panel->raycastTarget = false;
  return panel->gameObject();
}

// Pages hang from the left edge of the content by their own left edge, so the index alone gives
// the position: page 2 starts at 2160. The index must be the one the controller's page constants
// use.
eng::Transform* NewPage(const std::string& name, eng::Transform* content, int index) {
  eng::GameObject* page = UB::CreateObject(name, content, UB::Anchored({0, 0.5f}, {index * kPageWidth, 0}, {kPageWidth, 1920}, {0, 0.5f}));
  return page->transform();
}

// Working data handed from builder to builder while the scene is made; it lives on
// BuildHomeScene's stack, so callbacks must not capture it. They capture a Ref to the controller
// instead.
struct Scene {
  CtrHome* ctr = nullptr;
  // Filled in index order before any page builder runs, since the builders' arguments are looked
  // up here by page constant.
  std::vector<eng::Transform*> pages;
  // Set by BuildLevelsPage and read after the popups exist, when the challenge button is added to
  // this view.
  eng::Transform* challenges = nullptr;  // the journey challenge list's view
};

// --- page 2: home -------------------------------------------------------------------------------

void BuildClassicCard(Scene& s, eng::Transform* page) {
  CtrHome* ctr = s.ctr;
  eng::Transform* card = Card("Card_Classic", page, 540, 775, 960, 400, kClassic, 0.05f);
  Label("Title", card, UB::Anchored({0, 1}, {60, -78}, {520, 90}, {0, 0.5f}), "Home_Classic_ID", 76, Color::white(),
        eng::TextAnchor::MiddleLeft)
      ->gameObject()->AddComponent<eng::Shadow>()->effectColor = Rgb(0x8a3a10, 0.25f);

  // The player's rank, a small chip in the corner.
  eng::Image* chip = Sliced("RankChip", card, UB::Anchored({1, 1}, {-150, -78}, {220, 76}), "button", Color(1, 1, 1, 0.26f));
  Picture("Cup", chip->transform(), UB::Anchored({0, 0.5f}, {44, 2}, {52, 52}), "trophy_cup");
  // Blank until the controller writes the rank. The label starts to the right of the cup, so a
  // longer rank grows inside the chip and not over the icon.
  ctr->textRank_Classic_Home = Label("Rank", chip->transform(), UB::Anchored({0, 0.5f}, {138, 0}, {130, 60}), "", 40,
                                     Color::white());

  // The gift box beside the play button bobs gently.
  eng::GameObject* gift = UB::CreateObject("GiftBox", card, UB::Anchored({1, 0}, {-128, 118}, {170, 170}));
  Picture("Gift", gift->transform(), UB::Stretch(), "gift");
  // Moves the holder between its starting height of 118 and 134, 16 units each way at 1.1 seconds
  // a stroke, without end. The start value comes from the layout above, so changing one of the two
  // numbers changes the size of the bob.
  eng::DOAnchorPosY(gift->rectTransform(), 134, 1.1f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
  ctr->GiftBox = {gift};

  // Where the play button comes back to, so the card never looks empty while it waits.
  Sliced("Play_Classic_Slot", card, UB::Anchored({0, 0}, {370, 112}, {620, 150}), "button", Color(1, 1, 1, 0.22f));
  // Has exactly the slot's rectangle, so the button covers the slot while it is present. Keep the
  // two layouts equal when moving either one.
  eng::GameObject* holder = UB::CreateObject("Play_Classic", card, UB::Anchored({0, 0}, {370, 112}, {620, 150}));
  holder->AddComponent<PopIn>()->fromScale = 0.6f;
  // The click handler keeps a Ref and tests it on each tap instead of holding a bare pointer, so a
  // tap that arrives when the controller is gone does nothing. The other builders follow the same
  // pattern.
  eng::Ref<CtrHome> ref(ctr);
  eng::Button* play = Pill("Btn_Play_Classic", holder->transform(), UB::Stretch(), Color::white(), [ref] {
    if (ref) ref->ClickPlay();
  });
  Picture("PlayIcon", play->transform(), UB::Anchored({0, 0.5f}, {84, 4}, {76, 76}), "play", kClassic);
  // Shifted 58 to the right of the middle to leave the left end of the 620-wide pill to the play
  // icon. The controller supplies the words, as the caption changes with the state of the game.
  ctr->textPlayClassic_Home =
      Label("Text", play->transform(), UB::Anchored({0.5f, 0.5f}, {58, 4}, {420, 110}), "", 64, kClassic);
  // The controller gets the holder and not the button, so switching it off removes pill, icon and
  // caption at once while the slot, a sibling, stays visible.
  ctr->Button_Play_Classic_Home = holder;
}

// The part the two half-width cards have in common: badge, title and background. The play pill is
// left to SmallCardPlay, because its handler and the fields that receive it differ from card to
// card.
eng::Transform* SmallCard(eng::Transform* page, const std::string& name, float x, Color fill, const std::string& icon,
                          const std::string& titleKey, float delay) {
  eng::Transform* card = Card(name, page, x, 1222, 465, 440, fill, delay);
  IconBadge(card, UB::Anchored({0.5f, 1}, {0, -100}, {128, 128}), icon);
  Label("Title", card, UB::Anchored({0.5f, 1}, {0, -212}, {420, 70}), titleKey, 44, Color::white());
  return card;
}

// Hands back two things: the caption as the result, for the controller to fill, and the holder
// through holderOut, for switching the whole button on and off. holderOut is written without a
// test, so it must not be null.
eng::Text* SmallCardPlay(eng::Transform* card, const std::string& name, Color ink, std::function<void()> onClick,
                         eng::GameObject** holderOut) {
  // The daily card's lock is laid out with these same numbers so that it falls exactly on the play
  // button; change both together.
  eng::GameObject* holder = UB::CreateObject("Play", card, UB::Anchored({0.5f, 0}, {0, 104}, {390, 150}));
  eng::Button* play = Pill(name, holder->transform(), UB::Stretch(), Color::white(), std::move(onClick));
  eng::Text* text = Label("Text", play->transform(), UB::Stretch(20, 20, 10, 18), "", 44, ink);
  text->lineSpacing = 0.95f;
  *holderOut = holder;
  return text;
}

// While the daily challenge is locked a dimmed pill with the lock and the level that opens it
// takes the play button's place; a tap on it says what opens it.
eng::GameObject* DailyLock(const std::string& name, eng::Transform* parent, const UB::Layout& at,
                           const eng::Ref<CtrHome>& ref) {
  // Goes to the same controller method as the play button, so the decision between starting a game
  // and explaining the lock is taken there and not in the view.
  eng::Button* lock = UB::AddButton(name, parent, at, eng::Sprite::Get("button"), Rgb(0x4a3b6e, 0.28f), "", [ref] {
    if (ref) ref->Click_DailyChallenge();
  });
  if (auto* img = lock->GetComponent<eng::Image>()) img->type = eng::Image::Type::Sliced;
  // The pill neither shrinks nor changes colour when pressed, so it doesn't feel like a working
  // play button.
  lock->transition = eng::Selectable::Transition::None;
  Picture("Lock", lock->transform(), UB::Anchored({0.5f, 0.5f}, {-70, 4}, {70, 70}), "lock");
  // The label is read once, while the scene is built. It goes through UiStyle::AddLabel because
  // the Label helper would take the text for a localisation key.
  UiStyle::AddLabel("Text", lock->transform(), UB::Anchored({0.5f, 0.5f}, {40, 2}, {150, 90}),
                    CtrHome::DailyChallengeLockLabel(), 52, Color::white())
      ->font = Title();
  return lock->gameObject();
}

// Both cards come from the same two helpers; the daily one also gets a lock and hands its card,
// holder and lock to the controller, which can then swap the button for the lock.
void BuildDailyAndJourneyCards(Scene& s, eng::Transform* page) {
  CtrHome* ctr = s.ctr;
  eng::Ref<CtrHome> ref(ctr);

  eng::Transform* daily = SmallCard(page, "Card_DailyChallenge", 300, kDaily, "calendar", "Panel_DAILY_CHALLENGE_ID", 0.12f);
  eng::GameObject* dailyHolder = nullptr;
  ctr->textPlayDailyChallenge_Home = SmallCardPlay(daily, "Btn_Play_Daily", kDaily, [ref] {
    if (ref) ref->Click_DailyChallenge();
  }, &dailyHolder);
  ctr->Button_Play_DailyChallenge_Home = dailyHolder;
  ctr->Panel_DailyChallenge = daily->gameObject();
  // Created after the play button and in the same place, so it draws on top when both are active.
  ctr->SubPanel_Unlock_DailyChallenge =
      DailyLock("Lock_DailyChallenge", daily, UB::Anchored({0.5f, 0}, {0, 104}, {390, 150}), ref);

  eng::Transform* journey = SmallCard(page, "Card_Journey", 780, kJourney, "map_pin", "Home_Journey_ID", 0.18f);
  eng::GameObject* journeyHolder = nullptr;
  ctr->textPlayJourney_Home = SmallCardPlay(journey, "Btn_Play_Journey", kJourney, [ref] {
    if (ref) ref->ClickPlay_Journey();
  }, &journeyHolder);
}

void BuildChestWidget(Scene& s, eng::Transform* page) {
  CtrHome* ctr = s.ctr;
  // The holder carries the pop-in, with a delay of 0.24 that follows the 0.05, 0.12 and 0.18 of
  // the cards above, so the widgets appear one after another down the page.
  eng::GameObject* holder = UB::CreateObject("Card_Chest_Journey", page, UB::FromTopLeft(540, 1560, 960, 190));
  holder->AddComponent<PopIn>()->delay = 0.24f;
  eng::Transform* card = holder->transform();
  UiStyle::AddPanel("Panel", card, UB::Stretch(), UiStyle::PanelFill(), 14)->raycastTarget = false;
  Picture("Chest", card, UB::Anchored({0, 0.5f}, {110, 8}, {150, 150}), "chest_closed");
  // Left to right: the chest, the title over the bar and its count, the claim button. The count
  // sits beside the bar so the button, when it shows, never covers it.
  Label("Title", card, UB::Anchored({0, 0.5f}, {210, 40}, {470, 60}, {0, 0.5f}), "Home_Journey_Chest_ID", 38,
        BrandArt::Ink(), eng::TextAnchor::MiddleLeft);

  eng::GameObject* bar = UB::CreateObject("Slider_Chest_Journey", card, UB::Anchored({0, 0.5f}, {210, -34}, {300, 46}, {0, 0.5f}));
  Sliced("Background", bar->transform(), UB::Stretch(), "bar_bg", Rgb(0x4a3b6e, 0.14f));
  // The fill has a stretched parent of its own, so the slider can resize the fill across the full
  // length of the bar without touching the background.
  eng::GameObject* fillArea = UB::CreateObject("Fill Area", bar->transform(), UB::Stretch());
  eng::Image* fill = Sliced("Fill", fillArea->transform(), UB::Stretch(), "bar_fill", kClassic);
  auto* slider = bar->AddComponent<eng::Slider>();
  slider->fillRect = fill->rectTransform();
  // Display only: the player can't drag it, and with no transition the non-interactive state
  // doesn't change its look.
  slider->SetInteractable(false);
  slider->transition = eng::Selectable::Transition::None;
  ctr->sliderProgress_Chest_Journey = slider;
  // In the 960-wide card the bar runs from 210 to 510 and this count from 528 to 688. The claim
  // button, centred at 820 and 230 wide, begins at 705, so there are only 17 units to spare before
  // a wider count would meet it.
  ctr->textProgress_Chest_Journey =
      Label("Progress", card, UB::Anchored({0, 0.5f}, {528, -34}, {160, 60}, {0, 0.5f}), "", 42, BrandArt::Ink(),
            eng::TextAnchor::MiddleLeft);

  eng::Ref<CtrHome> ref(ctr);
  eng::Button* open = UiStyle::AddPillButton("Btn_Chest_Journey", card, UB::Anchored({1, 0.5f}, {-140, 0}, {230, 110}),
                                             kBadge, "Home_Open_ID", true, [ref] {
                                               if (ref) ref->Show_Reward_Progress_Chest_Journey();
                                             }, 36);
  // A child of the button, so the number of waiting rewards disappears with the button when the
  // controller hides it.
  eng::Image* count = Picture("Count", open->transform(), UB::Anchored({1, 1}, {-8, -8}, {58, 58}), "circle", Rgb(0xffd23d));
  ctr->text_Progress_Chest_Journey_Reward_Count =
      UB::AddText("Text", count->transform(), UB::Stretch(), "0", 34, BrandArt::Ink());
  ctr->text_Progress_Chest_Journey_Reward_Count->font = Title();
  ctr->Button_Progress_Chest_Journey_Reward = open->gameObject();
}

// The game's logo at the size the home shows it: drawn at that size rather than scaled down,
// so its texts are rasterised once.
void AddLogo(eng::Transform* page, float centreY) {
  eng::GameObject* logo = UB::CreateObject("Logo", page, UB::FromTopLeft(540, centreY, 420, 330));
  const struct {
    const char* label;  // empty: the star the three make
    float x, y, angle;
    Color fill;
  } bricks[] = {{"2", -56, 108, -8, Rgb(0xff9a5c)}, {"2", 56, 108, 6, Rgb(0x4cc2b6)}, {"2", -56, -4, 5, Rgb(0xf2729a)},
                {"", 56, -4, -7, Rgb(0x8e7ce8)}};
  // Each brick is a holder with a shadow, a face and then a number or a star. The centres are 112
  // apart and the tiles 100 wide, which leaves a gap of 12 before the tilt.
  for (const auto& b : bricks) {
    eng::GameObject* holder = UB::CreateObject(b.label[0] ? "Brick" : "StarBrick", logo->transform(),
                                               UB::Anchored({0.5f, 0.5f}, {b.x, b.y}, {100, 100}));
    // The holder is turned, not the face, so shadow, face and number lean together as one brick.
    holder->transform()->SetLocalRotation(b.angle);
    // Must come before the face: siblings draw in creation order, and the shadow should only peep
    // out 7 units below.
    Picture("Shadow", holder->transform(), UB::Anchored({0.5f, 0.5f}, {0, -7}, {100, 100}), "rounded_tile",
            Rgb(0x4a3b6e, 0.22f));
    eng::Image* face = Picture("Face", holder->transform(), UB::Stretch(), "rounded_tile", b.fill);
    if (b.label[0]) {
      eng::Text* number = UB::AddText("Number", face->transform(), UB::Stretch(), b.label, 62, Color::white());
      number->font = Title();
      number->gameObject()->AddComponent<eng::Shadow>()->effectColor = Rgb(0x4a3b6e, 0.28f);
    } else {
      Picture("Star", face->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {68, 68}), "star_gold");
    }
  }
  Picture("Sparkle", logo->transform(), UB::Anchored({0.5f, 0.5f}, {126, 128}, {32, 32}), "sparkle", Rgb(0xffd54f));
  Picture("Sparkle", logo->transform(), UB::Anchored({0.5f, 0.5f}, {-130, -60}, {24, 24}), "sparkle", Rgb(0xffd54f));
  eng::Text* title = UB::AddText("Title", logo->transform(), UB::Anchored({0.5f, 0}, {0, 30}, {460, 80}), "Merge Board", 60,
                                 BrandArt::Ink());
  title->font = Title();
  // Lets a title wider than its 460 box run past the edges instead of breaking into a second line.
  title->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
  auto* shadow = title->gameObject()->AddComponent<eng::Shadow>();
  shadow->effectColor = Color(1, 1, 1, 0.9f);
  shadow->effectDistance = {0, -4};
}

void BuildHomePage(Scene& s, eng::Transform* page) {
  // The overlay's coin bar and settings button sit along the top.
  AddLogo(page, 360);
  // every board the game has, in the carousel
  UiStyle::AddIconButton("Btn_Boards", page, UB::FromTopLeft(120, 380, 130, 130), "hex_tile", kJourney, [] {
    // Both managers are looked up at the moment of the tap and tested separately, so a missing
    // sound manager doesn't keep the boards from opening.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundList::items_dice_03);
    if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_boards, false);
  });

  BuildClassicCard(s, page);
  BuildDailyAndJourneyCards(s, page);
  BuildChestWidget(s, page);
}

// --- the other pages --------------------------------------------------------------------------

eng::Text* StatCell(eng::Transform* card, int column, const std::string& key) {
  // Four columns share the 960-wide card, 240 each, with centres at 120, 360, 600 and 840. Each
  // text is 230 wide, so neighbours stay 10 apart. Only the value label is returned; the caption
  // never changes after this.
  const float x = 120 + column * 240.f;
  Label("Label", card, UB::Anchored({0, 1}, {x, -78}, {230, 50}), key, 28, BrandArt::InkSoft());
  return Label("Value", card, UB::Anchored({0, 1}, {x, -150}, {230, 80}), "", 54, BrandArt::Ink());
}

// The steps depend on each other: the tab loop makes the panels, the list and grid builders fill
// them, and only then can the grids be looked up and the first tab selected. Developer builds also
// get a row of test controls at the foot of the frame.
void BuildLevelsPage(Scene& s, eng::Transform* page) {
  CtrHome* ctr = s.ctr;
  PageTitle(page, "Page_Levels_ID");
  eng::Ref<CtrHome> tutorial(ctr);
  UiStyle::AddIconButton("Btn_Tutorial", page, UB::FromTopLeft(975, 230, 104, 104), "info", Color(1, 1, 1, 0.92f), [tutorial] {
    if (tutorial) tutorial->Click_Tutorial_For_Setting();
  }, BrandArt::InkSoft());
  eng::Image* stats = UiStyle::AddPanel("Card_Stats", page, UB::FromTopLeft(540, 440, 960, 220), UiStyle::PanelFill(), 14);
  stats->raycastTarget = false;
  ctr->textBestLevel_Classic = StatCell(stats->transform(), 0, "Home_Best_Level_ID");
  ctr->textBestScore_Classic = StatCell(stats->transform(), 1, "Home_Best_Score_ID");
  ctr->textCurrentLevel_Classic = StatCell(stats->transform(), 2, "Home_Current_Level_ID");
  ctr->textRank_Classic = StatCell(stats->transform(), 3, "Home_Rank_ID");

  eng::GameObject* frame = Frame("Frame_Levels", page, 1000, 840);
#ifdef MERGEBOARD_DEVELOPER
  // The test panel is 100 high and centred 80 above the frame's bottom, so it reaches up to 130;
  // an inset of 190 keeps the lists 60 clear of it.
  const float bottomInset = 190;  // the test level panel sits under the views
#else
  const float bottomInset = 0;
#endif
  // Three views behind tabs: the journey map, every Classic level, the journey challenges.
  auto* tabs = frame->AddComponent<LevelsPageTabs>();
  // These three arrays are read with the same index, which is also the number passed to Select, so
  // their entries must stay in the same order.
  const char* tabNames[3] = {"Btn_Levels_Map", "Btn_Levels_Classic", "Btn_Levels_Challenges"};
  const char* tabKeys[3] = {"Levels_Tab_Map_ID", "Levels_Tab_Classic_ID", "Levels_Tab_Challenges_ID"};
  const char* panelNames[3] = {"Levels_Map", "Levels_Classic", "Levels_Challenges"};
  eng::Ref<LevelsPageTabs> tabsRef(tabs);
  for (int i = 0; i < 3; ++i) {
    // Centres at 170, 480 and 790 with a width of 290 leave 20 between the tabs and 25 at each end
    // of the 960-wide frame. The index is captured by value, so each tab keeps its own number
    // after the loop moves on.
    eng::Button* tab = UB::AddButton(tabNames[i], frame->transform(), UB::FromTopLeft(170 + i * 310.f, 56, 290, 84),
                                     eng::Sprite::Get("button"), Color(1, 1, 1, 0.6f), "", [tabsRef, i] {
                                       if (tabsRef) tabsRef->Select(i);
                                     });
    tab->GetComponent<eng::Image>()->type = eng::Image::Type::Sliced;
    tab->transition = eng::Selectable::Transition::Scale;
    // Added before the caption so that the coloured pill lies beneath the words when the tab is
    // selected.
    eng::Image* on = Sliced("Selected", tab->transform(), UB::Stretch(), "button", i == 0 ? kJourney : i == 1 ? kClassic : kJourney);
    Label("Text", tab->transform(), UB::Stretch(8, 8, 6, 10), tabKeys[i], 32, BrandArt::Ink());
    // Highlight and panel are pushed in the same pass, which keeps position i in both lists
    // belonging to tab i.
    tabs->highlights.push_back(on->gameObject());
    // The top inset of 110 clears the tabs, whose lower edge is at 98: centre 56 plus half of 84.
    tabs->panels.push_back(UB::CreateObject(panelNames[i], frame->transform(), UB::Stretch(0, 0, 110, bottomInset)));
  }
  lists::HomeLists built;
  lists::BuildLevelMap(tabs->panels[0]->transform(), built);
  ctr->DrawerCommandPanel_LevelMap = built.levelMapDrawer;
  // Has to run before the grids are looked up below, because it is what puts them into the second
  // and third panels.
  HomeLevelGrids::Build(ctr, frame, tabs->panels[1]->transform(), tabs->panels[2]->transform());
  // The challenge panel's round button (added with the popups) has a strip of its own under the
  // challenge list, so it never sits over a row's play button.
  if (eng::Transform* list = tabs->panels[2]->transform()->Find("JourneyChallengeList"))
    UB::Apply(list->GetComponent<eng::RectTransform>(), UB::Stretch(0, 0, 0, 150));
  // Indexed like the tabs. The first entry stays empty because the journey map is a list with a
  // drawer and not a LoopGridView.
  tabs->grids = {{}, tabs->panels[1]->GetComponentInChildren<LoopGridView>(true),
                 tabs->panels[2]->GetComponentInChildren<LoopGridView>(true)};
  // Comes after highlights, panels and grids are complete, so the page opens on the map with the
  // lists it works on already filled.
  tabs->Select(0);
  s.challenges = tabs->panels[2]->transform();
#ifdef MERGEBOARD_DEVELOPER
  // Developer test level: pick a stage level and restart the home at it.
  eng::Ref<CtrHome> ref(ctr);
  eng::GameObject* test = UB::CreateObject("Panel_TestLevel", frame->transform(), UB::Anchored({0.5f, 0}, {0, 80}, {700, 100}));
  UiStyle::AddIconButton("Btn_TestLevel_Minus", test->transform(), UB::Anchored({0, 0.5f}, {50, 0}, {96, 96}), "arrow_left",
                         UiStyle::Accent(), [ref] { if (ref) ref->Test_Button_Test_Level_Minus(); });
  ctr->level_Test = Label("Level", test->transform(), UB::Anchored({0, 0.5f}, {190, 0}, {160, 90}), "", 52, BrandArt::Ink());
  UiStyle::AddIconButton("Btn_TestLevel_Plus", test->transform(), UB::Anchored({0, 0.5f}, {330, 0}, {96, 96}), "arrow_right",
                         UiStyle::Accent(), [ref] { if (ref) ref->Test_Button_Test_Level_Plus(); });
  // Here the flag after the caption is false because SET is plain text; the buttons captioned with
  // a localisation key pass true.
  UiStyle::AddPillButton("Btn_TestLevel_Set", test->transform(), UB::Anchored({1, 0.5f}, {-120, 0}, {230, 100}),
                         UiStyle::Accent(), "SET", false, [ref] { if (ref) ref->Test_Button_Test_Level_Set(); }, 40);
#endif

  // A Ref of its own, since the one named ref in this function exists only in developer builds.
  eng::Ref<CtrHome> play(ctr);
  eng::Button* btn = Pill("Btn_Play_Classic_Levels", page, UB::FromTopLeft(540, 1560, 620, 150), kClassic, [play] {
    if (play) play->ClickPlay();
  });
  Picture("PlayIcon", btn->transform(), UB::Anchored({0, 0.5f}, {84, 4}, {76, 76}), "play");
  ctr->textPlayClassic = Label("Text", btn->transform(), UB::Anchored({0.5f, 0.5f}, {58, 4}, {420, 110}), "", 64, Color::white());
}

// One day of the calendar grid: a rounded tile, the tick of a won day and the day number.
DatePickerCell* CalendarCell(eng::Transform* parent) {
  // Serves as the cell template of the calendar: BuildCalendar passes this function on, and the
  // calendar body uses it to make its days under the parent it gives. It therefore sets looks and
  // references only, and leaves the date and state to the cell.
  eng::GameObject* go = UB::CreateObject("day", parent, UB::Stretch());
  auto* cell = go->AddComponent<StandardDatePickerCell>();
  eng::Image* bg = Sliced("Background", go->transform(), UB::Stretch(8, 8, 6, 6), "rounded_tile", Color::white());
  bg->raycastTarget = true;  // the tap lands on the tile
  // Starts fully transparent, so a day shows no tick until the mark is given a colour.
  eng::Image* mark = Picture("Mark", go->transform(), UB::Anchored({1, 1}, {-30, -26}, {34, 34}), "check", Color::clear());
  eng::Text* text = Label("Text", go->transform(), UB::Stretch(0, 0, 0, 4), "", 46, BrandArt::Ink());
  cell->Background = bg;
  cell->Mark = mark;
  cell->TextItem = text;
  cell->TextSize = 46;
  // From here on come the looks of the three states: normal days are dark on near-white, the
  // selected day is white on the daily colour, and disabled days fade in both text and tile.
  cell->EnabledTextColor = BrandArt::Ink();
  cell->SelectedTextColor = Color::white();
  cell->DisabledTextColor = Rgb(0x4a3b6e, 0.35f);
  cell->EnabledBackgroundColor = Color(1, 1, 1, 0.95f);
  cell->SelectedBackgroundColor = kDaily;
  cell->DisabledBackgroundColor = Color(1, 1, 1, 0.25f);
  cell->SlideSpeed = 4.f;
  return cell;
}

// Two components share the work: DatePickerSettings on the root, which the controller holds and
// the reward buttons call, and DatePickerContent on the board, which receives references to the
// widgets it updates. The body is created early because the month buttons need it in their
// handlers, and it then gets those buttons in return.
void BuildCalendar(Scene& s, eng::Transform* page) {
  CtrHome* ctr = s.ctr;
  eng::GameObject* root = UB::CreateObject("DatePicker", page, UB::FromTopLeft(540, 860, 960, 1060));
  ctr->DatePicker = root->AddComponent<DatePickerSettings>();
  eng::Transform* r = root->transform();

  // First child of the root, so the golden panel lies behind the board, the titles and the bar. It
  // stays off until the body, which receives it below, switches it on.
  eng::Image* completed = Sliced("Background_Completed", r, UB::Stretch(), "rounded_panel", Rgb(0xffd23d, 0.35f));
  completed->gameObject()->SetActive(false);

  // The grid sits under the month title and the week-day names.
  eng::GameObject* grid = UB::CreateObject("Board", r, UB::Anchored({0.5f, 1}, {0, -500}, {910, 600}));
  auto* lines = grid->AddComponent<FlexibleGrid>();
  lines->color = Rgb(0x4a3b6e, 0.08f);
  lines->raycastTarget = false;
  auto* body = grid->AddComponent<DatePickerContent>();
  // The function itself is stored, not a cell, so no template object has to exist in the scene.
  body->cellTemplate = CalendarCell;
  body->host = ctr;
  body->hostComponent = ctr;
  body->Background_Completed = completed->gameObject();

  eng::Ref<DatePickerContent> ref(body);
  eng::Button* prev = UiStyle::AddIconButton("Prev Month Button", r, UB::Anchored({0, 1}, {90, -70}, {96, 96}), "arrow_left",
                                             kDaily, [ref] { if (ref) ref->PrevMonth(); });
  eng::Button* next = UiStyle::AddIconButton("Next Month Button", r, UB::Anchored({1, 1}, {-90, -70}, {96, 96}), "arrow_right",
                                             kDaily, [ref] { if (ref) ref->NextMonth(); });
  body->ButtonPrevMonth = prev->gameObject();
  body->ButtonNextMonth = next->gameObject();
  eng::Text* month = Label("Month Text Box", r, UB::Anchored({0.5f, 1}, {0, -70}, {620, 90}), "", 60, BrandArt::Ink());
  month->gameObject()->AddComponent<MonthTextBox>()->text = month;

  eng::GameObject* days = UB::CreateObject("Day Title", r, UB::Anchored({0.5f, 1}, {0, -160}, {910, 60}));
  auto* dayTitle = days->AddComponent<DayTitle>();
  for (int i = 0; i < 7; ++i) {
    eng::GameObject* holder = UB::CreateObject("day_" + std::to_string(i), days->transform(), UB::Stretch());
    // Anchors divide the row into sevenths, so each name gets 130 of the 910 units; day 3 spans
    // 3/7 to 4/7. The board below is also 910 wide, which keeps the names above their columns.
    holder->rectTransform()->anchorMin = {i / 7.f, 0};
    holder->rectTransform()->anchorMax = {(i + 1) / 7.f, 1};
    // The labels are blank and pushed from left to right, so the position in titles is the column.
    dayTitle->titles.push_back(Label("Text", holder->transform(), UB::Stretch(), "", 34, BrandArt::InkSoft()));
  }

  // Won days along a bar with its three rewards: 3 days, 10 days, the whole month.
  constexpr float kBarWidth = 760;
  eng::GameObject* bar = UB::CreateObject("Progressbar", r, UB::Anchored({0.5f, 0}, {30, 190}, {kBarWidth, 34}));
  Sliced("Background", bar->transform(), UB::Stretch(), "bar_bg", Rgb(0x4a3b6e, 0.14f));
  eng::Image* fill = Sliced("Fill", bar->transform(), UB::Stretch(), "bar_fill", kDaily);
  // Replaces the sliced type set by the helper: a filled image is cut off at fillAmount, so
  // progress shows by setting one number from 0 to 1 and not by resizing.
  fill->type = eng::Image::Type::Filled;
  fill->fillMethod = eng::Image::FillMethod::Horizontal;
  fill->fillAmount = 0;
  body->imageProgressbar_Completed = fill;
  // Stops as fractions of the bar, the first being the start. They are spaced for looks and not by
  // days: 3 days sit at 0.2, or 152 units, 10 days at 380 and the whole month at 760. Progress
  // therefore isn't simply days won divided by days in the month.
  const float at[4] = {0, 0.2f, 0.5f, 1};
  for (int i = 0; i < 4; ++i) {
    eng::Image* stone = Picture("imageCompleted_" + std::to_string(i), bar->transform(),
                                UB::Anchored({0, 0.5f}, {at[i] * kBarWidth, 0}, {52, 52}), i == 0 ? "circle" : "star_gold");
    body->imageCompleted[static_cast<size_t>(i)] = stone->rectTransform();
  }
  // The bubble starts above the first stone. Its transform goes to the body along with the label,
  // so that it can be moved along the bar as days are won.
  eng::GameObject* marker = UB::CreateObject("position_dayCompleted", bar->transform(), UB::Anchored({0, 0.5f}, {0, 62}, {96, 64}));
  Sliced("Bubble", marker->transform(), UB::Stretch(), "rounded_panel", kDaily)->raycastTarget = false;
  body->dayCompleted = Label("Won", marker->transform(), UB::Stretch(), "", 38, Color::white());
  body->position_dayCompleted = marker->rectTransform();
  Picture("Calendar", r, UB::Anchored({0, 0}, {56, 190}, {64, 64}), "calendar", kDaily);
  body->dayMax = Label("Days", r, UB::Anchored({0, 0}, {56, 136}, {90, 44}), "", 32, BrandArt::InkSoft());

  eng::Ref<DatePickerSettings> settings(ctr->DatePicker.get());
  // Rewards count from 1 because stop 0 is the start of the bar, while the body's arrays count
  // from 0. For n = 2 the slot sits at 380, its parts go to index 1 and the button claims reward
  // 2.
  for (int n = 1; n <= 3; ++n) {
    const float x = at[n] * kBarWidth;
    eng::GameObject* slot = UB::CreateObject("Reward_" + std::to_string(n), bar->transform(), UB::Anchored({0, 0.5f}, {x, -84}, {190, 110}));
    // Lock, tick and claim button are stacked in one slot and handed over separately, so that the
    // body can show the one that fits the reward's state.
    eng::Image* lock = Picture("imageLock_" + std::to_string(n), slot->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {64, 64}), "lock",
                               Rgb(0x4a3b6e, 0.45f));
    eng::Image* tick = Picture("imageCheck_" + std::to_string(n), slot->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {70, 70}), "check",
                               kDaily);
    eng::Button* claim = UiStyle::AddPillButton("ButtonReward_" + std::to_string(n), slot->transform(), UB::Stretch(10, 10, 14, 14),
                                                kBadge, "Home_Open_ID", true, [settings, n] {
                                                  if (settings) settings->GetReward(n);
                                                }, 34);
    body->imageLock[static_cast<size_t>(n - 1)] = lock->gameObject();
    body->imageCheck[static_cast<size_t>(n - 1)] = tick->gameObject();
    body->ButtonReward[static_cast<size_t>(n - 1)] = claim->gameObject();
  }
}

// The play button has several faces: a video, a clock or a tick to the left of its caption, or the
// lock in its place. All of them are made here and start hidden, and the controller gets a
// reference to each so it can choose.
void BuildCalendarPage(Scene& s, eng::Transform* page) {
  CtrHome* ctr = s.ctr;
  PageTitle(page, "Panel_DAILY_CHALLENGE_ID");
  // Made before the calendar so that it stays behind it; both are 960 by 1060 at the same spot.
  Frame("Frame_Calendar", page, 860, 1060);
  BuildCalendar(s, page);
  eng::Ref<CtrHome> ref(ctr);
  eng::Button* btn = Pill("Btn_Play_Daily_Calendar", page, UB::FromTopLeft(540, 1545, 620, 170), kDaily, [ref] {
    if (ref) ref->Click_DailyChallenge();
  });
  ctr->Button_Play_DailyChallenge_Calendar = btn->gameObject();
  eng::GameObject* lock = DailyLock("Lock_DailyChallenge_Calendar", page, UB::FromTopLeft(540, 1545, 620, 170), ref);
  // Denser than the 0.28 used on the home card, as here the pill lies on a pale frame and not on a
  // coloured card.
  lock->GetComponent<eng::Image>()->color = Rgb(0x4a3b6e, 0.45f);
  lock->SetActive(false);
  ctr->SubPanel_Unlock_DailyChallenge_Calendar = lock;
  // Video, clock and tick share the same centre near the left end, so showing two of them together
  // would overlap.
  eng::Image* video = Picture("Ads", btn->transform(), UB::Anchored({0, 0.5f}, {80, 4}, {90, 90}), "video");
  video->gameObject()->SetActive(false);
  ctr->imageAdsPlayDailyChallenge = video;
  // The countdown's clock: a ring with two hands.
  eng::Image* timer = Picture("Timer", btn->transform(), UB::Anchored({0, 0.5f}, {80, 4}, {80, 80}), "ring");
  // The hands are offset so that they meet at the middle of the ring: this one reaches from 5
  // below the centre to 25 above it, the other from 3 left to 27 right. As children of the clock
  // they hide with it.
  Sliced("Hour", timer->transform(), UB::Anchored({0.5f, 0.5f}, {0, 10}, {10, 30}), "rounded_tile", Color::white());
  eng::Image* minute = Sliced("Minute", timer->transform(), UB::Anchored({0.5f, 0.5f}, {12, 0}, {30, 10}), "rounded_tile", Color::white());
  (void)minute;
  timer->gameObject()->SetActive(false);
  ctr->imageTimerPlayDailyChallenge = timer;
  eng::Image* check = Picture("Check", btn->transform(), UB::Anchored({0, 0.5f}, {80, 4}, {84, 84}), "check");
  check->gameObject()->SetActive(false);
  ctr->imageCheckPlayDailyChallenge = check;
  // The left inset of 130 clears the widest icon, which ends at 125; the same inset on the right
  // keeps the caption centred on the button.
  ctr->textPlayDailyChallenge = Label("Text", btn->transform(), UB::Stretch(130, 130, 12, 20), "", 48, Color::white());
}

// Tabs, highlights and panels are tied together by position: record, collection, leaderboard. The
// controller switches between them, so adding a tab means a table entry, a panel and a handler on
// the controller.
void BuildRecordsPage(Scene& s, eng::Transform* page) {
  CtrHome* ctr = s.ctr;
  PageTitle(page, "Page_Records_ID");
  eng::Ref<CtrHome> ref(ctr);
  // The three tabs: the player's records, the trophy collection and the leaderboard.
  const struct {
    const char* name;
    const char* title;
    float x;
    // A pointer to a member function, so that one lambda in the loop can serve all three tabs.
    void (CtrHome::*click)();
  } tabs[] = {{"Btn_Record_Category_1", "RECORD", 220, &CtrHome::Click_Record_Category_1},
              {"Btn_Record_Category_2", "COLLECTION", 540, &CtrHome::Click_Record_Category_2},
              {"Btn_Record_Category_3", "LEADERBOARD", 860, &CtrHome::Click_Record_Category_3}};
  for (const auto& t : tabs) {
    // Copied into a local for the lambda to capture by value. The table lives on this function's
    // stack and is gone by the time a tab is tapped.
    auto click = t.click;
    eng::Button* tab = UB::AddButton(t.name, page, UB::FromTopLeft(t.x, 350, 310, 96), eng::Sprite::Get("button"),
                                     Color(1, 1, 1, 0.55f), "", [ref, click] {
                                       if (ref) (ref.get()->*click)();
                                     });
    tab->GetComponent<eng::Image>()->type = eng::Image::Type::Sliced;
    tab->transition = eng::Selectable::Transition::Scale;
    eng::Image* on = Sliced("Selected", tab->transform(), UB::Stretch(), "button", kClassic);
    ctr->image_Record_Category.push_back(on);
    // Made with an empty key and given its words on the next line, because the titles in the table
    // are plain text and not localisation keys.
    eng::Text* label = Label("Text", tab->transform(), UB::Stretch(10, 10, 6, 12), "", 34, BrandArt::Ink());
    label->text = t.title;
    // Keeps the highlight first among the tab's children, and so beneath the caption.
    on->transform()->SetSiblingIndex(0);
  }
  eng::GameObject* frame = Frame("Frame_Records", page, 960, 1100);
  // The only one of the three panels left active, so the page opens on the player's records; the
  // other two are switched off as soon as they are built.
  eng::GameObject* record = RecordsPage::BuildRecordTab(ctr, frame->transform());
  eng::GameObject* collection = UB::CreateObject("Panel_Collection", frame->transform(), UB::Stretch(24, 24, 24, 24));
  // Shared by both list builders, which leave their drawers in different fields; the controller
  // can take them only after both calls.
  lists::HomeLists built;
  lists::BuildCollection(collection->transform(), built, [ref] {
    if (ref) ref->Go_DailyChallenge_Month();
  });
  collection->SetActive(false);
  eng::GameObject* leaderboard = UB::CreateObject("Panel_Leaderboard", frame->transform(), UB::Stretch(24, 24, 24, 24));
  lists::BuildLeaderboard(leaderboard->transform(), built);
  leaderboard->SetActive(false);
  ctr->Panel_Collection = collection;
  ctr->Panel_Leaderboard = leaderboard;
  // In the same order as the tabs above, so one index selects both the highlight and the panel.
  ctr->Panel_Record_Category = {record, collection, leaderboard};
  ctr->DrawerCommandPanel_Collection = built.collectionDrawer;
  ctr->DrawerCommandPanel_Leaderboard = built.leaderboardDrawer;
  eng::Button* myRank = UiStyle::AddPillButton("Button_Leaderboard_MyRank", page, UB::FromTopLeft(540, 1580, 420, 120),
                                               UiStyle::Accent(), "Home_Rank_ID", true, [ref] {
                                                 if (ref) ref->Click_Leaderboard_MyRank();
                                               }, 44);
  // Off at the start because the page opens on the records tab, where a jump to the player's own
  // rank has nothing to scroll.
  myRank->gameObject()->SetActive(false);
  ctr->Button_Leaderboard_MyRank = myRank->gameObject();
}

// Needs no Scene, as nothing on this page is stored in the controller. Its exchange button is
// added by BuildHomeScene once the shop panel it belongs to exists.
void BuildStorePage(eng::Transform* page) {
  PageTitle(page, "Page_Shop_ID");
  Frame("Frame_Store", page, 950, 1240);
}

// --- the bottom menu ------------------------------------------------------------------------------

void BuildBottomMenu(Scene& s, eng::Transform* root, ScrollSnap* pager) {
  CtrHome* ctr = s.ctr;
  // Hangs from the bottom edge by its own bottom edge. The bar inside is 250 high and lowered by
  // 40, so 210 of it shows, and it stays a raycast target so that a tap beside a tab doesn't reach
  // the page behind.
  eng::GameObject* menu = UB::CreateObject("BottomMenu", root, UB::Anchored({0.5f, 0}, {0, 0}, {1080, 200}, {0.5f, 0}));
  // The bar runs off the bottom edge, so only its top corners show.
  UiStyle::AddPanel("Bar", menu->transform(), UB::Anchored({0.5f, 0}, {0, -40}, {1100, 250}, {0.5f, 0}), UiStyle::PanelFill(), 8)
      ->raycastTarget = true;
  // Starts under the home tab: the third of five 216-wide tabs has its centre at 540. It is added
  // before the tabs, so icons and labels draw over it.
  eng::Image* highlight = Sliced("Highlight", menu->transform(), UB::Anchored({0, 0}, {540, 104}, {178, 150}), "rounded_panel",
                                 BrandArt::Warm());
  highlight->gameObject()->AddComponent<eng::Shadow>()->effectColor = Rgb(0xb8501c, 0.28f);
  highlight->GetComponent<eng::Shadow>()->effectDistance = {0, -6};

  auto* view = menu->AddComponent<BottomMenuView>();
  view->pager = pager;
  view->highlight = highlight->rectTransform();
  view->tabWidth = kPageWidth / kPages;
  // Set before the loop below, which reads it to colour each icon and label; the same goes for
  // tabWidth and the tabs' positions.
  view->idleColor = BrandArt::InkSoft();

  // The order is that of the pages: the index of an entry is what a tap passes to
  // SetBottomPanelIndex.
  const struct {
    const char* name;
    const char* icon;
    const char* key;
  } tabs[kPages] = {{"Btn_Menu_Store", "shop", "Menu_Shop_ID"},
                    {"Btn_Menu_Levels", "map_pin", "Menu_Levels_ID"},
                    {"Btn_Menu_Home", "home", "Menu_Home_ID"},
                    {"Btn_Menu_Calendar", "calendar", "Menu_Calendar_ID"},
                    {"Btn_Menu_Records", "trophy_cup", "Menu_Records_ID"}};
  eng::Ref<CtrHome> ref(ctr);
  for (int i = 0; i < kPages; ++i) {
    const float x = (i + 0.5f) * view->tabWidth;
    // A white image with zero alpha: nothing is seen, but the full 216 by 170 area takes the tap,
    // not only the icon.
    eng::Button* tab = UB::AddButton(tabs[i].name, menu->transform(), UB::Anchored({0, 0}, {x, 104}, {view->tabWidth, 170}),
                                     eng::Sprite::Get("white"), Color(1, 1, 1, 0), "", [ref, i] {
                                       if (ref) ref->SetBottomPanelIndex(i);
                                     });
    tab->transition = eng::Selectable::Transition::None;
    // A separate holder around the icon, so the view can move or scale it while the notification
    // dot, also a child of the holder, goes along.
    eng::GameObject* iconHolder = UB::CreateObject("IconHolder", tab->transform(), UB::Anchored({0.5f, 0.5f}, {0, 14}, {84, 84}));
    eng::Image* icon = Picture("Icon", iconHolder->transform(), UB::Stretch(), tabs[i].icon, view->idleColor);
    eng::Text* label = Label("Label", tab->transform(), UB::Anchored({0.5f, 0}, {0, 30}, {200, 40}), tabs[i].key, 26,
                             view->idleColor);
    view->tabs.push_back({iconHolder->rectTransform(), icon, label});

    eng::Image* badge = Picture("Notify", iconHolder->transform(), UB::Anchored({1, 1}, {2, -2}, {50, 50}), "circle", kBadge);
    eng::Text* mark = UB::AddText("Count", badge->transform(), UB::Stretch(), "!", 34, Color::white());
    mark->font = Title();
    // Dot and text go into two lists at the same position, the tab's index, so the controller can
    // address a page's notice by its page number.
    ctr->BottomMenu_Notify.push_back(badge->gameObject());
    ctr->text_BottomMenu_Notify_Count.push_back(mark);
  }
}

}  // namespace

// The order matters throughout. Pages exist before their builders run, the menu needs the pager,
// and the challenge and exchange buttons need both a finished page and a panel in the popup layer.
// Under the canvas, later children draw on top, which puts the menu over the pages and the popups
// over the menu.
void BuildHomeScene() {
  eng::GameObject* camera = eng::GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<eng::Camera>()->backgroundColor = Rgb(0xfbe3d8);

  // Everything is wired while inactive; activating it at the end runs the creation hooks with
  // the fields in place.
  // The root canvas is the safe area, so the pager is found at "SafeArea/Scroll-Snap".
  eng::GameObject* canvas = UB::CreateCanvas("SafeArea");
  canvas->SetActive(false);
  eng::Transform* root = canvas->transform();
  BrandArt::AddBackground(root);

  eng::GameObject* ctrObject = eng::GameObject::Create("CtrHome");
  ctrObject->SetActive(false);
  Scene s;
  s.ctr = ctrObject->AddComponent<CtrHome>();

  eng::GameObject* snapObject = UB::CreateObject("Scroll-Snap", root, UB::Stretch());
  // Catches drags anywhere on a page.
  UB::AddImage("Touch", snapObject->transform(), UB::Stretch(), eng::Sprite::Get("white"), Color(1, 1, 1, 0));
  // Five pages of 1080 make it 5400 wide. It hangs from the left edge by its own left edge, so
  // page 0 is in view at position 0 and moving the content left brings on the next page.
  eng::GameObject* content =
      UB::CreateObject("Content", snapObject->transform(), UB::Anchored({0, 0.5f}, {0, 0}, {kPages * kPageWidth, 1920}, {0, 0.5f}));
  auto* scroll = snapObject->AddComponent<eng::ScrollRect>();
  scroll->content = content->rectTransform();
  scroll->horizontal = true;
  // Only sideways drags move the pager; the lists and grids inside the pages do their own vertical
  // scrolling.
  scroll->vertical = false;
  scroll->snapTime = 0.16f;
  auto* pager = snapObject->AddComponent<ScrollSnap>();
  pager->scrollRect = scroll;
  pager->panelCount = kPages;
  pager->panelWidth = kPageWidth;
  // Must name the same page as indexBottomMenu below, or the menu and the pager would start out
  // disagreeing.
  pager->startingPanel = CtrHome::kPageHome;

  // Listed by page index, so the order has to match the controller's kPage constants that are used
  // to pick pages below.
  const char* names[kPages] = {"Page_Store", "Page_Levels", "Page_Home", "Page_Calendar", "Page_Records"};
  for (int i = 0; i < kPages; ++i) s.pages.push_back(NewPage(names[i], content->transform(), i));
  BuildStorePage(s.pages[CtrHome::kPageStore]);
  BuildLevelsPage(s, s.pages[CtrHome::kPageLevels]);
  BuildHomePage(s, s.pages[CtrHome::kPageHome]);
  BuildCalendarPage(s, s.pages[CtrHome::kPageCalendar]);
  BuildRecordsPage(s, s.pages[CtrHome::kPageRecords]);
  BuildBottomMenu(s, root, pager);

  // Added to the root after the pager and the menu, so that an open popup covers both.
  eng::GameObject* popups = UB::CreateObject("Popups", root, UB::Stretch());
  Kvo::SettingsPopup* settings = Kvo::SettingsPopup::Build(popups->transform());
  auto* popupManager = popups->AddComponent<Kvo::PopupManager>();
  // Each entry pairs an id with a popup already built into this layer; the id is the name a popup
  // is known by in the manager.
  popupManager->popupInfos.push_back({"settings", settings});
  popupManager->popupInfos.push_back({"settings_home", Kvo::SettingsHomePopup::Build(popups->transform())});
  popupManager->popupInfos.push_back({"select_language", Kvo::SelectLanguagePopup::Build(popups->transform())});
  // Pays the calendar's monthly rewards and the journey chests.
  popupManager->popupInfos.push_back(
      {Kvo::RewardGrantedPopup::kPopupId, eng::Ref<Kvo::Popup>(Kvo::RewardGrantedPopup::Build(popups->transform()))});

  CtrHome* ctr = s.ctr;
  ctr->panelRanking = RecordsPage::BuildPanelRanking(popups->transform());
  ProfilePage::RegisterPrefabs();
  ProfilePage::BuildHome(s.pages[CtrHome::kPageHome], popups->transform());
  // The button belongs in the challenge list's view, so that it shows only with that tab; the
  // levels page itself is the fallback when no such view was recorded.
  StartPanels::AddChallengeButton(s.challenges ? s.challenges : s.pages[CtrHome::kPageLevels],
                                  StartPanels::BuildPanelChallenge(popups->transform()));
  StartPanels::AddExchangeButton(s.pages[CtrHome::kPageStore], StartPanels::BuildPanelShop(popups->transform()));
  ctr->bottomMenu = pager;
  ctr->indexBottomMenu = CtrHome::kPageHome;
  // Pushed in page order, so an index into this list is the same as a page constant.
  for (eng::Transform* page : s.pages) ctr->Canvas_ScrollPanel.push_back(page->gameObject());
  ctr->popupLayer = popups->rectTransform();

  // The canvas goes first, so that the views are awake by the time the controller's own start-up
  // code runs and begins to fill them.
  canvas->SetActive(true);
  ctrObject->SetActive(true);
}
