/*
 * Checks small interface widgets headlessly by building them on a canvas, feeding them pointer or
 * key input and stepping the engine a known amount of time. A test fills in a widget's fields by
 * hand, runs frames so that it reacts, then reads back transforms, colours, stored flags, the
 * audio record or captured log lines. Haptics, audio and the cursor are reached through static
 * calls, so the fixture resets them around each test. Popups are driven through a manager that
 * MakeManager builds, and their results come back in the callback given to Show. Where timing
 * matters, the order of steps is part of the check: a value is sampled partway through a movement
 * and compared again later.
 */
#include <gtest/gtest.h>

#include "core/data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/sound_manager.h"
#include "core/utility.h"
#include "engine/audio.h"
#include "engine/cursor.h"
#include "engine/slider.h"
#include "platform/haptics.h"
#include "ui/audio_bar.h"
#include "ui/blink_animation.h"
#include "ui/button_base.h"
#include "ui/clickable_list_item.h"
#include "ui/control_layer_behaviour.h"
#include "ui/hand_cursor.h"
#include "ui/hand_touch.h"
#include "ui/highlight_letter_popup.h"
#include "ui/pack_level_complete_popup.h"
#include "ui/reward_ad_granted_popup.h"
#include "ui/loading_anim.h"
#include "ui/music_on_off_target.h"
#include "ui/panel_base.h"
#include "ui/rotate_object.h"
#include "ui/safe_area.h"
#include "ui/switch.h"
#include "board/theme_controller.h"
#include "popup_fixture.h"

using UB = eng::UIBuilder;

namespace {
// Alpha is not compared, so colours that differ only in opacity count as equal. The tolerance of
// 0.001 is finer than one 8-bit step (1/255, about 0.0039), so a hex colour that is off by one in
// a channel still fails.
bool Near(eng::Color a, eng::Color b) {
  return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f;
}
}  // namespace

class WidgetTest : public PopupTest {
 protected:
  // The record is cleared last, so EffectsPlayed counts from zero in each test, whatever the setup
  // before it has played.
  void SetUp() override {
    PopupTest::SetUp();
    platform::Haptics::Reset();
    eng::Audio::Init(true);
    eng::Audio::ClearRecord();
  }
  void TearDown() override {
    platform::Haptics::Reset();
    eng::Cursor::Reset();
    PopupTest::TearDown();
  }
  // The object stays inactive while the images, the knob and the icon are filled in. Activating it
  // last means that whatever the switch does on becoming active finds its fields set.
  template <class S>
  S* MakeSwitch() {
    eng::GameObject* go = Box("Switch", 540, 960, 200, 90);
    go->SetActive(false);
    auto* sw = go->AddComponent<S>();
    sw->imageBg = go->AddComponent<eng::Image>();
    auto* knob = UB::AddImage("Knob", go->transform(), UB::Anchored({0.5f, 0.5f}, {}, {70, 70}));
    sw->imageHandle = knob;
    sw->stwitchButton = knob->transform();
    sw->icon = UB::AddImage("Icon", go->transform(), UB::Anchored({0, 0.5f}, {}, {60, 60}));
    // The order matters: index 0 is the icon for off and index 1 the icon for on, and the haptics
    // test compares against these positions.
    sw->spriteIcon = {eng::Sprite::Get("sound_off"), eng::Sprite::Get("sound_on")};
    go->SetActive(true);
    return sw;
  }
  // Counts exact matches of the clip name among PlayOneShot entries only, so music or other audio
  // actions never add to the number.
  int EffectsPlayed(const std::string& clip) const {
    int n = 0;
    for (const auto& e : eng::Audio::Record())
      if (e.action == "PlayOneShot" && e.clip == clip) ++n;
    return n;
  }
};

