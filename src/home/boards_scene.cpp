/*
 * Builds the boards scene in code and runs the part of it that follows the page on show.
 * BuildBoardsScene creates the camera, canvases, panels and buttons first, then hands references
 * to them to one GameSelector, and adds a BoardChoice beside it on the same object. BoardChoice
 * refreshes the board's name and the choose button whenever the selector reports a shown game, and
 * compares the score line on each update. A press on the choose button saves the board and loads
 * the home scene.
 */
#include "home/boards_scene.h"

#include <string>

#include "board/board_list.h"
#include "board/booster_button.h"
#include "board/boosters_panel.h"
#include "board/game_over_ads.h"
#include "board/monetize_button.h"
#include "board/price_label.h"
#include "board/set_camera_color.h"
#include "board/set_theme_background.h"
#include "board/set_theme_color.h"
#include "core/brand_art.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/play_type.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/format.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/layout_group.h"
#include "engine/sprite.h"
#include "engine/toggle.h"
#include "engine/ui_builder.h"
#include "home/select_language_popup.h"
#include "home/settings_home_popup.h"
#include "platform/localization.h"
#include "ui/popup_manager.h"
#include "ui/ui_style.h"

namespace {
using UB = eng::UIBuilder;
using eng::Color;

// Three layers depend on this number: the booster blocker's canvas takes one less, 9, lifted
// objects use 10, and popups at 50 stay over both. Raising it to 50 or more would put lifted
// objects level with the popups or over them.
constexpr int kHighlightSortingOrder = 10;
// over the lifted booster and its blocker
constexpr int kPopupSortingOrder = 50;
const Color kAccent = Color::FromRGBA8(0x8e, 0x7c, 0xe8);
const Color kWarm = Color::FromRGBA8(0xff, 0x8f, 0x55);

// A board named "merge" is looked up under "Board_merge_ID"; the name goes into the key unchanged,
// case included.
std::string BoardNameKey(const std::string& board) { return "Board_" + board + "_ID"; }

// Returns a recipe, not an object: the lambda builds a new dot under whatever parent it is called
// with.
eng::Prefab DotTemplate() {
  return eng::Prefab{"Dot", [](eng::Transform* parent) {
                       eng::GameObject* dot = UB::CreateObject("Dot", parent, UB::Anchored({0, 0.5f}, {0, 0}, {34, 34}));
                       eng::Image* back = UB::AddImage("Background", dot->transform(), UB::Stretch(),
                                                       eng::Sprite::Get("circle"), Color(1, 1, 1, 0.55f));
                       back->raycastTarget = false;
                       // drawn off, as the toggle starts: a dot is lit only by turning it on
                       eng::Image* on = UB::AddImage("Checkmark", back->transform(), UB::Stretch(4, 4, 4, 4),
                                                     eng::Sprite::Get("circle"), Color(kAccent.r, kAccent.g, kAccent.b, 0.f));
                       on->raycastTarget = false;
                       auto* toggle = dot->AddComponent<eng::Toggle>();
                       toggle->graphic = on;
                       // The dot only shows which page is open, so a press must not flip it; its
                       // state is set from code.
                       toggle->SetInteractable(false);
                       return dot;
                     }};
}

// The coin and the video icon share one spot, so showing both would draw one over the other. An
// icon is 64 wide around x 40 and ends at 72; the text is inset by 80 to clear it.
PriceLabel* AddPriceLabel(eng::Transform* parent, const UB::Layout& at) {
  eng::GameObject* go = UB::CreateObject("PriceLabel", parent, at);
  auto* label = go->AddComponent<PriceLabel>();
  label->coinIcon = UB::AddImage("Coin", go->transform(), UB::Anchored({0, 0.5f}, {40, 0}, {64, 64}),
                                 eng::Sprite::Get("coin"))->gameObject();
  label->adsIcon = UB::AddImage("Video", go->transform(), UB::Anchored({0, 0.5f}, {40, 0}, {64, 64}),
                                eng::Sprite::Get("video"))->gameObject();
  label->priceText = UiStyle::AddLabel("Text", go->transform(), UB::Stretch(80, 0, 0, 0), "", 54, UiStyle::Ink(),
                                       eng::TextAnchor::MiddleLeft);
  return label;
}

// The plain `name` goes to the pill itself, which is the object tests and scripts look up; the
// wrapper around it gets the "_Monetize" suffix so that the two names differ.
MonetizeButton* AddMonetizeButton(eng::Transform* parent, const UB::Layout& at, const std::string& name) {
  eng::GameObject* go = UB::CreateObject(name + "_Monetize", parent, at);
  auto* button = go->AddComponent<MonetizeButton>();
  button->buy = UiStyle::AddPillButton(name, go->transform(), UB::Stretch(), kWarm, "Boards_Buy_ID", true);
  // MonetizeButton's `loading` object is the "not enough" text here. It fills the same rectangle
  // as the buy pill, so the two are alternatives, not neighbours.
  button->loading = UiStyle::AddLocalizedLabel("NotEnough", go->transform(), UB::Stretch(), "Boards_NotEnough_ID", 40,
                                               UiStyle::InkSoft())
                        ->gameObject();
  return button;
}

// Builds the booster panel with an empty icon, count and description, and gives the component
// references to them, so that one panel can serve every booster.
BoostersPanel* AddBoostersPanel(eng::Transform* root) {
  eng::GameObject* go = UB::CreateObject("BoostersPanel", root, UB::Stretch());
  UiStyle::AddDimmer(go->transform());
  eng::Image* card = UiStyle::AddPanel("Card", go->transform(), UB::FromTopLeft(540, 960, 820, 700));
  auto* panel = go->AddComponent<BoostersPanel>();
  panel->icon = UB::AddImage("Icon", card->transform(), UB::Anchored({0.5f, 1}, {0, -150}, {180, 180}), {});
  // The box is square, so a booster sprite of another shape would be stretched without this.
  panel->icon->preserveAspect = true;
  // Sits by the icon's lower right corner: the icon is 180 wide around (0, -150), which puts that
  // corner at (90, -240), and the count is centred on (110, -230).
  panel->count = UiStyle::AddLabel("Count", card->transform(), UB::Anchored({0.5f, 1}, {110, -230}, {120, 70}), "", 48);
  panel->description = UiStyle::AddLabel("Description", card->transform(), UB::Anchored({0.5f, 0.5f}, {0, 20}, {700, 160}),
                                         "", 38);
  panel->priceLabel = AddPriceLabel(card->transform(), UB::Anchored({0.5f, 0}, {0, 230}, {300, 80}));
  panel->monetizeButton = AddMonetizeButton(card->transform(), UB::Anchored({0.5f, 0}, {0, 110}, {420, 120}), "Btn_Booster_Buy");
  // The close handler keeps a Ref, which it can test when the press comes, and not the raw
  // pointer, which it could not.
  eng::Ref<BoostersPanel> ref(panel);
  UiStyle::AddIconButton("Btn_Close", card->transform(), UB::Anchored({1, 1}, {-60, -60}, {90, 90}), "close",
                         UiStyle::Danger(), [ref] {
                           if (ref) ref->Hide();
                         });
  // Switched off last, when every child and reference is in place, so the scene opens without the
  // panel.
  go->SetActive(false);
  return panel;
}

// Builds the game-over panel, switched off, with its offer and restart stacked from the bottom
// edge. The restart pill is 130 high around 100 and ends at 165; the offer is 150 high around 270
// and begins at 195, which leaves 30 between them.
GameOverAds* AddGameOverPanel(eng::Transform* root, const Price& lastChancePrice) {
  eng::GameObject* go = UB::CreateObject("GameOver", root, UB::FromTopLeft(540, 900, 760, 560));
  UiStyle::AddPanel("Card", go->transform(), UB::Stretch());
  UiStyle::AddLocalizedLabel("Title", go->transform(), UB::Anchored({0.5f, 1}, {0, -90}, {700, 100}), "Boards_GameOver_ID",
                             64);
  auto* over = go->AddComponent<GameOverAds>();
  over->price = lastChancePrice;
  // the last chance for its coins, above the restart
  eng::GameObject* offer = UB::CreateObject("LastChance", go->transform(), UB::Anchored({0.5f, 0}, {0, 270}, {700, 150}));
  // The pill, coin, price and "not enough" text are all children of the offer object, so hiding
  // that one object removes the whole offer and leaves the restart in place.
  eng::Button* buy = UiStyle::AddPillButton("Btn_Boards_LastChance", offer->transform(),
                                            UB::Anchored({0.5f, 0.5f}, {-70, 0}, {440, 130}), kAccent, "Boards_LastChance_ID",
                                            true);
  UB::AddImage("Coin", offer->transform(), UB::Anchored({0.5f, 0.5f}, {200, 0}, {64, 64}), eng::Sprite::Get("coin"))
      ->raycastTarget = false;
  over->priceText = UiStyle::AddLabel("Price", offer->transform(), UB::Anchored({0.5f, 0.5f}, {290, 0}, {110, 70}), "", 48,
                                      UiStyle::Ink(), eng::TextAnchor::MiddleLeft);
  // Same place and size as the buy pill, so it can stand in for the pill while the coin and price
  // stay beside it.
  over->notEnough = UiStyle::AddLocalizedLabel("NotEnough", offer->transform(), UB::Anchored({0.5f, 0.5f}, {-70, 0}, {440, 130}),
                                               "Boards_NotEnough_ID", 40, UiStyle::InkSoft())
                        ->gameObject();
  over->lastChance = offer;
  over->lastChanceButton = buy;
  eng::Button* restart = UiStyle::AddPillButton("Btn_Boards_Restart", go->transform(),
                                                UB::Anchored({0.5f, 0}, {0, 100}, {440, 130}), kWarm, "Boards_Restart_ID",
                                                true);
  over->restart = restart->gameObject();
  go->SetActive(false);
  return over;
}
}  // namespace

