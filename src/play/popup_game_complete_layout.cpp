// The look of the level-complete popup: a rounded panel under a title ribbon, one layout per
// play type, the coin reward and the two claim buttons at the bottom.
#include "core/services_rewards.h"
#include "engine/canvas.h"
#include "engine/ui_builder.h"
#include "play/popup_game_complete.h"
#include "ui/ui_style.h"

namespace {

using UB = eng::UIBuilder;

// The container gets this size and the panel stretches to fill it. Children anchored at {0.5, 1}
// count down from the top edge, and those at {0.5, 0} count up from the bottom. Changing the
// height therefore moves the layouts and the button rows apart or into each other.
constexpr float kPanelWidth = 900, kPanelHeight = 1280;

// Scales 0-255 channels to the 0-1 range, while alpha is already given as 0-1. For example
// Rgba(0xff, 0xd5, 0x6a, 0.7f) becomes about {1, 0.835, 0.416, 0.7}.
eng::Color Rgba(int r, int g, int b, float a = 1.f) { return {r / 255.f, g / 255.f, b / 255.f, a}; }

// The sprite keeps its proportions, so the layout size is a box to fit into rather than the drawn
// size. Raycasts are off because icons also sit on buttons, where they would otherwise take the
// tap meant for the button.
eng::Image* Icon(const std::string& name, eng::Transform* parent, const UB::Layout& layout, const std::string& sprite,
                 eng::Color color = eng::Color::white()) {
  eng::Image* image = UB::AddImage(name, parent, layout, eng::Sprite::Get(sprite), color);
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

eng::Text* Label(const std::string& name, eng::Transform* parent, const UB::Layout& layout, const std::string& text,
                 int size, eng::Color color = UiStyle::Ink()) {
  // Ink is only the default colour; labels on coloured faces pass white. The label ignores touches
  // for the same reason as an icon: it may lie on a button.
  eng::Text* label = UiStyle::AddLabel(name, parent, layout, text, size, color);
  label->raycastTarget = false;
  return label;
}

// A full-size empty parent for one play type. It starts hidden, so a new layout stays out of sight
// until the popup picks it.
eng::GameObject* Layer(const std::string& name, eng::Transform* parent) {
  eng::GameObject* go = UB::CreateObject(name, parent, UB::Stretch());
  go->SetActive(false);
  return go;
}

// A horizontal bar: the track, its fill and the marks the marker stops at (x positions along
// the track, centred on it).
struct Bar {
  // Progress is shown by changing this image's fillAmount, from 0 (empty) to 1 (full); its size
  // stays fixed.
  eng::Image* fill = nullptr;
  // Parent of the marks and the marker, which makes their x positions relative to the bar itself.
  eng::RectTransform* track = nullptr;
};

// Builds the track first and the fill as its child, inset by 4 on each side, so a 600 wide track
// holds a 592 wide fill. The fill carries the plain name and the track gets the "_Track" suffix.
// The bar starts empty.
Bar AddBar(const std::string& name, eng::Transform* parent, float y, float width, eng::Color fillColor) {
  Bar bar;
  eng::Image* track = UB::AddImage(name + "_Track", parent, UB::Anchored({0.5f, 1}, {0, y}, {width, 46}),
                                   eng::Sprite::Get("bar_bg"), Rgba(0xe3, 0xe0, 0xec));
  track->type = eng::Image::Type::Sliced;
  track->raycastTarget = false;
  bar.track = track->rectTransform();
  eng::Image* fill = UB::AddImage(name, track->transform(), UB::Stretch(4, 4, 4, 4), eng::Sprite::Get("bar_fill"), fillColor);
  // Only a Filled image obeys fillAmount. Horizontal with origin 0 grows it in the same direction
  // as the marks, whose x rises from minus half the width.
  fill->type = eng::Image::Type::Filled;
  fill->fillMethod = eng::Image::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  bar.fill = fill;
  return bar;
}

// x is measured from the track's centre: on a 600 wide track, -300 is the start and 300 the end.
eng::Image* Mark(const std::string& name, eng::Transform* track, float x, const std::string& sprite, float size,
                 eng::Color color = eng::Color::white()) {
  return Icon(name, track, UB::Anchored({0.5f, 0.5f}, {x, 0}, {size, size}), sprite, color);
}

// The pin that rides above a bar.
eng::RectTransform* Marker(const std::string& name, eng::Transform* track, float x) {
  // At 64 above the track's centre and 76 tall, the pin's lower edge is at 26, just clear of the
  // track's half height of 23. Only x has to change to move it along the bar.
  eng::Image* pin = Icon(name, track, UB::Anchored({0.5f, 0.5f}, {x, 64}, {76, 76}), "star_gold");
  return pin->rectTransform();
}

// A soft glow behind a reward image.
eng::GameObject* Glow(const std::string& name, eng::Transform* parent, const UB::Layout& layout, eng::Color color) {
  // Glows start hidden, and a caller that wants one lit from the start activates it. Create a glow
  // before the image it belongs to, since later siblings draw on top.
  eng::Image* glow = Icon(name, parent, layout, "circle_soft", color);
  glow->gameObject()->SetActive(false);
  return glow->gameObject();
}

// Fills the Classic fields of the popup. The texts are left empty here, and the next button is
// hung on the panel instead of the layout, so hiding the layout does not hide that button.
void BuildClassic(PopupGameComplete* popup, eng::Transform* panel) {
  eng::GameObject* layout = Layer("Popup_Game_Complete_Classic", panel);
  popup->Popup_Game_Complete_Classic = layout;
  eng::Transform* l = layout->transform();
  popup->textLevel_Classic = Label("textLevel_Classic", l, UB::Anchored({0.5f, 1}, {0, -190}, {700, 110}), "", 92);

  // The gift box of the stage, with its badge.
  Glow("GiftGlow", l, UB::Anchored({0.5f, 1}, {0, -370}, {360, 360}), Rgba(0xff, 0xd5, 0x6a, 0.7f))->SetActive(true);
  // Index 0 is the gift and index 1 the chest. Both occupy the same spot, so at most one should be
  // active; the gift is the one that starts visible.
  popup->GiftBox.push_back(Icon("GiftBox_0", l, UB::Anchored({0.5f, 1}, {0, -370}, {240, 240}), "gift_open")->gameObject());
  popup->GiftBox.push_back(Icon("GiftBox_1", l, UB::Anchored({0.5f, 1}, {0, -370}, {240, 240}), "chest_open")->gameObject());
  popup->GiftBox[1]->SetActive(false);
  // beside the box, clear of it
  eng::Image* badge = UB::AddImage("Badge", l, UB::Anchored({0.5f, 1}, {225, -300}, {170, 70}),
                                   eng::Sprite::Get("rounded_tile"), UiStyle::Warm());
  badge->type = eng::Image::Type::Sliced;
  badge->raycastTarget = false;
  // A child of the badge, so the title moves and hides together with it.
  popup->textPopupPanel_Title = Label("textPopupPanel_Title", badge->transform(), UB::Stretch(), "", 38, eng::Color::white());
  popup->textPopupNewDice_Classic = Label("textPopupNewDice_Classic", l, UB::Anchored({0.5f, 1}, {0, -505}, {600, 70}), "",
                                          54, UiStyle::Warm());
  popup->textPopupUnlocked_Classic = Label("textPopupUnlocked_Classic", l, UB::Anchored({0.5f, 1}, {0, -555}, {600, 50}),
                                           "", 36, UiStyle::Accent());

  // Where the stage stands in its block of five; the fifth pays the chest.
  constexpr float kWidth = 600;
  // The y of -670 keeps the bar between the unlock text above it and the count row at -735.
  Bar bar = AddBar("imageProgressbar_Completed_Classic", l, -670, kWidth, UiStyle::Warm());
  popup->imageProgressbar_Completed_Classic = bar.fill;
  eng::Transform* track = bar.track;
  popup->imageCompleted_Start_Classic = Mark("imageCompleted_Start_Classic", track, -kWidth / 2, "circle", 30, UiStyle::Warm());
  // The marks sit where the fills of one to five steps end.
  const float fills[5] = {0.25f, 0.45f, 0.65f, 0.85f, 1.f};
  // x is -300 + 600 * fill, which gives -150, -30, 90 and 210. The last mark would be at 300 but
  // is pulled back by 16 to 284, so its right edge (301) stays clear of the chest, whose box
  // begins at 315. If the fill steps of the Classic bar change, the fills table must change with
  // them.
  for (int i = 0; i < 5; ++i)
    popup->imageCompleted_Classic[static_cast<size_t>(i)] =
        Mark("imageCompleted_" + std::to_string(i) + "_Classic", track, -kWidth / 2 + kWidth * fills[i] - (i == 4 ? 16 : 0),
             "circle", 34, eng::Color::white());
  popup->position_dayCompleted_Classic = Marker("position_dayCompleted_Classic", track, -kWidth / 2);
  // Anchored to the track's right end, so it follows the bar's width. It has the same centre as
  // the chest and is created first, which puts it behind.
  popup->EffectClassicReward_1 =
      Glow("EffectClassicReward_1", track, UB::Anchored({1, 0.5f}, {70, 0}, {200, 200}), Rgba(0xff, 0xe0, 0x70, 0.9f));
  eng::Image* chest = Icon("ImageClassicReward_1", track, UB::Anchored({1, 0.5f}, {70, 0}, {110, 110}), "chest_closed");
  // The chest at the bar's end starts hidden, like its glow.
  chest->gameObject()->SetActive(false);
  popup->ImageClassicReward_1 = chest->gameObject();
  // Three separate labels rather than one string: either number can be rewritten alone while the
  // slash keeps its place in the middle.
  eng::GameObject* counts = UB::CreateObject("Counts", l, UB::Anchored({0.5f, 1}, {0, -735}, {300, 60}));
  popup->dayCompleted_Classic = Label("dayCompleted_Classic", counts->transform(),
                                      UB::Anchored({0.5f, 0.5f}, {-45, 0}, {80, 60}), "0", 44, UiStyle::Warm());
  Label("Slash", counts->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {30, 60}), "/", 44, UiStyle::InkSoft());
  popup->dayMax_Classic =
      Label("dayMax_Classic", counts->transform(), UB::Anchored({0.5f, 0.5f}, {45, 0}, {80, 60}), "5", 44, UiStyle::InkSoft());

  // Lies at 235 to 365 above the panel's bottom, in the same band as the coin reward (270 to 390).
  // Only one of the two should be visible at a time.
  eng::Button* next = UiStyle::AddPillButton("buttonNextLevel_Classic", panel, UB::Anchored({0.5f, 0}, {0, 300}, {520, 130}),
                                             UiStyle::Accent(), "Button_PLAY_ID", true, [popup] { popup->Click_NextLevel_Classic(); });
  next->gameObject()->SetActive(false);
  popup->buttonNextLevel_Classic = next->gameObject();
}

// Fills the daily challenge fields. The day image, the glows, the landing point and the trophies
// share the centre (0, -470); creation order decides what covers what, so the trophies come last.
void BuildDaily(PopupGameComplete* popup, eng::Transform* panel) {
  eng::GameObject* layout = Layer("Popup_Game_Complete_DailyChallenge", panel);
  popup->Popup_Game_Complete_DailyChallenge = layout;
  eng::Transform* l = layout->transform();
  popup->textLevel_DailyChallenge =
      Label("textLevel_DailyChallenge", l, UB::Anchored({0.5f, 1}, {0, -230}, {760, 170}), "", 58);

  // The day won, where a trophy would land, so a day without one has no empty card.
  {
    eng::Image* day = Icon("ImageDayWon", l, UB::Anchored({0.5f, 1}, {0, -470}, {200, 200}), "calendar", Rgba(0xa8, 0x62, 0xea));
    // Pinned to the lower right corner of the day image and parented to it, so hiding the day
    // hides the check as well.
    Icon("Check", day->transform(), UB::Anchored({1, 0}, {-20, 20}, {96, 96}), "check", UiStyle::Accent());
    popup->ImageDayWon = day->gameObject();
  }
  // The month's trophy, shown once it has flown in, on its glows.
  popup->EffectTrophy_3 = Glow("EffectTrophy_3", l, UB::Anchored({0.5f, 1}, {0, -470}, {420, 420}), Rgba(0xff, 0xf1, 0xa8, 0.55f));
  // The three glows shrink from 420 to 340 to 260 and are created largest first, so each smaller
  // one lies on top. Even the smallest is wider than the 230 trophy and leaves a rim of 15 around
  // it.
  popup->EffectTrophy_2 = Glow("EffectTrophy_2", l, UB::Anchored({0.5f, 1}, {0, -470}, {340, 340}), Rgba(0xff, 0xe0, 0x70, 0.7f));
  popup->EffectTrophy_1 = Glow("EffectTrophy_1", l, UB::Anchored({0.5f, 1}, {0, -470}, {260, 260}), Rgba(0xff, 0xff, 0xff, 0.9f));
  // where the trophy flight lands
  UB::CreateObject("TrophyLanding", l, UB::Anchored({0.5f, 1}, {0, -470}, {10, 10}))->AddComponent<FlightTarget>()->key = "trophy";
  // The names, the fields and the sprites are parallel arrays: index 0 is bronze, 1 silver and 2
  // gold in each. Keep their order in step.
  const char* kinds[3] = {"Bronze", "Silver", "Gold"};
  // Pointers to the popup's own fields, so the loop below can store each trophy directly where the
  // popup looks for it.
  eng::Ref<eng::GameObject>* images[3] = {&popup->ImageTrophy_Bronze, &popup->ImageTrophy_Silver, &popup->ImageTrophy_Gold};
  const char* sprites[3] = {"trophy_bronze", "trophy_silver", "trophy_gold"};
  for (int i = 0; i < 3; ++i) {
    eng::Image* trophy = Icon(std::string("ImageTrophy_") + kinds[i], l, UB::Anchored({0.5f, 1}, {0, -470}, {230, 230}), sprites[i]);
    // All three trophies occupy one place, so they start hidden and at most one should be shown.
    trophy->gameObject()->SetActive(false);
    *images[i] = trophy->gameObject();
  }

  // The month bar: start, 3 days, 10 days, every day.
  constexpr float kWidth = 640;
  Bar bar = AddBar("imageProgressbar_Completed_DailyChallenge", l, -730, kWidth, Rgba(0xa8, 0x62, 0xea));
  popup->imageProgressbar_Completed_DailyChallenge = bar.fill;
  eng::Transform* track = bar.track;
  // Fractions of the track, giving x = -320, -192, 0 and 320. The spacing is not proportional to
  // days: the 3-day mark sits at 0.2, although 3 of 30 days would be 0.1. A fill has to use these
  // same stops to line up with the marks.
  const float at[4] = {0.f, 0.2f, 0.5f, 1.f};
  const char* markSprites[4] = {"circle", "trophy_bronze", "trophy_silver", "trophy_gold"};
  // The start is a small tinted dot. The trophies are larger and keep a white tint, which leaves
  // their sprite colours unchanged.
  for (int i = 0; i < 4; ++i)
    popup->imageCompleted_DailyChallenge[static_cast<size_t>(i)] =
        Mark("imageCompleted_" + std::to_string(i) + "_DailyChallenge", track, -kWidth / 2 + kWidth * at[i], markSprites[i],
             i == 0 ? 30.f : 70.f, i == 0 ? Rgba(0xa8, 0x62, 0xea) : eng::Color::white());
  // Starts over the first mark, the position for no completed days.
  popup->position_dayCompleted_DailyChallenge = Marker("position_dayCompleted_DailyChallenge", track, -kWidth / 2);
  eng::GameObject* counts = UB::CreateObject("Counts", l, UB::Anchored({0.5f, 1}, {0, -800}, {300, 60}));
  popup->dayCompleted_DailyChallenge = Label("dayCompleted_DailyChallenge", counts->transform(),
                                             UB::Anchored({0.5f, 0.5f}, {-50, 0}, {90, 60}), "0", 44, Rgba(0xa8, 0x62, 0xea));
  Label("Slash", counts->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {30, 60}), "/", 44, UiStyle::InkSoft());
  // Starts at 0 rather than a fixed maximum as in Classic, because the number of days differs from
  // month to month.
  popup->dayMax_DailyChallenge = Label("dayMax_DailyChallenge", counts->transform(),
                                       UB::Anchored({0.5f, 0.5f}, {50, 0}, {90, 60}), "0", 44, UiStyle::InkSoft());