TEST_F(WidgetTest, HapticsSwitchShowsItsFlagAndATapFlipsIt) {
  auto* sw = MakeSwitch<Switch>();
  // 0.3 s is enough for the knob to come to rest at one end, 42.3 for on or -42.3 for off, while
  // the 0.1 s used further down catches it on the way.
  Seconds(0.3f);  // on by default
  EXPECT_TRUE(Near(sw->imageHandle->color, Utility::HexToColor("00D3FF")));
  EXPECT_TRUE(Near(sw->imageBg->color, Utility::HexToColor("16958e")));
  EXPECT_FLOAT_EQ(sw->stwitchButton->localPosition().x, 42.3f);
  EXPECT_EQ(sw->icon->sprite, sw->spriteIcon[1]);
  EXPECT_TRUE(platform::Haptics::Enabled());

  // With the scale at 0 scaled time stands still, so a switch that used it would never leave 42.3
  // and the midway checks would fail.
  eng::Time::SetTimeScale(0);  // the switch runs on real time
  sw->OnClick_Switch();
  EXPECT_TRUE(GameData::HapticOff());
  EXPECT_FALSE(platform::Haptics::Enabled());
  Seconds(0.1f);
  const float midway = sw->stwitchButton->localPosition().x;
  EXPECT_LT(midway, 42.3f);
  EXPECT_GT(midway, -42.3f);
  // A second tap turns back from where the knob is.
  sw->OnClick_Switch();
  // A single frame is the point here: if the second slide began at the far end (-42.3) instead of
  // the current position, the knob would be left of midway after it.
  Frame();
  EXPECT_GT(sw->stwitchButton->localPosition().x, midway);
  Seconds(0.3f);
  EXPECT_FALSE(GameData::HapticOff());
  EXPECT_FLOAT_EQ(sw->stwitchButton->localPosition().x, 42.3f);
  EXPECT_TRUE(Near(sw->imageBg->color, Utility::HexToColor("16958e")));

  sw->OnClick_Switch();
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(sw->stwitchButton->localPosition().x, -42.3f);
  EXPECT_TRUE(Near(sw->imageHandle->color, Utility::HexToColor("6b6185")));
  EXPECT_TRUE(Near(sw->imageBg->color, Utility::HexToColor("3b3253")));
  EXPECT_EQ(sw->icon->sprite, sw->spriteIcon[0]);
  // The flag is off by now, so this request must leave no entry in the list of played haptics.
  platform::Haptics::PlayEmphasis(1, 0);
  EXPECT_TRUE(platform::Haptics::Played().empty());
}

TEST_F(WidgetTest, DarkModeSwitchReappliesTheSelectedTheme) {
  ThemeController::Instance().Reinitialise();
  int changes = 0;
  // The lambda holds a reference to the local counter while the controller is reached as a shared
  // instance, so the subscription has to be removed before the test returns.
  auto token = ThemeController::Instance().ThemeChanged.Subscribe([&](const ThemePreset&) { ++changes; });
  // Stored before the switch exists, so the selection is already there for both theme changes: the
  // first when the switch becomes active, the second on the tap.
  eng::PlayerPrefs::SetInt("skin_selected", 3);
  auto* sw = MakeSwitch<Switch_DarkMode>();
  Frame();
  EXPECT_EQ(changes, 1);
  sw->OnClick_Switch();
  EXPECT_TRUE(GameData::DarkModeOff());
  EXPECT_EQ(GameManager::Instance()->skin_theme, 3);
  EXPECT_EQ(changes, 2);
  ThemeController::Instance().ThemeChanged.Unsubscribe(token);
}

TEST_F(WidgetTest, NotificationsSwitchOnlyStoresItsFlag) {
  auto* sw = MakeSwitch<Switch_Notifications>();
  Frame();
  sw->OnClick_Switch();
  EXPECT_TRUE(GameData::NotificationsOff());
  // The haptics state is read to show that this kind of switch leaves it alone, unlike the plain
  // Switch, whose tap turns it off.
  EXPECT_TRUE(platform::Haptics::Enabled());
}

namespace {
// Stands in for the pause popup and keeps each on/off call in order, so a test can look at the
// latest one.
class FakePause : public eng::Component, public MusicOnOffTarget {
 public:
  std::vector<bool> calls;
  void SetMusicOnOff(bool on) override { calls.push_back(on); }
  bool WantsUpdate() const override { return false; }
};
}  // namespace