// Hooks this component to the selector. The subscription is not removed anywhere in this class, so
// the handler holds a Ref and tests it before calling Refresh.
void BoardChoice::Start() {
  eng::Ref<BoardChoice> self(this);
  if (GameSelector* s = selector.get())
    s->GameShown.Subscribe([self] {
      if (self) self->Refresh();
    });
  // Covers a game the selector showed before the subscription above existed; without it the name
  // and button would wait for the next page change.
  Refresh();
}

// Brings the name, the choose button and the score in line with the page on show. With no
// selector, no preset or a preset that belongs to no board, the name is cleared and the button
// hidden.
void BoardChoice::Refresh() {
  const GameSelector* s = selector.get();
  const GamePreset* preset = s ? s->CurrentPreset() : nullptr;
  // Kept in a local for the whole call, because the entry found below may point into it.
  const BoardList boards = BoardList::Load();
  const BoardEntry* board = preset ? boards.OfPreset(preset->name) : nullptr;
  if (eng::Text* name = boardName.get())
    name->text = board ? platform::Localization::GetText(BoardNameKey(board->name)) : std::string();
  // The order of the tests matters: a board is found only through a selector's preset, so s is not
  // null by the time IsUnlocked is called.
  if (eng::GameObject* button = chooseButton.get()) button->SetActive(board && board->HasPlayTypes() && s->IsUnlocked());
  // Changes the score together with the name, so the last board's score does not stay under the
  // new name until the next frame.
  Update();
}