  // Created without a caption, since this button's text is not a fixed localized one. The lambda
  // keeps a plain pointer to the popup, which relies on the button living under the popup's own
  // root.
  eng::Button* next = UiStyle::AddPillButton("buttonNextLevel_DailyChallenge", panel,
                                             UB::Anchored({0.5f, 0}, {0, 300}, {560, 130}), Rgba(0xa8, 0x62, 0xea), "", false,
                                             [popup] { popup->OnClick_Play_DailyChallenge_Next(); });
  // Looks for a label the pill button may have made itself. The popup's root is inactive while it
  // is being built, so the search passes true to count inactive children too.
  popup->textNextLevel_DailyChallenge = next->GetComponentInChildren<eng::Text>(true);
  // If the pill has no label of its own, one is added, so the field is set either way.
  if (!popup->textNextLevel_DailyChallenge)
    popup->textNextLevel_DailyChallenge = Label("textNextLevel_DailyChallenge", next->transform(), UB::Stretch(), "", 44,
                                                eng::Color::white());
  next->gameObject()->SetActive(false);
  popup->buttonNextLevel_DailyChallenge = next->gameObject();
}

// Fills the journey fields. This layout has no bar, only the title, the stars and a flag; the next
// button again hangs on the panel and is hidden separately.
void BuildJourney(PopupGameComplete* popup, eng::Transform* panel) {
  eng::GameObject* layout = Layer("Popup_Game_Complete_Journey", panel);
  popup->Popup_Game_Complete_Journey = layout;
  eng::Transform* l = layout->transform();
  popup->textLevel_Journey = Label("textLevel_Journey", l, UB::Anchored({0.5f, 1}, {0, -210}, {760, 120}), "", 78);
  // Three stars, the middle one raised.
  Glow("StarGlow", l, UB::Anchored({0.5f, 1}, {0, -470}, {460, 460}), Rgba(0xff, 0xe0, 0x70, 0.6f))->SetActive(true);
  // The side stars come before the middle one on purpose. Their boxes reach in to 105 from the
  // centre and the middle star's reaches out to 115, so it overlaps them by 10 and has to draw on
  // top.
  Icon("Star_L", l, UB::Anchored({0.5f, 1}, {-190, -500}, {170, 170}), "star_gold");
  Icon("Star_R", l, UB::Anchored({0.5f, 1}, {190, -500}, {170, 170}), "star_gold");
  Icon("Star_M", l, UB::Anchored({0.5f, 1}, {0, -440}, {230, 230}), "star_gold");
  Icon("Flag", l, UB::Anchored({0.5f, 1}, {0, -680}, {110, 110}), "flag", UiStyle::Warm());

  eng::Button* next = UiStyle::AddPillButton("buttonNextLevel_Journey", panel, UB::Anchored({0.5f, 0}, {0, 300}, {560, 130}),
                                             UiStyle::Warm(), "", false, [popup] { popup->OnClick_Play_Journey_Next(); });
  // Same lookup and fallback as for the daily button: reuse the pill's label, or add one.
  popup->textNextLevel_Journey = next->GetComponentInChildren<eng::Text>(true);
  if (!popup->textNextLevel_Journey)
    popup->textNextLevel_Journey =
        Label("textNextLevel_Journey", next->transform(), UB::Stretch(), "", 44, eng::Color::white());
  next->gameObject()->SetActive(false);
  popup->buttonNextLevel_Journey = next->gameObject();
}

