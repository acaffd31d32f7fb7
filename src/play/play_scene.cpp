#include "play/play_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "board/booster_button.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "play/play_popups.h"
#include "board/game_preset.h"
#include "board/board_list.h"
#include "board/game_starter.h"
#include "board/set_camera_color.h"
#include "board/set_theme_background.h"
#include "board/set_theme_color.h"
#include "core/data.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/layout_group.h"
#include "engine/scene_manager.h"
#include "engine/sprite.h"
#include "engine/ui_builder.h"
#include "play/ctr_ui.h"
#include "play/play_hud.h"
#include "ui/popup_manager.h"
#include "ui/settings_popup.h"

namespace {

using UB = eng::UIBuilder;

eng::Color Rgba(int r, int g, int b, float a) {
  eng::Color c = eng::Color::FromRGBA8(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
  c.a = a;
  return c;
}

// The theme's background colour (and picture, when it has one) with a few soft bubbles over it.
void AddBackground(eng::Transform* root) {
  eng::Image* bg = UB::AddImage("Background", root, UB::Stretch(), {}, eng::Color::white());
  bg->raycastTarget = false;
  bg->gameObject()->AddComponent<SetThemeBackground>();
  const struct {
    float x, y, size, alpha;
  } bubbles[] = {{120, 240, 440, 0.45f}, {980, 560, 320, 0.35f}, {920, 1560, 520, 0.4f}, {150, 1720, 360, 0.35f}};
  for (const auto& b : bubbles) {
    eng::Image* bubble = UB::AddImage("Bubble", bg->transform(), UB::FromTopLeft(b.x, b.y, b.size, b.size),
                                      eng::Sprite::Get("circle_soft"), eng::Color(1, 1, 1, b.alpha));
    bubble->raycastTarget = false;
    // in dark mode only a faint glow
    SetThemeColor::FollowDark(bubble, SetThemeColor::ColorType::Field);
  }
}

// A blurred rounded rectangle, white so it can be tinted, sliced so it stretches to any panel.
eng::Sprite SoftShadowSprite() {
  static eng::Sprite sprite = [] {
    constexpr int kSize = 320, kBlur = 56, kRadius = 90;  // the panel's own corner radius
    eng::Bitmap b;
    b.width = b.height = kSize;
    b.pixels.resize(static_cast<size_t>(kSize) * kSize);
    const float lo = kBlur + kRadius, hi = kSize - kBlur - kRadius;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float cx = std::clamp(x + 0.5f, lo, hi), cy = std::clamp(y + 0.5f, lo, hi);
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - kRadius;  // outside the rectangle when > 0
        const float t = std::clamp(1.f - d / kBlur, 0.f, 1.f);
        const uint32_t a = static_cast<uint32_t>(t * t * (3 - 2 * t) * 255.f + 0.5f);
        b.pixels[static_cast<size_t>(y) * kSize + x] = (a << 24) | (a << 16) | (a << 8) | a;
      }
    const float border = kBlur + kRadius;
    return eng::Sprite::FromBitmap("play_board_shadow", std::move(b), {border, border, border, border});
  }();
  return sprite;
}

// The rounded panel the board sits on, with a soft shadow under it; returns the board area,
// a square a little above the panel's centre, clear of its lower lip.
eng::RectTransform* AddBoardPanel(eng::Transform* root) {
  using namespace PlayScene;
  eng::GameObject* board = UB::CreateObject("Board", root, UB::FromTopLeft(kBoardCentre.x, kBoardCentre.y, kBoardSize, kBoardSize));
  eng::Transform* t = board->transform();
  eng::Image* shadow = UB::AddImage("Shadow", t, UB::Anchored({0.5f, 0.5f}, {0, -30}, {kBoardSize + 2 * 56 - 24, kBoardSize + 2 * 56 - 24}),
                                    SoftShadowSprite(), Rgba(0x4a, 0x3b, 0x6e, 0.24f));
  shadow->type = eng::Image::Type::Sliced;
  shadow->raycastTarget = false;
  eng::Image* panel = UB::AddImage("Panel", t, UB::Stretch(), eng::Sprite::Get("rounded_panel"), Rgba(0xff, 0xff, 0xff, 0.96f));
  panel->raycastTarget = false;
  SetThemeColor::FollowDark(panel, SetThemeColor::ColorType::Field);
  const float inner = kBoardSize - 2 * kBoardInset;
  eng::GameObject* area = UB::CreateObject("BoardArea", t, UB::Anchored({0.5f, 0.5f}, {0, kBoardLift}, {inner, inner}));
  return area->rectTransform();
}

// The scene's id-registered popups on a canvas of their own above the HUD; the back key and
// the pause button open "settings".
void AddPopupLayer() {
  eng::GameObject* canvas = UB::CreateCanvas("PopupCanvas", PlayScene::kPopupSortingOrder);
  Kvo::SettingsPopup* settings = Kvo::SettingsPopup::Build(canvas->transform());
  eng::GameObject* managerGo = eng::GameObject::Create("PopupManager");
  managerGo->SetActive(false);
  managerGo->AddComponent<Kvo::PopupManager>()->popupInfos = {{"settings", settings}};
  managerGo->SetActive(true);
  // The continue offer and the restart panel join the manager and the HUD.
  BuildPlayPopups(canvas->transform());
}

}  // namespace

