/*
 * Builds one screen that shows the engine's widgets side by side, with its artwork either computed
 * pixel by pixel here or fetched through Sprite::Get. Registration only stores a builder; running
 * it makes the camera and canvas, then adds each widget under the canvas root at fixed positions.
 * Composite widgets follow one order: child objects first, then the controlling component, then
 * the references that join them. The tap counter and the slider label stay live after the builder
 * returns, because their callbacks hold their own copies of the references they need.
 */
#include "engine/demo_scene.h"

#include <cmath>
#include <string>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/layout_group.h"
#include "engine/scene_manager.h"
#include "engine/scroll_rect.h"
#include "engine/slider.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "engine/ui_builder.h"

namespace eng {
namespace {

using UB = UIBuilder;

// A white rounded rectangle with anti-aliased corners: a bitmap nine-slice source.
Sprite RoundedPanelSprite() {
  // The radius is a third of the side, so the four corners leave a 32 by 32 middle for the
  // nine-slice to stretch.
  const int w = 96, h = 96, r = 32;
  Bitmap b;
  b.width = w;
  b.height = h;
  b.pixels.resize(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Clamping the pixel centre to the inner square from 32 to 64 gives the nearest corner
      // centre, and along straight edges only one axis differs. Pixel (0, 48) is 31.5 away and
      // gets full coverage, while pixel (0, 0) is about 44.5 away and gets none.
      float cx = std::clamp(x + 0.5f, float(r), float(w - r)), cy = std::clamp(y + 0.5f, float(r), float(h - r));
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // The half-pixel offset spreads the edge over one pixel: a distance of exactly 32 gives
      // coverage 0.5, stored as 128 in all four channels.
      float a = std::clamp(r - d + 0.5f, 0.f, 1.f);
      uint32_t A = uint32_t(a * 255 + 0.5f);
      b.pixels[size_t(y) * w + x] = (A << 24) | (A << 16) | (A << 8) | A;  // premultiplied white
    }
  // The borders equal the radius, so sliced drawing keeps the round corners out of the stretched
  // parts. A larger radius above needs equally large borders, which this line derives from it.
  return Sprite::FromBitmap("demo_rounded", std::move(b), {float(r), float(r), float(r), float(r)});
}

// A horizontal gradient bitmap, to show fixed-pixel sprites.
Sprite GradientSprite() {
  Bitmap b;
  b.width = 64;
  b.height = 64;
  b.pixels.resize(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The factor 4 spans the byte range without overflow: the last column gives 63 * 4 = 252.
      // Larger bitmap sides would need a smaller factor, or red would spill into the alpha bits.
      uint32_t r = uint32_t(x * 4), g = uint32_t(y * 4), bl = 200;
      b.pixels[size_t(y) * 64 + x] = 0xFF000000u | (r << 16) | (g << 8) | bl;
    }
  return Sprite::FromBitmap("demo_gradient", std::move(b));
}

// Every object made here is named "Label", so callers that change the text later must keep the
// returned pointer; a name does not tell them apart.
Text* Label(Transform* parent, const UB::Layout& l, const std::string& s, int size, Color c = Color(0.15f, 0.15f, 0.25f)) {
  return UB::AddText("Label", parent, l, s, size, c, TextAnchor::MiddleLeft);
}

}  // namespace

// Later blocks reuse the root, the panel sprite and the row colours made earlier, so moving a
// block means checking which locals it reads.
void BuildDemoScene() {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  auto* cam = camGo->AddComponent<Camera>();
  cam->backgroundColor = Color::FromRGBA8(0x30, 0x2b, 0x45);

  GameObject* canvas = UB::CreateCanvas("Canvas");
  Transform* root = canvas->transform();
  Sprite panel = RoundedPanelSprite();
  // The inset of 20 on each side leaves a rim where the camera's background colour can show.
  UB::AddImage("Background", root, UB::Stretch(20, 20, 20, 20), panel, Color::FromRGBA8(0xf4, 0xf1, 0xea))->type = Image::Type::Sliced;
  UB::AddText("Title", root, UB::FromTopLeft(540, 80, 1000, 80), "Demo_Widgets", 60, Color::FromRGBA8(0x40, 0x42, 0x52));

  // Sprites of several kinds (drawn in code), plus a bitmap sprite.
  const char* kinds[] = {"rounded_tile", "circle", "star", "coin", "gear"};
  // One tint for each entry of kinds, matched by index. The loop below counts to a literal 5, so
  // both arrays and that bound must change together.
  Color tints[] = {Color::FromRGBA8(0xff, 0x8a, 0x3d), Color::FromRGBA8(0x3d, 0xb8, 0xff), Color::FromRGBA8(0xff, 0xd2, 0x3d),
                   Color::white(), Color::FromRGBA8(0x8a, 0x8a, 0x9a)};
  for (int i = 0; i < 5; ++i)
    UB::AddImage(kinds[i], root, UB::FromTopLeft(110 + i * 172.f, 230, 140, 140), Sprite::Get(kinds[i]), tints[i])->preserveAspect = true;
  // Continues the row above: its sixth slot is 110 + 5 * 172 = 970.
  UB::AddImage("Bitmap", root, UB::FromTopLeft(970, 230, 140, 140), GradientSprite());

  // Nine-slice panel and a radial fill.
  Image* sliced = UB::AddImage("SlicedPanel", root, UB::FromTopLeft(300, 420, 520, 150), panel, Color::FromRGBA8(0x6b, 0x61, 0x85));
  sliced->type = Image::Type::Sliced;
  Label(sliced->transform(), UB::Stretch(30, 10, 0, 0), "Sliced panel", 40, Color::white());
  Image* radialBg = UB::AddImage("RadialBack", root, UB::FromTopLeft(700, 420, 150, 150), Sprite::Get("circle"), Color(0.85f, 0.85f, 0.88f));
  (void)radialBg;
  // Uses the same rectangle as RadialBack, so the 35 percent left unfilled shows the pale circle
  // behind it.
  Image* radial = UB::AddImage("Radial", root, UB::FromTopLeft(700, 420, 150, 150), Sprite::Get("circle"), Color::FromRGBA8(0x16, 0x95, 0x8e));
  radial->type = Image::Type::Filled;
  radial->fillMethod = Image::FillMethod::Radial360;
  radial->fillOrigin = 2;
  radial->fillAmount = 0.65f;
  // The empty sprite leaves a plain coloured bar, of which 0.4 * 200 = 80 units are filled.
  Image* bar = UB::AddImage("HorizontalFill", root, UB::FromTopLeft(920, 420, 200, 40), {}, Color::FromRGBA8(0xff, 0x6b, 0x6b));
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillAmount = 0.4f;

  // Texts in several sizes and languages.
  const char* lines[] = {"English: The quick brown fox", "Español: ¡Hola, señor! ¿Qué tal?", "Français: garçon, élève, œuvre",
                         "Deutsch: Größe, Straße, Übung", "Português: ação, coração, pão", "Русский: Привет, мир!",
                         "Italiano: perché, città", "Türkçe: İstanbul, ğüşıöç", "Polski: zażółć gęślą jaźń",
                         "Indonesia: Selamat pagi", "Tiếng Việt: Xin chào thế giới"};
  // The bound must match the 11 strings in lines. The step equals the label height, so the rows
  // touch without overlapping, and the last one sits at 540 + 10 * 36 = 900.
  for (int i = 0; i < 11; ++i) Label(root, UB::FromTopLeft(300, 540 + i * 36.f, 520, 36), lines[i], 28);
  Label(root, UB::FromTopLeft(800, 560, 440, 40), "Size 24", 24);
  Label(root, UB::FromTopLeft(800, 610, 440, 56), "Size 40", 40);
  Label(root, UB::FromTopLeft(800, 690, 440, 90), "Size 64", 64);
  Text* fit = UB::AddText("BestFit", root, UB::FromTopLeft(800, 790, 400, 80), "Best fit shrinks long text to its box",
                          40, Color::FromRGBA8(0x16, 0x95, 0x8e), TextAnchor::MiddleCenter);
  // With best fit on, the size is picked between 12 and 60, so the 40 passed above is not the
  // final size.
  fit->resizeTextForBestFit = true;
  fit->resizeTextMinSize = 12;
  fit->resizeTextMaxSize = 60;
  Text* rich = UB::AddText("Rich", root, UB::FromTopLeft(800, 870, 440, 50), "<color=#d03030>Rich</color> text", 36,
                           Color(0.15f, 0.15f, 0.25f), TextAnchor::MiddleCenter);
  rich->richText = true;
  auto* shadowed = UB::AddText("Shadowed", root, UB::FromTopLeft(800, 930, 440, 60), "Outline", 48, Color::white());
  shadowed->gameObject()->AddComponent<Outline>()->effectDistance = {2, -2};

  // Buttons.
  Text* counter = Label(root, UB::FromTopLeft(540, 1030, 200, 60), "Taps: 0", 36);
  // The count is shared by both buttons and must outlive this function, so each callback holds a
  // shared pointer to it. Tapping one button and then the other shows "Taps: 2".
  auto taps = std::make_shared<int>(0);
  Ref<Text> counterRef(counter);
  // The reference is tested before use because the label may be gone when the tap comes. The
  // increment sits inside that test, so taps without a label are not counted.
  UB::AddButton("ButtonTint", root, UB::FromTopLeft(200, 1030, 300, 100), panel, Color::FromRGBA8(0x00, 0xd3, 0xff), "Tint",
                [taps, counterRef] { if (counterRef) counterRef->text = "Taps: " + std::to_string(++*taps); });
  Button* scaleBtn = UB::AddButton("ButtonScale", root, UB::FromTopLeft(880, 1030, 300, 100), panel, Color::FromRGBA8(0xff, 0x8a, 0x3d), "Scale",
                                   [taps, counterRef] { if (counterRef) counterRef->text = "Taps: " + std::to_string(++*taps); });
  scaleBtn->transition = Selectable::Transition::Scale;

  // Toggles in a group.
  GameObject* groupGo = UB::CreateObject("Toggles", root, UB::FromTopLeft(540, 1140, 1000, 70));
  auto* group = groupGo->AddComponent<ToggleGroup>();
  for (int i = 0; i < 2; ++i) {
    // The anchor is the left middle of the row object, which puts the two boxes at 60 and 360.
    Image* box = UB::AddImage(i == 0 ? "ToggleA" : "ToggleB", groupGo->transform(), UB::Anchored({0, 0.5f}, {60 + i * 300.f, 0}, {60, 60}),
                              panel, Color(0.8f, 0.8f, 0.85f));
    box->type = Image::Type::Sliced;
    Image* check = UB::AddImage("Checkmark", box->transform(), UB::Stretch(12, 12, 12, 12), panel, Color::FromRGBA8(0x16, 0x95, 0x8e));
    check->type = Image::Type::Sliced;
    // The checkmark covers most of the box, so it takes no raycasts and leaves the tap to the box
    // that carries the Toggle.
    check->raycastTarget = false;
    auto* t = box->gameObject()->AddComponent<Toggle>();
    t->graphic = check;
    t->SetGroup(group);
    // Only the first toggle starts on, which suits a group where one choice excludes the other.
    // The quiet setter keeps this setup from raising change callbacks.
    t->SetIsOnWithoutNotify(i == 0);
    Label(box->transform(), UB::Anchored({1, 0.5f}, {120, 0}, {200, 60}), i == 0 ? "Toggle A" : "Toggle B", 32);
  }
  // A lone toggle.
  {
    // Shares the row object with the grouped pair for placement only; SetGroup is not called, so
    // it switches independently of them.
    Image* box = UB::AddImage("ToggleSolo", groupGo->transform(), UB::Anchored({0, 0.5f}, {700, 0}, {60, 60}), panel, Color(0.8f, 0.8f, 0.85f));
    box->type = Image::Type::Sliced;
    Image* check = UB::AddImage("Checkmark", box->transform(), UB::Stretch(12, 12, 12, 12), panel, Color::FromRGBA8(0xff, 0x6b, 0x6b));
    check->type = Image::Type::Sliced;
    check->raycastTarget = false;
    auto* t = box->gameObject()->AddComponent<Toggle>();
    t->graphic = check;
    t->SetIsOnWithoutNotify(true);
    Label(box->transform(), UB::Anchored({1, 0.5f}, {120, 0}, {200, 60}), "Alone", 32);
  }

  // Slider with fill and handle.
  GameObject* sliderGo = UB::CreateObject("Slider", root, UB::FromTopLeft(330, 1250, 560, 40));
  UB::AddImage("Track", sliderGo->transform(), UB::Stretch(), panel, Color(0.8f, 0.8f, 0.85f))->type = Image::Type::Sliced;
  GameObject* fillArea = UB::CreateObject("Fill Area", sliderGo->transform(), UB::Stretch());
  Image* fill = UB::AddImage("Fill", fillArea->transform(), UB::Stretch(), panel, Color::FromRGBA8(0x00, 0xd3, 0xff));
  fill->type = Image::Type::Sliced;
  GameObject* handleArea = UB::CreateObject("Handle Slide Area", sliderGo->transform(), UB::Stretch());
  Image* handle = UB::AddImage("Handle", handleArea->transform(), UB::Anchored({0, 0.5f}, {0, 0}, {70, 70}), Sprite::Get("circle"),
                               Color::FromRGBA8(0x6b, 0x61, 0x85));
  // Added once the fill and handle exist, since it moves their rectangles as the value changes.
  auto* slider = sliderGo->AddComponent<Slider>();
  slider->fillRect = fill->rectTransform();
  slider->handleRect = handle->rectTransform();
  slider->targetGraphic = handle;
  slider->wholeNumbers = true;
  // The range is set before the value, so that 4 already lies within it when SetValue runs.
  slider->SetMaxValue(10);
  Text* sliderValue = Label(root, UB::FromTopLeft(720, 1250, 200, 60), "Value 4", 36);
  Ref<Text> sv(sliderValue);
  // The slider holds whole numbers, so the cast to int drops no fraction. The label already reads
  // "Value 4" and is right even before the first callback.
  slider->onValueChanged.AddListener([sv](float v) { if (sv) sv->text = "Value " + std::to_string(int(v)); });
  slider->SetValue(4);

  // Input field.
  Image* fieldBg = UB::AddImage("InputField", root, UB::FromTopLeft(800, 1330, 480, 90), panel, Color::white());
  fieldBg->type = Image::Type::Sliced;
  Text* fieldText = UB::AddText("Text", fieldBg->transform(), UB::Stretch(24, 24, 8, 8), "", 38, Color(0.15f, 0.15f, 0.25f), TextAnchor::MiddleLeft);
  Text* ph = UB::AddText("Placeholder", fieldBg->transform(), UB::Stretch(24, 24, 8, 8), "Nickname...", 38, Color(0.6f, 0.6f, 0.65f), TextAnchor::MiddleLeft);
  auto* field = fieldBg->gameObject()->AddComponent<InputField>();
  // Text and placeholder fill the same inset rectangle, so the hint appears exactly where typed
  // text will. Both are joined to the field before its first text is set.
  field->textComponent = fieldText;
  field->placeholder = ph;
  field->characterLimit = 12;
  field->SetTextWithoutNotify("Ann");

  // Scroll view with 30 items.
  Image* view = UB::AddImage("ScrollView", root, UB::FromTopLeft(290, 1555, 500, 390), panel, Color(0.86f, 0.84f, 0.9f));
  view->type = Image::Type::Sliced;
  GameObject* viewport = UB::CreateObject("Viewport", view->transform(), UB::Stretch(10, 10, 10, 10));
  viewport->AddComponent<RectMask2D>();
  // An alpha of 0.01 is practically invisible, yet gives the viewport a graphic over its whole
  // area, including the gaps between rows.
  viewport->AddComponent<Image>()->color = Color(1, 1, 1, 0.01f);
  GameObject* content = UB::CreateObject("Content", viewport->transform(), UB::Anchored({0.5f, 1}, {0, 0}, {480, 0}, {0.5f, 1}));
  // These anchors replace the single-point anchor given at creation and span the viewport's top
  // edge. The size is then relative to that span, so the 480 must be reset to 0 or the content
  // would be 480 wider than the viewport.
  content->rectTransform()->anchorMin = {0, 1};
  content->rectTransform()->anchorMax = {1, 1};
  content->rectTransform()->sizeDelta = {0, 0};
  auto* vlg = content->AddComponent<VerticalLayoutGroup>();
  vlg->spacing = 8;
  vlg->padding = {8, 8, 8, 8};
  vlg->childForceExpandHeight = false;
  // Height comes from the rows: 30 * 64, plus 29 gaps of 8, plus 16 of padding, makes 2168, well
  // beyond the 390 of the view, so there is something to scroll.
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 1; i <= 30; ++i) {
    Image* row = UB::AddImage("Item" + std::to_string(i), content->transform(), UB::Anchored({0, 1}, {}, {460, 64}), panel,
                              i % 2 ? Color::white() : Color(0.95f, 0.93f, 0.98f));
    row->type = Image::Type::Sliced;
    auto* le = row->gameObject()->AddComponent<LayoutElement>();
    // This is the height the vertical group and the fitter work with; forced expansion is off, so
    // rows are not stretched past it.
    le->preferredHeight = 64;
    Label(row->transform(), UB::Stretch(24, 10, 0, 0), "Item " + std::to_string(i), 32);
  }
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content->rectTransform();
  scroll->viewport = viewport->rectTransform();
  scroll->horizontal = false;