// Returns an empty string when there is no selector, no current game, no board state or the board
// is locked. A state is reached only through a selector, so the s-> in the second test cannot meet
// a null.
std::string BoardChoice::ScoreLine(const GameSelector* s) {
  const BaseGameController* board = s ? s->currentGame.get() : nullptr;
  const GameState* state = board ? board->BoardState() : nullptr;
  if (!state || !s->IsUnlocked()) return {};
  // the shown score follows the board's playback, as the play screen's counters do
  return platform::Localization::GetText("Boards_Score_ID") + " " + eng::Format::N0(state->ShownScore()) + "   " +
         platform::Localization::GetText("Home_Best_Score_ID") + " " + eng::Format::N0(state->ShownTopScore());
}

void BoardChoice::Update() {
  // the back key closes the newest popup, as at home
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) Kvo::CloseNewestPopupOfScene();
  eng::Text* label = score.get();
  if (!label) return;
  std::string line = ScoreLine(selector.get());
  // The line is built anew on every call, but the label is written only when it differs. Both
  // start out empty, so an empty first line needs no write. With no label the method has returned
  // already and shownScore_ is untouched, so a later label would still get its text.
  if (line == shownScore_) return;
  shownScore_ = std::move(line);
  label->text = shownScore_;
}

// Looks the board up again at the moment of the press, and does not rely on the button having been
// hidden for the page.
void BoardChoice::Choose() {
  const GameSelector* s = selector.get();
  const GamePreset* preset = s ? s->CurrentPreset() : nullptr;
  const BoardList boards = BoardList::Load();
  const BoardEntry* board = preset ? boards.OfPreset(preset->name) : nullptr;
  // boards.Choose comes last because it is the step that saves: the earlier tests keep a missing
  // or locked board from reaching it, and when it returns false the scene stays open.
  if (!board || !s->IsUnlocked() || !boards.Choose(board->name)) return;
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home, false);
}