TEST_F(WidgetTest, VolumeBarClampsStoresAndShowsTheMute) {
  Data::SetVolumeMusic(0.6f);
  // Centred on 540 and 600 wide, the bar covers x from 240 to 840. The drag below therefore starts
  // on it at 300 and ends 220 beyond its right end.
  eng::GameObject* go = Box("MusicBar", 540, 960, 600, 60);
  go->SetActive(false);
  UB::AddImage("Track", go->transform(), UB::Stretch());
  auto* slider = go->AddComponent<eng::Slider>();
  // With a range of -1 to 2 the slider itself accepts values outside 0..1, so the clamping seen
  // below has to come from the bar.
  slider->SetMinValue(-1);  // a layout may give the slider a wider range than the volume
  slider->SetMaxValue(2);
  auto* bar = go->AddComponent<AudioBar>();
  bar->sliderType = AudioBar::SliderType::Music;
  bar->audioIcon = UB::AddImage("Icon", go->transform(), UB::Anchored({0, 0.5f}, {}, {60, 60}));
  bar->iconMude = UB::CreateObject("Muted", go->transform(), UB::Anchored({0, 0.5f}, {}, {60, 60}));
  auto* pause = Box("Pause")->AddComponent<FakePause>();
  bar->_PopupPause = pause;
  go->SetActive(true);
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 0.6f);
  EXPECT_FALSE(bar->iconMude->activeSelf());

  // Dragged past either end, the stored volume stays within 0..1.
  eng::Input::QueueDrag({300, 960}, {1060, 960}, 0.2f);
  while (!eng::Input::QueueIdle()) Frame();
  Frame();
  EXPECT_FLOAT_EQ(Data::VolumeMusic(), 1);
  EXPECT_LE(slider->value(), 1);
  // -0.5 is legal for the slider, yet both the stored volume and the slider must come back as 0,
  // which is also the value that shows the mute icon.
  slider->SetValue(-0.5f);
  EXPECT_FLOAT_EQ(Data::VolumeMusic(), 0);
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_TRUE(bar->iconMude->activeSelf());
  EXPECT_TRUE(Near(bar->audioIcon->color, bar->colorMute));
  // This one is an ASSERT because calling back() on an empty vector is undefined; the test has to
  // stop here if no call was made.
  ASSERT_FALSE(pause->calls.empty());
  EXPECT_FALSE(pause->calls.back());
  slider->SetValue(0.3f);
  EXPECT_TRUE(pause->calls.back());
  EXPECT_TRUE(Near(bar->audioIcon->color, bar->colorOn));
  // Letting go plays the click.
  EXPECT_GE(EffectsPlayed("sound_common_btn_in"), 1);
}

TEST_F(WidgetTest, PressedScaleButtonShrinksSpringsBackAndFreezesWhenDisabled) {
  eng::GameObject* go = Box("Button", 540, 960, 300, 120);
  go->AddComponent<eng::Image>();
  auto* b = go->AddComponent<ButtonBase>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  // Only the press is injected, with no release, so the button stays held while its scale is
  // sampled.
  eng::Input::InjectPointerDown({540, 960});
  Frame();
  Frame(3);
  // Sampled after four frames, while the shrink is still under way: the scale lies strictly
  // between 0.95 and 1, which makes a later freeze visible.
  const float pressed = go->transform()->localScale().x;
  EXPECT_LT(pressed, 1);
  EXPECT_GT(pressed, 0.95f);
  b->SetEnabled(false);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, pressed);
  b->SetEnabled(true);
  // Enabling again must not snap the scale; it carries on from the frozen value and returns to 1
  // only after the release.
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, pressed);
  eng::Input::InjectPointerUp({540, 960});
  Seconds(0.5f);
  EXPECT_NEAR(go->transform()->localScale().x, 1, 1e-3f);
}