// The title and message are localized labels with fixed keys, so the popup keeps no reference to
// them. Only the layout and the start button are stored.
void BuildTutorial(PopupGameComplete* popup, eng::Transform* panel) {
  eng::GameObject* layout = Layer("Popup_Game_Complete_Tutorial", panel);
  popup->Popup_Game_Complete_Tutorial = layout;
  eng::Transform* l = layout->transform();
  UiStyle::AddLocalizedLabel("textTitle_Tutorial", l, UB::Anchored({0.5f, 1}, {0, -220}, {760, 120}),
                             "Popup_Complete_Tutorial_Title_ID", 72)
      ->raycastTarget = false;
  UiStyle::AddLocalizedLabel("textMessage_Tutorial", l, UB::Anchored({0.5f, 1}, {0, -350}, {720, 140}),
                             "Popup_Complete_Tutorial_Message_ID", 44, UiStyle::InkSoft())
      ->raycastTarget = false;
  Glow("StarGlow", l, UB::Anchored({0.5f, 1}, {0, -640}, {420, 420}), Rgba(0xff, 0xe0, 0x70, 0.6f))->SetActive(true);
  Icon("Star", l, UB::Anchored({0.5f, 1}, {0, -640}, {260, 260}), "star_gold");

  // Stands at y 150 with a height of 160, exactly the band of the two claim buttons. It must not
  // be visible together with them.
  eng::Button* start = UiStyle::AddPillButton("buttonStart_AfterTutorial", panel, UB::Anchored({0.5f, 0}, {0, 150}, {600, 160}),
                                              UiStyle::Accent(), "Button_PLAY_ID", true,
                                              [popup] { popup->Click_Start_Game_After_Tutorial(); }, 60);
  start->gameObject()->SetActive(false);
  popup->buttonStart_AfterTutorial = start->gameObject();
}

