// The settings popup over a play scene, opened with the back key, as the player meets it.
#include <gtest/gtest.h>

#include "core/data.h"
#include "core/sound_manager.h"
#include "engine/audio.h"
#include "engine/scene_manager.h"
#include "popup_fixture.h"
#include "ui/settings_popup.h"

namespace {
// The play screen's back key: "settings" opens one frame after the press.
class BackKeyOpensSettings : public eng::Component {
 public:
  void Update() override {
    if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) RunTask(Open());
  }
  eng::Task Open() {
    co_await eng::NextFrame();
    // The manager is looked up after the wait and not before, since a frame has passed; without a
    // manager the key does nothing.
    if (auto* m = Kvo::PopupManager::Current()) m->Show("settings");
  }
};

void BuildTestPlayScene() {
  eng::GameObject* canvas = eng::UIBuilder::CreateCanvas("Canvas");
  eng::UIBuilder::AddImage("Background", canvas->transform(), eng::UIBuilder::Stretch(), eng::Sprite::Get("white"),
                           eng::Color::FromRGBA8(0x6b, 0xc5, 0xd8));
  eng::GameObject::Create("Board")->AddComponent<FakeBoard>();
  Kvo::SettingsPopup* settings = Kvo::SettingsPopup::Build(canvas->transform());
  eng::GameObject* managerGo = eng::GameObject::Create("PopupManager");
  // Both components are added while the object is inactive, so the manager wakes with its list
  // filled and the key handler starts along with it.
  managerGo->SetActive(false);
  managerGo->AddComponent<Kvo::PopupManager>()->popupInfos = {{"settings", settings}};
  managerGo->AddComponent<BackKeyOpensSettings>();
  managerGo->SetActive(true);
}
}  // namespace

class SettingsSceneTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    eng::Audio::Init(true);
    // The scene has to be registered before LoadScene can build it by name.
    eng::SceneManager::Register("3_Play", BuildTestPlayScene);
    SoundManager::Instance();
    PlayManager::Instance()->LoadScene("3_Play");
    // Gives the load time to finish, as the lookups below need the new scene's objects. The raw
    // pointers kept from them are valid just as long as that scene stays loaded.
    Seconds(1.f);
    ASSERT_EQ(eng::SceneManager::GetActiveSceneName(), "3_Play");
    ASSERT_EQ(PlayManager::Instance()->sceneType, SceneType::Play);
    // The cast gives null for a popup of another type, which the check below then reports.
    popup = dynamic_cast<Kvo::SettingsPopup*>(Kvo::PopupManager::Current()->GetPopupById("settings"));
    board = eng::Object::FindObjectOfType<FakeBoard>();
    ASSERT_NE(popup, nullptr);
  }
  void BackKey() {
    eng::Input::QueueKey(eng::KeyCode::Escape);
    while (!eng::Input::QueueIdle()) Frame();
    // The popup opens one frame after the key is seen, so these extra frames let the Show call run
    // before the test looks at it.
    Frame(2);
  }
  Kvo::SettingsPopup* popup = nullptr;
  FakeBoard* board = nullptr;
};

TEST_F(SettingsSceneTest, TheBackKeyOpensSettingsWhoseSwitchesSetTheVolumes) {
  EXPECT_EQ(popup->state, Kvo::Popup::State::Hidden);
  BackKey();
  EXPECT_NE(popup->state, Kvo::Popup::State::Hidden);
  // The board is covered as soon as the popup starts to show, before its fade-in has ended.
  EXPECT_TRUE(board->covered);
  Seconds(0.4f);
  EXPECT_EQ(popup->state, Kvo::Popup::State::Shown);
  EXPECT_TRUE(popup->musicSlider->isOn());
  EXPECT_TRUE(popup->effectsSlider->isOn());

  // The music switch sits on the right of the first row.
  eng::Vector2 corners[4];
  // Corners 0 and 2 lie diagonally opposite, so their mean is the centre of the switch. It is then
  // turned from screen to canvas coordinates for Tap.
  popup->musicSlider->rectTransform()->GetWorldCorners(corners);
  const eng::Vector2 centre = eng::Input::ScreenToCanvas((corners[0] + corners[2]) * 0.5f);
  Tap(centre);
  EXPECT_FALSE(popup->musicSlider->isOn());
  // The tap has to change both the stored volume and the source that is playing, and leave the
  // effects volume at 1.
  EXPECT_FLOAT_EQ(Data::VolumeMusic(), 0);
  EXPECT_FLOAT_EQ(SoundManager::Instance()->activeBGM->volume(), 0);
  EXPECT_FLOAT_EQ(Data::VolumeEffect(), 1);

  // A second press while it is open changes nothing.
  BackKey();
  EXPECT_EQ(Kvo::PopupManager::Current()->activePopups.size(), 1u);

  // The handler is called directly here, without a tap on the effects switch.
  popup->OnSoundEffectsValueChanged(false);
  EXPECT_FLOAT_EQ(Data::VolumeEffect(), 0);
  EXPECT_FLOAT_EQ(SoundManager::Instance()->activeEffect->volume(), 0);

  popup->Hide(true);
  // The board is free as soon as closing starts, while the popup object stays active until its
  // fade-out is over.
  EXPECT_FALSE(board->covered);
  Seconds(0.4f);
  EXPECT_FALSE(popup->gameObject()->activeSelf());

  // Opened again, the switches show what was stored.
  BackKey();
  Seconds(0.4f);
  EXPECT_FALSE(popup->musicSlider->isOn());
  EXPECT_FALSE(popup->effectsSlider->isOn());
}