TEST_F(WidgetTest, BlinkWithACountBlinksThatOftenThenHolds) {
  auto* img = Box("Blink")->AddComponent<eng::Image>();
  auto* blink = img->gameObject()->AddComponent<BlinkAnimation>();
  blink->BlinkImage = img;
  blink->maxCountBlink = 2;
  engine.Step(0.25f);
  EXPECT_FLOAT_EQ(img->color.a, 1);  // time 0 on the first frame
  engine.Step(0.25f);
  EXPECT_FLOAT_EQ(img->color.a, 0.75f);
  // Twenty steps of 0.25 s make 5 s, ample for both blinks to finish, so what follows tests the
  // hold and not the end of a blink.
  for (int i = 0; i < 20; ++i) engine.Step(0.25f);
  EXPECT_EQ(blink->countBlink, 2);
  const float held = img->color.a;
  engine.Step(0.25f);
  EXPECT_FLOAT_EQ(img->color.a, held);
  // After a reset the next frame shows full alpha again, just like the very first frame.
  blink->ResetBlink();
  engine.Step(0.25f);
  EXPECT_FLOAT_EQ(img->color.a, 1);
}

TEST_F(WidgetTest, PanelOpensOnceClosesOnceAndTheBackKeyClosesIt) {
  SoundManager::Instance();
  eng::GameObject* go = Box("Panel");
  auto* panel = go->AddComponent<PanelBase>();
  panel->canvasGroup = go->AddComponent<eng::CanvasGroup>();
  panel->UIReset();
  EXPECT_EQ(panel->canvasGroup->alpha, 0);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.95f);
  panel->Open();
  // The repeated call must change nothing: the opening sound is counted once. The second Close at
  // the end is checked in the same way.
  panel->Open();
  EXPECT_EQ(EffectsPlayed("items_dice_03"), 1);
  EXPECT_EQ(PlayManager::Instance()->panelBase.get(), panel);
  // Capture has to begin before the key is handled, or the log line it produces would be missed.
  Capture();
  eng::Input::QueueKey(eng::KeyCode::Escape);
  Frame(3);
  EXPECT_TRUE(eng::Debug::CapturedContains("CloseBackey"));
  EXPECT_FALSE(panel->isOpen);
  EXPECT_EQ(PlayManager::Instance()->panelBase.get(), nullptr);
  panel->Close();
  EXPECT_EQ(EffectsPlayed("sound_common_btn_close"), 1);
}