// A claim button: a coin (or the video icon) and the amount.
eng::GameObject* ClaimButton(const std::string& name, eng::Transform* panel, float x, eng::Color color,
                             const std::string& icon, eng::Ref<eng::Text>& amount, std::function<void()> onClick) {
  // `amount` is an output: it refers to one of the popup's text fields and receives the label made
  // below, so the caller can later write the sum on the button. x is the distance from the panel's
  // centre line.
  eng::Button* button = UB::AddButton(name, panel, UB::Anchored({0.5f, 0}, {x, 150}, {380, 160}), eng::Sprite::Get("button"),
                                      color, "", std::move(onClick));
  button->transition = eng::Selectable::Transition::Scale;
  if (auto* img = button->GetComponent<eng::Image>()) img->type = eng::Image::Type::Sliced;
  eng::Transform* b = button->transform();
  Icon("Icon", b, UB::Anchored({0.5f, 0.5f}, {-100, 4}, {90, 90}), icon);
  // The video button shows the video icon where the plain one shows a coin, so a small coin is
  // tucked against the icon's lower right to say what the number counts.
  if (icon == "video") Icon("Coin", b, UB::Anchored({0.5f, 0.5f}, {-40, -30}, {54, 54}), "coin");
  amount = Label("Amount", b, UB::Anchored({0.5f, 0.5f}, {50, 0}, {200, 100}), "0", 64, eng::Color::white());
  // Hidden until the popup decides to offer it, so it cannot be tapped during the opening.
  button->gameObject()->SetActive(false);
  return button->gameObject();
}

}  // namespace