  // Mask: a star larger than its window.
  GameObject* maskGo = UB::CreateObject("Mask", root, UB::FromTopLeft(640, 1500, 150, 150));
  maskGo->AddComponent<RectMask2D>();
  UB::AddImage("Frame", maskGo->transform(), UB::Stretch(), {}, Color(0.2f, 0.2f, 0.3f, 0.2f));
  // Moved 45 right and 45 down, the 200-wide star reaches 145 from the centre while the window
  // ends at 75, so 70 units are cut off on those two sides.
  UB::AddImage("Masked", maskGo->transform(), UB::Anchored({0.5f, 0.5f}, {45, -45}, {200, 200}), Sprite::Get("star"),
               Color::FromRGBA8(0xff, 0xd2, 0x3d));

  // Layout groups.
  GameObject* row = UB::CreateObject("HorizontalLayout", root, UB::FromTopLeft(900, 1440, 320, 70));
  auto* hlg = row->AddComponent<HorizontalLayoutGroup>();
  hlg->spacing = 10;
  hlg->padding = {5, 5, 5, 5};
  Color rowColors[] = {Color::FromRGBA8(0xff, 0x6b, 0x6b), Color::FromRGBA8(0xff, 0xd2, 0x3d), Color::FromRGBA8(0x16, 0x95, 0x8e),
                       Color::FromRGBA8(0x3d, 0xb8, 0xff)};
  // The default layout is enough because the group places the cells. Padding and three gaps leave
  // 320 - 10 - 30 = 280 units of width for the four.
  for (int i = 0; i < 4; ++i) UB::AddImage("Cell" + std::to_string(i), row->transform(), UB::Layout{}, {}, rowColors[i]);
  GameObject* grid = UB::CreateObject("GridLayout", root, UB::FromTopLeft(900, 1610, 330, 190));
  auto* glg = grid->AddComponent<GridLayoutGroup>();
  // Three columns need 3 * 96 + 2 * 12 = 312 of the 330 width, and two rows need 172 of the 190
  // height. Centring splits the spare 18 evenly on each axis.
  glg->cellSize = {96, 80};
  glg->spacing = {12, 12};
  glg->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  glg->constraintCount = 3;
  glg->childAlignment = TextAnchor::MiddleCenter;
  for (int i = 0; i < 6; ++i) {
    // Six cells draw on four colours, so the last two repeat the first two.
    Image* c = UB::AddImage("GridCell" + std::to_string(i), grid->transform(), UB::Layout{}, panel, rowColors[i % 4]);
    c->type = Image::Type::Sliced;
    UB::AddText("N", c->transform(), UB::Stretch(), std::to_string(i + 1), 40, Color::white());
  }

  // A canvas group at half alpha.
  GameObject* groupPanel = UB::CreateObject("HalfAlpha", root, UB::FromTopLeft(540, 1830, 1000, 100));
  // The group's alpha multiplies into both children, whose own colours stay opaque.
  groupPanel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  UB::AddImage("Panel", groupPanel->transform(), UB::Stretch(), panel, Color::FromRGBA8(0x40, 0x42, 0x52))->type = Image::Type::Sliced;
  UB::AddText("Text", groupPanel->transform(), UB::Stretch(), "Canvas group at half alpha", 44, Color::white());
}

// No object is created here; the lambda runs when the scene manager builds the scene.
void RegisterDemoScene() { SceneManager::Register("Demo_Widgets", [] { BuildDemoScene(); }); }

}  // namespace eng