TEST_F(WidgetTest, SpinnerComponentTurnsAndHides) {
  eng::GameObject* go = Box("Loading");
  auto* anim = go->AddComponent<LoadingAnim>();
  anim->canvasGroupLoading = go->AddComponent<eng::CanvasGroup>();
  anim->loading = Box("Ring", 540, 960, 100, 100, go->transform())->transform();
  anim->canvasGroupLoading->alpha = 0;
  anim->SetLoading(true);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(anim->canvasGroupLoading->alpha, 1);
  // Half a second gives half a turn, so the ring makes one turn a second, with negative angles for
  // its direction.
  EXPECT_NEAR(anim->loading->localRotation(), -180, 2);
  anim->SetLoading(false);
  Seconds(0.2f);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(WidgetTest, RotateObjectKeepsTurningPastAFullTurn) {
  eng::GameObject* go = Box("Wheel");
  auto* r = go->AddComponent<RotateObject>();
  r->time = 1;
  r->isRight = true;
  // AddComponent ran before time and isRight were set, so the component is switched off and on to
  // let it start over with those values.
  r->SetEnabled(false);
  r->SetEnabled(true);
  Seconds(1.5f);
  // One and a half turns at one second each are 1.5 x -360 = -540. The angle is expected to keep
  // growing and not to wrap to -180.
  EXPECT_NEAR(go->transform()->localRotation(), -540, 2);
}

TEST_F(WidgetTest, HandTouchPressesThenRingsAndStartsOver) {
  auto* hand = Box("Hand")->AddComponent<eng::Image>();
  auto* ring = Box("Ring")->AddComponent<eng::Image>();
  auto* h = Box("Touch")->AddComponent<HandTouch>();
  h->HandImage = hand;
  h->PointerImage = ring;
  h->SetEnabled(false);
  h->SetEnabled(true);
  EXPECT_EQ(ring->transform()->localScale().x, 0);
  engine.Step(0.25f);  // time 0.15
  // The expected 0.85 is 1 minus the time 0.15, so the hand's scale is 1.25 x 0.85 = 1.0625.
  EXPECT_NEAR(hand->transform()->localScale().x, 1.25f * 0.85f, 1e-4f);
  engine.Step(0.25f);  // 0.30: still the slower pace below 0.25
  engine.Step(0.5f);   // 0.55
  EXPECT_NEAR(ring->transform()->localScale().x, 3 * 0.55f, 1e-4f);
  engine.Step(1.f);    // 1.05: back to the start
  EXPECT_EQ(ring->transform()->localScale().x, 0);
  // The time passes 1 by 0.05, but the restart sets it to exactly 0 and carries nothing over.
  EXPECT_EQ(h->time, 0);
}

TEST_F(WidgetTest, HandCursorFollowsTheButton) {
  auto* c = Box("Cursor")->AddComponent<HandCursor_Left>();
  c->cursorTex = eng::Sprite::Get("tap_hand");
  c->cursorTexDown = eng::Sprite::Get("circle");
  c->cursorTexUp = eng::Sprite::Get("star");
  c->offset_x = 5;
  Frame();
  EXPECT_EQ(eng::Cursor::Current(), c->cursorTex);
  EXPECT_EQ(eng::Cursor::CurrentHotspot(), eng::Vector2(280, 25));
  eng::Input::InjectPointerDown({10, 10});
  Frame();
  EXPECT_EQ(eng::Cursor::Current(), c->cursorTexDown);
  // The frame after the release shows the third sprite; the cursor does not go straight back to
  // the first one.
  eng::Input::InjectPointerUp({10, 10});
  Frame();
  EXPECT_EQ(eng::Cursor::Current(), c->cursorTexUp);
}

TEST_F(WidgetTest, SafeAreaAnchorsLeaveRoomForTheBars) {
  auto* s = Box("Safe")->AddComponent<SafeArea>();
  s->safeArea = s->gameObject()->rectTransform();
  // Called directly and without running a frame, so the anchors below come from this call. The
  // bottom one is 66/1920, about 0.034.
  s->UpdateSafeArea();
  EXPECT_FLOAT_EQ(s->safeArea->anchorMin.y, 66.f / 1920);
  EXPECT_FLOAT_EQ(s->safeArea->anchorMax.x, 1);
  EXPECT_FLOAT_EQ(s->safeArea->anchorMax.y, (1920.f + 154) / 1920);
}

TEST_F(WidgetTest, LayerSwitchSetsLayerWeightsOnEnteringItsState) {
  eng::GameObject* go = Box("Animated");
  auto* anim = go->AddComponent<eng::Animator>();
  ControlLayerBehaviour behaviour;
  // Each pair is a layer index and whether it is switched on. The base layer is 0, so the two
  // layers added below become 1 and 2: Sparkle goes from 1 to 0 and Glow from 0 to 1.
  behaviour.layers = {{1, false}, {2, true}};
  anim->AddState("Idle");
  behaviour.AttachTo(*anim, anim->AddState("Calm"));
  anim->AddAnyStateTransition("Calm").OnTrigger("Calm");
  anim->AddLayer("Sparkle", 1);
  anim->AddLayer("Glow", 0);
  Frame();
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1);
  anim->SetTrigger("Calm");
  Frame();
  EXPECT_EQ(anim->GetCurrentState(), "Calm");
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(2), 1);
}