// Assembles the whole popup and returns it still inactive. The order is background, effects,
// container, component, layouts, then the rows the layouts share.
PopupGameComplete* PopupGameComplete::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_Game_Complete", parent, UB::Stretch());
  // Deactivated before the component is added: activation is what opens this popup, and OnEnable
  // must not run while the fields are still unset.
  root->SetActive(false);
  auto* cg = root->AddComponent<eng::CanvasGroup>();
  // Keeps touches off the board while it darkens.
  eng::Image* background = UB::AddImage("imageBackground", root->transform(), UB::Stretch(), eng::Sprite::Get("white"),
                                        eng::Color(0, 0, 0, 0));
  // Created between the background and the container, so whatever is thrown here draws over the
  // darkening but behind the panel.
  eng::GameObject* effects = UB::CreateObject("Effects", root->transform(), UB::Stretch());

  // The panel, the ribbon and the home button all hang on this one object, so scaling it pops them
  // as a unit while the background stays full size.
  eng::GameObject* container =
      UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 30}, {kPanelWidth, kPanelHeight}));
  eng::Image* panelImage = UiStyle::AddPanel("Panel", container->transform(), UB::Stretch());
  eng::Transform* panel = panelImage->transform();

  // The title ribbon across the panel's top edge.
  eng::Image* ribbon = UB::AddImage("Ribbon", container->transform(), UB::Anchored({0.5f, 1}, {0, 0}, {760, 150}),
                                    eng::Sprite::Get("rounded_tile"), UiStyle::Warm());
  // Centred on the panel's top edge, the 150 high ribbon reaches 75 down into the panel. The
  // layout titles start lower than that.
  ribbon->type = eng::Image::Type::Sliced;
  ribbon->raycastTarget = false;
  UiStyle::AddLocalizedLabel("Title", ribbon->transform(), UB::Stretch(20, 20, 0, 0), "Popup_Complete_Title_ID", 66,
                             eng::Color::white())
      ->raycastTarget = false;

  // Has to exist before the Build calls below, because they write their objects into its fields
  // and bind their buttons to it.
  auto* popup = root->AddComponent<PopupGameComplete>();
  popup->canvasGroup = cg;
  popup->imageBackground = background;
  popup->effectsLayer = effects->transform();
  popup->panelContainer = container->rectTransform();

  // The layouts come first so that the shared stars and reward rows, created after them, draw on
  // top.
  BuildClassic(popup, panel);
  BuildDaily(popup, panel);
  BuildJourney(popup, panel);
  BuildTutorial(popup, panel);

  // Stars of the stage or the level.
  eng::GameObject* stars = UB::CreateObject("panel_Stars", panel, UB::Anchored({0.5f, 1}, {0, -830}, {400, 80}));
  Icon("Star", stars->transform(), UB::Anchored({0.5f, 0.5f}, {-80, 0}, {76, 76}), "star_gold");
  popup->textNumberOfstars_ThisStage =
      Label("textNumberOfstars_ThisStage", stars->transform(), UB::Anchored({0.5f, 0.5f}, {40, 0}, {200, 80}), "+ 0", 52);
  // The row covers 790 to 870 below the panel's top, and the daily challenge's count row covers
  // 770 to 830. They overlap, so this row has to be hidden for a daily challenge.
  popup->panel_Stars = stars;

  // The reward: a coin and the base amount on an inset.
  eng::Image* reward = UB::AddImage("panel_Reward_Coins", panel, UB::Anchored({0.5f, 0}, {0, 330}, {460, 120}),
                                    eng::Sprite::Get("rounded_tile"), UiStyle::PanelInset());
  reward->type = eng::Image::Type::Sliced;
  reward->raycastTarget = false;
  Icon("Coin", reward->transform(), UB::Anchored({0.5f, 0.5f}, {-90, 0}, {96, 96}), "coin");
  popup->textRewardCoins =
      Label("textRewardCoins", reward->transform(), UB::Anchored({0.5f, 0.5f}, {50, 0}, {220, 100}), "0", 70, UiStyle::Gold());
  popup->panel_Reward_Coins = reward->gameObject();
  // Starts hidden like the buttons. Its band (270 to 390) lies above the claim buttons, which end
  // at 230, so reward and claims can be shown together.
  reward->gameObject()->SetActive(false);

  // At 380 wide and 205 off centre, the two claim buttons cover 15 to 395 on either side. That
  // leaves a gap of 30 between them and 55 to the panel's edges.
  popup->buttonClaimCoins = ClaimButton("buttonClaimCoins", panel, -205, UiStyle::Warm(), "coin", popup->textButtonClaimCoins,
                                        [popup] { popup->Click_Get_Coins(); });
  popup->buttonClaimCoins_Ads = ClaimButton("buttonClaimCoins_Ads", panel, 205, UiStyle::Accent(), "video",
                                            popup->textButtonClaimCoins_Ads, [popup] { popup->Click_Get_Coins_Ads(); });

  // In the layout but never offered by these flows.
  eng::Button* home = UiStyle::AddIconButton("buttonHome", container->transform(), UB::Anchored({0, 0}, {90, 90}, {130, 130}),
                                             "home", UiStyle::Warm(), [popup] { popup->Load_Classic_Next_Home(); });
  home->gameObject()->SetActive(false);
  popup->buttonHome = home->gameObject();
  eng::Button* no = UB::AddButton("btnNoThanks", panel, UB::Anchored({0.5f, 0}, {0, 40}, {400, 70}), {}, eng::Color(1, 1, 1, 0),
                                  "", [popup] { popup->Click_NoThanks(); });
  popup->btnNoThanks = no->gameObject();
  // Still inactive at this point; the caller activates the object when a level is complete.
  return popup;
}