PlayScene::BoosterRow PlayScene::BoosterRowFor(int count) {
  if (count <= 3)
    return {-kBoosterSpacing, kBoosterSpacing / 2, kBoosterSpacing + kBoosterSize, kBoosterSpacing - kBoosterSize, 1.f};
  // a longer row closes up, with a little smaller buttons, to stay on the booster tray
  const float span = static_cast<float>(count - 1);
  const float step = (kBoostersRowWidth - kBoosterSize * kLongRowScale) / span;
  const float first = -step * span / 2;
  return {first, first + step + step * (span - 1) / 2, step * (span - 1) / kLongRowScale + kBoosterSize,
          step / kLongRowScale - kBoosterSize, kLongRowScale};
}

void BuildPlayScene() {
  using namespace PlayScene;
  eng::GameObject* camera = eng::GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<eng::Camera>();
  camera->AddComponent<SetCameraColor>();

  eng::GameObject* canvas = UB::CreateCanvas("Canvas");
  eng::Transform* root = canvas->transform();
  AddBackground(root);

  eng::RectTransform* boardArea = AddBoardPanel(root);
  // covers the board while the game is over, so taps stop there
  eng::Image* fieldBlocker = UB::AddImage("FieldBlocker", boardArea->parent(), UB::Stretch(), eng::Sprite::Get("rounded_panel"),
                                          Rgba(0xff, 0xff, 0xff, 0.4f));
  fieldBlocker->gameObject()->SetActive(false);

  // The first booster has a slot of its own at the left; the others line up after it.
  const BoosterRow standard = BoosterRowFor(3);
  eng::GameObject* first = UB::CreateObject("BoostersParent_1", root,
                                            UB::FromTopLeft(540.f + standard.firstX, kBoostersRowY, kBoosterSize, kBoosterSize));
  eng::GameObject* rest = UB::CreateObject("BoostersParent", root,
                                           UB::FromTopLeft(540.f + standard.restX, kBoostersRowY, standard.restWidth, kBoosterSize));
  auto* row = rest->AddComponent<eng::HorizontalLayoutGroup>();
  row->spacing = standard.spacing;
  row->childAlignment = eng::TextAnchor::MiddleLeft;
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;

  // Above the screen while a booster waits for its target; only lifted objects draw over it.
  eng::GameObject* blockerCanvas = UB::CreateCanvas("BoosterBlockerCanvas", kHighlightSortingOrder - 1);
  eng::Button* blocker = UB::AddButton("BoostersBlocker", blockerCanvas->transform(), UB::Stretch(), eng::Sprite::Get("white"),
                                       Rgba(0x2a, 0x20, 0x48, 0.62f), "");
  blocker->transition = eng::Selectable::Transition::None;
  blocker->gameObject()->SetActive(false);

  eng::GameObject* starterObject = eng::GameObject::Create("GameStarter");
  auto* starter = starterObject->AddComponent<GameStarter>();
  // the presets of the board chosen in the carousel (the merge board unless another was)
  GamePresetsList presets = BoardList::Load().PlayTypePresets();
  // The setting "play.preset" names a preset that plays in place of every play type's own
  // (how the other board modes are played: --set play.preset=PathMerge_Hex).
  const std::string chosen = eng::Settings::GetString("play.preset", "");
  if (!chosen.empty()) {
    if (std::shared_ptr<const GamePreset> p = GamePreset::Load(chosen))
      presets.presets.assign(static_cast<size_t>(std::max(presets.Count(), 4)), p);
    else
      eng::Debug::LogWarning("[GameStarter] No preset '" + chosen + "' for play.preset; the play type's own is used");
  }
  starter->gamePresetsList = std::make_shared<const GamePresetsList>(std::move(presets));
  starter->boosterButtonTemplate = BoosterButton::Template();
  starter->boostersParent_1 = first->rectTransform();
  starter->boostersParent = rest->rectTransform();
  starter->boostersBlocker = blocker;
  starter->fieldBlocker = fieldBlocker->gameObject();
  starter->highlightSortingOrder = kHighlightSortingOrder;
  starter->boardParent = boardArea;
  // A board with four boosters (the figure boards) closes the row up to keep it on its tray.
  // The HUD moves the two parents into the tray where they stand, so they are placed by their
  // world position: x from the screen's middle, y where they stand.
  eng::Ref<eng::RectTransform> firstSlot(first->rectTransform()), restRow(rest->rectTransform());
  eng::Ref<eng::HorizontalLayoutGroup> rowLayout(row);
  eng::Ref<eng::RectTransform> screen(canvas->rectTransform());
  starter->BoostersRebuilt.Subscribe([firstSlot, restRow, rowLayout, screen](int count) {
    if (!firstSlot || !restRow || !rowLayout || !screen) return;
    const BoosterRow at = BoosterRowFor(count);
    const float middle = screen->position().x;
    for (auto [slot, x] : {std::pair{firstSlot.get(), at.firstX}, std::pair{restRow.get(), at.restX}}) {
      const eng::Vector3 p = slot->position();
      slot->SetPosition({middle + x, p.y, p.z});
      slot->SetLocalScale({at.scale, at.scale, 1});
    }
    restRow->sizeDelta.x = at.restWidth;
    rowLayout->spacing = at.spacing;
  });

  // The HUD over the board, holding the launcher, whose board plays on after a last chance.
  CtrUI* ui = BuildPlayHud(root);
  ui->gameStarter = starter;
  eng::Ref<GameStarter> launcher(starter);
  ui->LastChanceComplete.Subscribe([launcher] {
    if (launcher) launcher->GameContinue_OnLastChance();
  });

  AddPopupLayer();
}

void RegisterPlayScene() { eng::SceneManager::Register(Data::scene_play, BuildPlayScene); }