// Creates the widgets before the selector that refers to them. Positions passed to FromTopLeft are
// centres on a layout 1080 wide, so x 540 is the middle.
void BuildBoardsScene() {
  // a board with play types plays its Classic game here
  if (GameManager* gm = GameManager::Instance()) gm->game_mode = static_cast<int>(PlayType::Classic);

  eng::GameObject* camera = eng::GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<eng::Camera>();
  camera->AddComponent<SetCameraColor>();

  eng::GameObject* canvas = UB::CreateCanvas("Canvas");
  eng::Transform* root = canvas->transform();
  eng::Image* bg = UB::AddImage("Background", root, UB::Stretch(), {}, Color::white());
  bg->raycastTarget = false;
  bg->gameObject()->AddComponent<SetThemeBackground>();

  // below the shared coin bar
  eng::Text* title = UiStyle::AddLocalizedLabel("Title", root, UB::FromTopLeft(540, 228, 700, 96), "Boards_Title_ID", 64);
  title->font = BrandArt::TitleFont();
  eng::Text* boardName = UiStyle::AddLabel("BoardName", root, UB::FromTopLeft(540, 300, 800, 60), "", 44, UiStyle::InkSoft());
  eng::Text* scoreLine = UiStyle::AddLabel("BoardScore", root, UB::FromTopLeft(540, 350, 900, 44), "", 34, UiStyle::InkSoft());
  // readable on the dark background the boards wear too
  for (eng::Text* t : {title, boardName, scoreLine}) SetThemeColor::FollowDark(t, SetThemeColor::ColorType::Text);

  // the board area, a little smaller than the play scene's: the merge board keeps its piece and
  // goal pills below it, and they need the room above the page arrows
  eng::Image* panel = UB::AddImage("Board", root, UB::FromTopLeft(540, 810, 900, 860), eng::Sprite::Get("rounded_panel"),
                                   Color(1, 1, 1, 0.96f));
  // Sliced drawing keeps the rounded corners at their own size while the middle stretches to 900
  // by 860.
  panel->type = eng::Image::Type::Sliced;
  // Raised by 10 inside the 860-high panel, the 800 square leaves 20 above it, 40 below and 50 at
  // each side.
  eng::GameObject* area = UB::CreateObject("BoardArea", panel->transform(), UB::Anchored({0.5f, 0.5f}, {0, 10}, {800, 800}));
  // Stretches over the whole panel, not just the board area, and starts switched off; the selector
  // receives it below.
  eng::Image* fieldBlocker = UB::AddImage("FieldBlocker", panel->transform(), UB::Stretch(), eng::Sprite::Get("rounded_panel"),
                                          Color(1, 1, 1, 0.55f));
  fieldBlocker->type = eng::Image::Type::Sliced;
  fieldBlocker->gameObject()->SetActive(false);

  eng::GameObject* navigation = UB::CreateObject("Navigation", root, UB::Stretch());
  // The holder covers the whole screen, so its image is fully transparent and ignores raycasts;
  // otherwise it could take presses meant for the board. The arrows inside it still take theirs.
  navigation->AddComponent<eng::Image>()->color = Color(1, 1, 1, 0);
  navigation->GetComponent<eng::Image>()->raycastTarget = false;
  eng::Button* previous = UiStyle::AddIconButton("Btn_Boards_Previous", navigation->transform(),
                                                 UB::FromTopLeft(80, 1470, 120, 120), "arrow_left", kAccent);
  eng::Button* next = UiStyle::AddIconButton("Btn_Boards_Next", navigation->transform(), UB::FromTopLeft(1000, 1470, 120, 120),
                                             "arrow_right", kAccent);
  eng::GameObject* dots = UB::CreateObject("Dots", navigation->transform(), UB::FromTopLeft(540, 1470, 400, 60));
  auto* dotRow = dots->AddComponent<eng::HorizontalLayoutGroup>();
  dotRow->spacing = 22;
  dotRow->childAlignment = eng::TextAnchor::MiddleCenter;
  // The row places the dots but leaves their size alone, so they stay 34 wide as the template made
  // them. Five dots with gaps of 22 take 5 * 34 + 4 * 22 = 258 of the 400 available.
  dotRow->childControlWidth = dotRow->childControlHeight = false;
  dotRow->childForceExpandWidth = dotRow->childForceExpandHeight = false;

  PriceLabel* price = AddPriceLabel(root, UB::FromTopLeft(540, 1610, 300, 90));
  MonetizeButton* buy = AddMonetizeButton(root, UB::FromTopLeft(540, 1750, 440, 130), "Btn_Boards_Buy");

  // Spans y 1515 to 1715, which takes in the price label centred on 1610, so the row and the price
  // cannot both be visible without overlapping.
  eng::GameObject* boostersRow = UB::CreateObject("Boosters", root, UB::FromTopLeft(540, 1615, 900, 200));
  auto* row = boostersRow->AddComponent<eng::HorizontalLayoutGroup>();
  row->spacing = 40;
  row->childAlignment = eng::TextAnchor::MiddleCenter;
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;

  const BoardList boards = BoardList::Load();
  GameOverAds* over = AddGameOverPanel(root, boards.lastChancePrice);

  // Spans y 1735 to 1865 and so overlaps the buy pill, which ends at 1815. Refresh shows this one
  // only for an unlocked board.
  eng::GameObject* chooseGo =
      UiStyle::AddPillButton("Btn_Boards_Choose", root, UB::FromTopLeft(540, 1800, 560, 130), kAccent, "Boards_Play_ID", true)
          ->gameObject();

  UiStyle::AddIconButton("Btn_Boards_Home", root, UB::FromTopLeft(95, 232, 110, 110), "home", kAccent, [] {
    if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home, false);
  });

  BoostersPanel* boostersPanel = AddBoostersPanel(root);

  // above the screen while a booster waits for its target; only lifted objects draw over it
  eng::GameObject* blockerCanvas = UB::CreateCanvas("BoosterBlockerCanvas", kHighlightSortingOrder - 1);
  eng::Button* blocker = UB::AddButton("BoostersBlocker", blockerCanvas->transform(), UB::Stretch(), eng::Sprite::Get("white"),
                                       Color::FromRGBA8(0x2a, 0x20, 0x48, 158), "");
  // The blocker is a button as large as the screen; a hover or press tint would make the whole
  // dimmed view flicker.
  blocker->transition = eng::Selectable::Transition::None;
  blocker->gameObject()->SetActive(false);

  // The fields can be set only after AddComponent has returned, so code that runs inside that call
  // must not read them. This holds for BoardChoice below as well.
  eng::GameObject* selectorGo = eng::GameObject::Create("GameSelector");
  auto* selector = selectorGo->AddComponent<GameSelector>();
  selector->gamePresetsList = std::make_shared<const GamePresetsList>(boards.Pages());
  selector->boardParent = area->rectTransform();
  selector->fieldBlocker = fieldBlocker->gameObject();
  selector->navigation = navigation;
  selector->next = next;
  selector->previous = previous;
  selector->toggleTemplate = DotTemplate();
  selector->togglesParent = dots->rectTransform();
  selector->priceLabel = price;
  selector->monetizeButton = buy;
  selector->gameOver = over;
  selector->boostersPanel = boostersPanel;
  selector->boosterButtonTemplate = BoosterButton::Template();
  selector->boostersParent = boostersRow->rectTransform();
  selector->boostersBlocker = blocker;
  // Must be the constant the blocker canvas was derived from; a smaller value here would leave
  // lifted boosters under the blocker.
  selector->highlightSortingOrder = kHighlightSortingOrder;

  auto* choice = selectorGo->AddComponent<BoardChoice>();
  choice->selector = selector;
  choice->chooseButton = chooseGo;
  choice->boardName = boardName;
  choice->score = scoreLine;
  // As with the close button, the handler tests a Ref at the time of the press.
  eng::Ref<BoardChoice> choiceRef(choice);
  chooseGo->GetComponent<eng::Button>()->onClick.AddListener([choiceRef] {
    if (choiceRef) choiceRef->Choose();
  });

  // the coin bar's settings gear asks for the home screen's settings here too; the store joins
  // this registry once the scene is built
  eng::GameObject* popupCanvas = UB::CreateCanvas("PopupCanvas", kPopupSortingOrder);
  auto* popups = popupCanvas->AddComponent<Kvo::PopupManager>();
  popups->popupInfos.push_back({"settings_home", Kvo::SettingsHomePopup::Build(popupCanvas->transform())});
  popups->popupInfos.push_back({"select_language", Kvo::SelectLanguagePopup::Build(popupCanvas->transform())});
}