TEST_F(WidgetTest, ClickableRowReportsItsIndexAndDataOrLogsWithoutACallback) {
  eng::Button* b = UB::AddButton("Row", canvas->transform(), UB::FromTopLeft(540, 960, 400, 100), {}, eng::Color::white(), "");
  auto* row = b->gameObject()->AddComponent<Kvo::ClickableListItem>();
  row->Index = 4;
  // std::any remembers the exact type. The callback casts to std::string, so storing a bare
  // literal here would make that cast throw.
  row->Data = std::string("four");
  Frame();
  Capture();
  Tap({540, 960});
  EXPECT_TRUE(eng::Debug::CapturedContains("[ClickableListItem] OnListItemClicked has not been set on object Row"));
  int index = -1;
  std::string data;
  row->OnListItemClicked = [&](int i, const std::any& d) {
    index = i;
    data = std::any_cast<std::string>(d);
  };
  Tap({540, 960});
  EXPECT_EQ(index, 4);
  EXPECT_EQ(data, "four");
  // The capture begun earlier is still running, so the complaint about the missing Button is
  // caught on this row's first frame.
  Box("NoButton")->AddComponent<Kvo::ClickableListItem>();
  Frame();
  EXPECT_TRUE(eng::Debug::CapturedContains("[ClickableListItem] There is no Button component on object NoButton"));
}

TEST_F(WidgetTest, LetterPopupKeepsOnePooledButtonAndClosesWithTheLetter) {
  eng::Prefab letter{"Letter", [](eng::Transform* p) {
                       auto* go = eng::GameObject::CreateUI("Letter", p);
                       go->AddComponent<Kvo::HighlightLetterButton>();
                       return go;
                     }};
  eng::GameObject* go = Box("Letters", 540, 960, 1080, 1920);
  go->SetActive(false);
  auto* popup = go->AddComponent<Kvo::HighlightLetterPopup>();
  popup->letterButtonTemplate = letter;
  popup->letterButtonContainer = Box("Container", 540, 960, 800, 400, go->transform())->transform();
  auto* m = MakeManager({{"letters", popup}});
  // The pool is dereferenced on the next lines, so the test must stop here when it was not
  // created.
  ASSERT_TRUE(popup->letterButtonPool);
  EXPECT_EQ(popup->letterButtonPool->poolObjects.size(), 1u);
  // Takes the only button out of the pool on purpose. Show then has something to put back, which
  // the isInPool check confirms.
  popup->letterButtonPool->GetObject();
  std::string chosen;
  m->Show("letters", {}, [&](bool cancelled, const Kvo::PopupData& out) {
    EXPECT_FALSE(cancelled);
    chosen = std::any_cast<std::string>(out.at(0));
  });
  EXPECT_TRUE(popup->letterButtonPool->poolObjects[0]->isInPool);
  popup->OnLetterButtonSelected(0, "K");
  EXPECT_EQ(chosen, "K");
}

TEST_F(WidgetTest, RewardGrantedPopupLeavesTheManagersListWhenItCloses) {
  FakeBoard* board = MakePlayScene();
  eng::GameObject* go = Box("Granted", 540, 960, 1080, 1920);
  auto* popup = go->AddComponent<Kvo::RewardAdGrantedPopup>();
  auto* m = MakeManager({{"reward_ad_granted", popup}});
  m->Show("reward_ad_granted");
  // The board counts as covered while the popup is in the manager's active list; hiding the popup
  // must empty the list and uncover the board.
  EXPECT_TRUE(board->covered);
  popup->Hide(false);
  EXPECT_TRUE(m->activePopups.empty());
  EXPECT_FALSE(board->covered);
}

TEST_F(WidgetTest, PackLevelCompleteClosesWithNextLevel) {
  auto* popup = Box("Pack", 540, 960, 1080, 1920)->AddComponent<Kvo::PackLevelCompletePopup>();
  auto* m = MakeManager({{"pack_level_complete", popup}});
  // Starts empty, so the final comparison also fails when the callback never runs.
  std::string action;
  m->Show("pack_level_complete", {}, [&](bool, const Kvo::PopupData& out) { action = std::any_cast<std::string>(out.at(0)); });
  popup->OnNextLevelClicked();
  EXPECT_EQ(action, "next-level");
}
