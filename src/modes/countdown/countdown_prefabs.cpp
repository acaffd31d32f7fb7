/*
 * Builds the countdown board's object tree in code and hands its parts to the controller on the
 * root. Registration stores a prefab under kPath; nothing is made until that prefab is
 * instantiated, and BuildBoard then runs for that one board. The parts are created under the field
 * or the root and assigned to the controller's fields, which its Start and StartGame read later.
 * Sizes given here to the field, the preview, its holders and the two danger images are starting
 * values, because LayoutBoard sets them again for the real cell size.
 */
#include "modes/countdown/countdown_prefabs.h"

#include "board/goal_panels.h"
#include "board/set_theme_color.h"
#include "board/tap_input_controller.h"
#include "board/trigger_animator.h"
#include "engine/button.h"
#include "engine/prefab_registry.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"
#include "modes/countdown/die_brick.h"
#include "modes/countdown/game_controller_countdown.h"

namespace {
using UB = eng::UIBuilder;
using eng::Color;

const Color kFieldPanel = Color::FromRGBA8(221, 212, 236);
const Color kColumn = Color::FromRGBA8(246, 242, 252);
const Color kPreviewPanel = Color::FromRGBA8(236, 230, 246);
// The goal pills below the board area, as on the other boards.
constexpr float kPillsBelow = 130.f;
constexpr float kPillCentre = 345.f;

// Turns raycasts off, so decoration laid over the tap columns does not catch their taps. A caller
// that does want taps, like the tutorial lane, has to turn the flag back on afterwards.
eng::Image* Plain(const std::string& name, eng::Transform* parent, const UB::Layout& l, const char* sprite, Color color) {
  eng::Image* image = UB::AddImage(name, parent, l, eng::Sprite::Get(sprite), color);
  image->raycastTarget = false;
  return image;
}

// The placement is provisional: SpawnColumns anchors each copy to the field's lower left, gives it
// one lane's width and the full field height, and replaces the alpha of the colour.
eng::GameObject* BuildColumn(eng::Transform* parent) {
  eng::GameObject* go = UB::CreateObject("Column", parent, UB::Anchored({0, 0}, {0, 0}, {100, 100}));
  eng::Image* image = go->AddComponent<eng::Image>();
  image->sprite = eng::Sprite::Get("rounded_tile");
  image->type = eng::Image::Type::Sliced;
  image->color = kColumn;
  return go;
}

eng::GameObject* BuildBoard(eng::Transform* parent) {
  const std::string& path = CountdownPrefabs::kPath;
  // The object is named after the part of the path behind the slash, here
  // GameController_CountDown. Without a slash, find would give npos, adding 1 would wrap to 0, and
  // the whole path would become the name.
  eng::GameObject* root = UB::CreateObject(path.substr(path.find('/') + 1), parent, UB::Stretch());
  auto* board = root->AddComponent<GameController_CountDown>();
  // Five columns by seven rows. The field's 630 x 882 below follows from cells of 126: 5 * 126 and
  // 7 * 126.
  board->bricksCount = {5, 7};
  eng::Transform* t = root->transform();

  // the field: its panel, the tap columns, the lanes and spots under the dice
  eng::GameObject* fieldGo = UB::CreateObject("Field", t, UB::Anchored({0.5f, 0.5f}, {0, 0}, {630, 882}));
  eng::Image* panel = Plain("FieldBackGround", fieldGo->transform(), UB::Stretch(-14, -14, -14, -14), "rounded_panel", kFieldPanel);
  panel->type = eng::Image::Type::Sliced;
  board->fieldTransform = fieldGo->rectTransform();
  board->fieldBackGround = panel->rectTransform();

  eng::GameObject* columns = UB::CreateObject("Columns", fieldGo->transform(), UB::Stretch());
  columns->AddComponent<TapInputController>();
  board->columnsParent = columns->rectTransform();
  board->columnPrefab = eng::Prefab{"Column", [](eng::Transform* p) { return BuildColumn(p); }};

  // the top two rows: a die resting in the lower of them ends the game
  eng::Image* danger = Plain("ImageGameOverArea", fieldGo->transform(), UB::Anchored({0.5f, 1.f}, {0, -126}, {630, 252}),
                             "rounded_tile", Color(1, 0.3f, 0.3f, 0.f));
  // The 252 is two rows of 126, centred one row below the top edge. With an alpha of 0 the image
  // stays unseen until its colour is changed.
  board->ImageGameOverArea = danger;
  eng::Image* caution = Plain("ImageGameOverCaution", fieldGo->transform(), UB::Anchored({0.5f, 1.f}, {0, -126}, {640, 252}),
                              "rounded_panel", Color(1, 0, 0, 0));
  caution->type = eng::Image::Type::Sliced;
  caution->SetEnabled(false);
  board->ImageGameOverCaution = caution;

  eng::Image* lane = Plain("LandingLaneImage", fieldGo->transform(), UB::Anchored({0, 0}, {0, 0}, {126, 882}), "rounded_tile",
                           Color::white());
  lane->type = eng::Image::Type::Sliced;
  // Start switches the lane off as well, and so does the spawn step once the next piece is in
  // place.
  lane->SetEnabled(false);
  board->LandingLaneImage = lane;

  eng::Image* tutorialLane = Plain("LandingLaneImage_Tutorial", fieldGo->transform(), UB::Anchored({0, 0}, {0, 0}, {126, 882}),
                                   "rounded_tile", Color(1.f, 0.86f, 0.3f, 0.45f));
  tutorialLane->type = eng::Image::Type::Sliced;
  // the tutorial's tap area is the lane it points at: a tap there sends the piece down it
  tutorialLane->raycastTarget = true;
  auto* laneButton = tutorialLane->gameObject()->AddComponent<eng::Button>();
  laneButton->transition = eng::Selectable::Transition::None;
  // The listener keeps a Ref and tests it at the click, so a click that arrives after the board is
  // gone does nothing.
  eng::Ref<GameController_CountDown> owner(board);
  laneButton->onClick.AddListener([owner] {
    if (GameController_CountDown* b = owner.get()) b->Click_ScreenBlocker_Tutorial();
  });
  // One round takes a second, half widening to 1.06 and half returning to 1. It ends at the scale
  // it began with, so the endless restart shows no jump.
  eng::Sequence glow = eng::Sequence::Create(tutorialLane->transform());
  glow.Append(eng::DOScale(tutorialLane->transform(), eng::Vector3{1.06f, 1.f, 1.f}, 0.5f).SetEase(eng::Ease::InOutSine));
  glow.Append(eng::DOScale(tutorialLane->transform(), 1.f, 0.5f).SetEase(eng::Ease::InOutSine));
  glow.SetLoops(-1, eng::LoopType::Restart);
  tutorialLane->gameObject()->SetActive(false);
  board->LandingLaneImage_Tutorial = tutorialLane;

  // One spot for each die of the largest piece, three; LandingSpots likewise returns one entry per
  // die.
  for (std::size_t k = 0; k < 3; ++k) {
    eng::Image* spot = Plain("LandingSpotImage_" + std::to_string(k), fieldGo->transform(),
                             UB::Anchored({0, 0}, {0, 0}, {126, 126}), "rounded_tile", Color(1, 1, 1, 0.5f));
    spot->type = eng::Image::Type::Sliced;
    spot->SetEnabled(false);
    board->LandingSpotImage[k] = spot;
  }

  // the rising board's count of pieces to the next rise
  eng::Image* counter = Plain("imageCountSpawnScrollingborad", fieldGo->transform(), UB::Anchored({0, 1}, {-8, 8}, {84, 84}),
                              "circle", Color::FromRGBA8(104, 92, 132));
  counter->SetEnabled(false);
  board->imageCountSpawnScrollingborad = counter;
  eng::Text* count = UB::AddText("textCountSpawnScrollingborad", counter->transform(), UB::Stretch(), "", 40, Color::white());
  count->fontStyle = eng::FontStyle::Bold;
  count->raycastTarget = false;
  count->SetEnabled(false);
  board->textCountSpawnScrollingborad = count;

  // the tutorial's hand over the lane to tap
  eng::Image* hand = Plain("Focus_Pointer_Hand", fieldGo->transform(), UB::Anchored({0, 0}, {0, 0}, {120, 120}), "tap_hand",
                           Color::white());
  hand->preserveAspect = true;
  // Works like the lane's glow: 0.35 s down to 0.85 and 0.35 s back, so the restart is seamless.
  eng::Sequence tap = eng::Sequence::Create(hand->transform());
  tap.Append(eng::DOScale(hand->transform(), 0.85f, 0.35f).SetEase(eng::Ease::InOutSine));
  tap.Append(eng::DOScale(hand->transform(), 1.f, 0.35f).SetEase(eng::Ease::InOutSine));
  tap.SetLoops(-1, eng::LoopType::Restart);
  hand->gameObject()->SetActive(false);
  board->Focus_Pointer_Hand = hand->rectTransform();

  // the next piece, beside the field
  eng::GameObject* preview = UB::CreateObject("NextPiece", t, UB::Anchored({0.5f, 0.5f}, {0, 0}, {110, 300}));
  board->nextPiecePanel = preview->rectTransform();
  eng::Image* previewPanel = Plain("Panel", preview->transform(), UB::Stretch(), "rounded_panel", kPreviewPanel);
  previewPanel->type = eng::Image::Type::Sliced;
  // Index 0 is the lowest holder, at 50, then 145 and 240 from the panel's bottom. The preview
  // thus stacks its dice in the same order as the falling piece, bottom die first.
  for (std::size_t i = 0; i < 3; ++i) {
    eng::GameObject* holder = UB::CreateObject("NextBrickPoint_" + std::to_string(i), preview->transform(),
                                               UB::Anchored({0.5f, 0.f}, {0, 50.f + 95.f * static_cast<float>(i)}, {86, 86}));
    board->nextBrickPoint[i] = holder->rectTransform();
  }

  // Has to run before the two blocks that follow, since they take the star badge and the latch
  // pill from the board's own references and skip whatever is null.
  BuildGoalPanels(board, t, {-kPillCentre, -kPillsBelow}, {kPillCentre, -kPillsBelow});
  // this board has no star number: every face above 7 is a star die
  if (eng::Image* badge = board->imageStarNumberBlock.get()) badge->gameObject()->SetActive(false);
  // Hiding the badge is not enough on its own: with both references cleared, code that tests them
  // finds no star number to update.
  board->imageStarNumberBlock.reset();
  board->textStarNumberBlock.reset();
  // the daily goal counts the fixed dice consumed
  if (eng::GameObject* latch = board->Goal_Latch.get()) {
    eng::Image* icon = UB::AddImage("Kind_Fixed", latch->transform(), UB::Anchored({0, 0.5f}, {60, 0}, {80, 80}),
                                    eng::Sprite::Get("lock"), Color::FromRGBA8(104, 92, 132));
    icon->raycastTarget = false;
    icon->preserveAspect = true;
  }
  BuildBoardSounds(board, t);

  BuildFieldAnimator(board, root);
  board->brickTemplate = DieBrick::Template();
  return root;
}
}  // namespace

// Cheap to call, as it only wraps the builder; the object tree is made when the prefab is
// instantiated under a parent.
eng::Prefab CountdownPrefabs::Board() {
  return eng::Prefab{kPath, [](eng::Transform* parent) { return BuildBoard(parent); }};
}

// Can be called repeatedly: the first registration under the path stays and later calls return at
// once.
void RegisterCountdownPrefabs() {
  if (eng::PrefabRegistry::Has(CountdownPrefabs::kPath)) return;
  eng::PrefabRegistry::Register(CountdownPrefabs::kPath, CountdownPrefabs::Board());
}
