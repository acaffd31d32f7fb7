// The small components of the board scenes: board sounds and their collection, the sound-effects
// switch, the pause, the options panel, the restart, link and quit buttons, the no-path warning
// and the canvas camera.
#include <gtest/gtest.h>

#include "board/no_path_warning.h"
#include "board/open_url_button.h"
#include "board/panel.h"
#include "board/pause.h"
#include "board/play_sfx.h"
#include "board/quit_button.h"
#include "board/restart_button.h"
#include "board/set_camera_to_canvas.h"
#include "board/sfx_button.h"
#include "board/sound_collection.h"
#include "core/data.h"
#include "engine/camera.h"
#include "launch_fixture.h"
#include "platform/link_opener.h"

namespace {

using UB = eng::UIBuilder;

// Adds to the launch fixture a way to build one PlaySfx and to read back what it played, so the
// tests judge sound by the audio record. Each player sits on an object of its own because Plays()
// tells players apart by name alone.
class SceneWidgets : public LaunchTest {
 protected:
  // One effect player on an object of its own, not playing on enable unless asked.
  PlaySfx* Sfx(const std::string& name, bool playOnAwake = false, float minPitch = 1, float maxPitch = 1) {
    // This name is what Plays() later compares with an event's source, so two players in one test
    // need different names.
    eng::GameObject* go = eng::GameObject::Create(name);
    // The object stays inactive while it is wired up, so that the SetActive(true) at the end
    // enables a player whose source, pitch range and playOnAwake are already set. On an active
    // object the enable step would come too early to see them.
    go->SetActive(false);
    auto* source = go->AddComponent<eng::AudioSource>();
    source->SetClip(eng::AudioClip::Load("Sounds/board_click"));
    auto* sfx = go->AddComponent<PlaySfx>();
    sfx->source = source;
    sfx->playOnAwake = playOnAwake;
    sfx->minPitch = minPitch;
    sfx->maxPitch = maxPitch;
    go->SetActive(true);
    return sfx;
  }
  // Copies one source's Play events out of the whole record. Nothing is cleared between calls, so
  // the count covers every play so far in the record, and back() is the latest one.
  static std::vector<eng::AudioEvent> Plays(const std::string& source) {
    std::vector<eng::AudioEvent> out;
    for (const eng::AudioEvent& e : eng::Audio::Record())
      if (e.action == "Play" && e.source == source) out.push_back(e);
    return out;
  }
};

TEST_F(SceneWidgets, AnEffectPlaysOnEnableOnlyWhenAskedAndOnlyWhileEffectsAreUp) {
  Sfx("Quiet");
  EXPECT_TRUE(Plays("Quiet").empty());
  Sfx("Loud", true);
  EXPECT_EQ(Plays("Loud").size(), 1u);
  // At volume 0 neither the play on enable nor the direct Play() call leaves an event. This
  // differs from the effects switch, which lets the play through and records it at volume 0.
  Data::SetVolumeEffect(0.f);
  Sfx("Muted", true)->Play();
  EXPECT_TRUE(Plays("Muted").empty());
  Data::SetVolumeEffect(0.4f);
  // a range given the wrong way round is still a range
  PlaySfx* swapped = Sfx("Swapped", false, 1.3f, 0.8f);
  // The pitch is drawn anew for each play, so twenty plays are enough to see it vary. With
  // minPitch 1.3 and maxPitch 0.8 the results must still lie between 0.8 and 1.3.
  for (int i = 0; i < 20; ++i) swapped->Play();
  const auto plays = Plays("Swapped");
  ASSERT_EQ(plays.size(), 20u);
  bool varied = false;
  for (const auto& p : plays) {
    EXPECT_GE(p.pitch, 0.8f);
    EXPECT_LE(p.pitch, 1.3f);
    varied |= p.pitch != plays[0].pitch;
  }
  EXPECT_TRUE(varied);
}

TEST_F(SceneWidgets, TheCollectionFindsTheFirstPlayerOfAnId) {
  eng::GameObject* go = eng::GameObject::Create("Board");
  auto* sounds = go->AddComponent<SoundCollection>();
  PlaySfx* click = Sfx("Click");
  PlaySfx* land = Sfx("Land");
  PlaySfx* secondLand = Sfx("Land2");
  // Landing is listed twice on purpose: the lookup goes by list order, so the second entry is
  // never reached, neither by GetSfx nor by Play.
  sounds->collection = {{SoundId::Click, click}, {SoundId::Landing, land}, {SoundId::Landing, secondLand}};
  EXPECT_EQ(sounds->GetSfx(SoundId::Click), click);
  EXPECT_EQ(sounds->GetSfx(SoundId::Landing), land);
  EXPECT_EQ(sounds->GetSfx(SoundId::Merging), nullptr);
  EXPECT_EQ(sounds->GetSfx(SoundId::Destroying), nullptr);
  // a player destroyed since reads as none
  eng::Object::DestroyImmediate(click->gameObject());
  EXPECT_EQ(sounds->GetSfx(SoundId::Click), nullptr);
  // Playing an id whose player is gone must simply return, so that the Landing call after it still
  // sounds.
  sounds->Play(SoundId::Click);
  sounds->Play(SoundId::Landing);
  EXPECT_EQ(Plays("Land").size(), 1u);
  EXPECT_TRUE(Plays("Land2").empty());
}

TEST_F(SceneWidgets, TheEffectsSwitchIsOnByDefaultAndMutesTheBoardSounds) {
  EXPECT_TRUE(SfxButton::IsOn());
  // Asking whether effects are on must not store the default; the key appears only once the player
  // has used the switch.
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("Sfx"));
  eng::GameObject* go = UB::CreateObject("SfxButton", canvas->transform(), UB::Stretch());
  auto* sfxButton = go->AddComponent<SfxButton>();
  sfxButton->icon = UB::AddImage("Icon", go->transform(), UB::Stretch());
  sfxButton->sfxOn.sprite = eng::Sprite::Get("sound_on");
  sfxButton->sfxOff.sprite = eng::Sprite::Get("sound_off");
  // The icon and both sprites are assigned after AddComponent, so a frame has to pass before the
  // button can show the right one.
  Frame();
  EXPECT_EQ(sfxButton->icon->sprite.name(), "sound_on");
  EXPECT_FALSE(AudioMixerSnapshot::EffectsMuted());

  PlaySfx* sfx = Sfx("Merge");
  sfxButton->ChangeState();
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(eng::PlayerPrefs::GetInt("Sfx", -1), 0);
  EXPECT_EQ(sfxButton->icon->sprite.name(), "sound_off");
  sfx->Play();
  // This must be an ASSERT, because back() on an empty vector is undefined. The play is still
  // recorded while muted; only its volume drops to 0.
  ASSERT_EQ(Plays("Merge").size(), 1u);
  EXPECT_EQ(Plays("Merge").back().volume, 0.f);  // played through the muted snapshot

  sfxButton->ChangeState();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("Sfx", -1), 1);
  sfx->Play();
  EXPECT_GT(Plays("Merge").back().volume, 0.f);
  // any other stored value counts as off
  eng::PlayerPrefs::SetInt("Sfx", 2);
  EXPECT_FALSE(SfxButton::IsOn());
}

TEST_F(SceneWidgets, PauseStopsTimeWhileShown) {
  eng::GameObject* go = eng::GameObject::Create("Pause");
  go->SetActive(false);
  // Adding the component to an inactive object must not stop time; it is showing the object that
  // sets the scale to 0 and hiding it that brings back 1.
  go->AddComponent<Pause>();
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  go->SetActive(true);
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  go->SetActive(false);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(SceneWidgets, ThePanelOpensWithItsToggleAndAnyHideButtonClosesIt) {
  eng::GameObject* go = UB::CreateObject("Options", canvas->transform(), UB::Stretch());
  auto* panel = go->AddComponent<Panel>();
  panel->showToggle = UB::CreateObject("Toggle", go->transform(), UB::Stretch())->AddComponent<eng::Toggle>();
  panel->content = UB::CreateObject("Content", go->transform(), UB::Stretch());
  // The content starts hidden, so that finding it active later proves the toggle opened it.
  panel->content->SetActive(false);
  for (int i = 0; i < 2; ++i)
    panel->hideButtons.emplace_back(UB::AddButton("Hide", panel->content->transform(), UB::Stretch(), {}, eng::Color::white(), ""));
  // The panel's fields are filled after AddComponent, so it gets a frame with all of them in place
  // before the first toggle or press.
  Frame();
  panel->showToggle->SetIsOn(true);
  EXPECT_TRUE(panel->content->activeSelf());
  // A hide button must switch the toggle off as well as hide the content. If the toggle stayed on,
  // the next SetIsOn(true) would be no change and could not reopen the panel. The second round
  // checks that, with the other button.
  panel->hideButtons[1]->Press();
  EXPECT_FALSE(panel->showToggle->isOn());
  EXPECT_FALSE(panel->content->activeSelf());
  panel->showToggle->SetIsOn(true);
  panel->hideButtons[0]->Press();
  EXPECT_FALSE(panel->content->activeSelf());
}

// Registers a small scene with just a restart button and counts how often it is built. SetUp
// accounts for the first build, so after one restart the count is 2 and after two it is 3.
class RestartScene : public SceneWidgets {
 protected:
  void SetUp() override {
    SceneWidgets::SetUp();
    eng::SceneManager::Register("Restart_Test", [this] {
      ++builds;
      eng::GameObject* go = UB::CreateObject("Restart", eng::UIBuilder::CreateCanvas("Canvas")->transform(), UB::Stretch());
      UB::AddButton("Button", go->transform(), UB::Stretch(), {}, eng::Color::white(), "")
          ->gameObject()
          ->AddComponent<RestartButton>();
    });
    eng::SceneManager::LoadScene("Restart_Test");
    Frame();
  }
  void TapRestart() {
    // The button is looked up anew for each tap, because a reload replaces the objects of the
    // scene before it.
    eng::GameObject::Find("Button")->GetComponent<eng::Button>()->Press();
    // The reload gets two frames to take place before a test reads the build count.
    Frame(2);
  }
  int builds = 0;
};

TEST_F(RestartScene, RestartMarksTheSavedBoardOverAndReloadsTheScene) {
  UserProgress& progress = UserProgress::Current();
  auto state = std::make_shared<GameState>();
  state->SetField({1, 2, 3});
  state->SaveGameState();
  progress.SetGameState<GameState>("Merged_Classic", state);
  progress.SaveGameState("Merged_Classic");
  progress.SetCurrentGameId("Merged_Classic");

  TapRestart();
  EXPECT_EQ(builds, 2);
  // Dropping the progress held in memory forces the next read to come from storage, so the checks
  // below prove that the restart saved its change.
  UserProgress::ResetCurrent();
  auto saved = UserProgress::Current().GetGameState<GameState>("Merged_Classic");
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(saved->IsGameOver());
  // The finished board keeps its entry but loses its cells: the {1, 2, 3} saved above must not
  // come back after the restart.
  EXPECT_TRUE(saved->fieldSaves.empty());
  EXPECT_EQ(UserProgress::Current().CurrentGameId(), "Merged_Classic");
}

TEST_F(RestartScene, RestartWithNoSavedBoardStartsAFreshOne) {
  UserProgress::Current().SetCurrentGameId("Merged_Journey");
  TapRestart();
  EXPECT_EQ(builds, 2);
  // With nothing saved, a restart must not create an entry merely to mark it as over.
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("Merged_Journey"));
  // an unreadable board counts as none
  eng::PlayerPrefs::SetString("Merged_Journey", "{not json");
  // The progress is reset after the bad text is written, so that the restart has to read that text
  // instead of a state already in memory.
  UserProgress::ResetCurrent();
  TapRestart();
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(UserProgress::Current().CurrentGameId(), "Merged_Journey");
}

class PathBoard : public eng::Component, public NoPathSource {
 public:
  Event<> NoPath;
  Event<>& NoPathEvent() override { return NoPath; }
};

TEST_F(SceneWidgets, TheNoPathWarningPlaysEachTimeNoPathIsFound) {
  auto* board = eng::GameObject::Create("PathBoard")->AddComponent<PathBoard>();
  eng::GameObject* go = UB::CreateObject("NoPath", canvas->transform(), UB::Stretch());
  auto* animator = go->AddComponent<TriggerAnimator>();
  int plays = 0;
  // The clip is a factory called at each start of the animation, so counting its calls counts the
  // plays; the empty sequence it returns has nothing to animate.
  animator->clips["Play"] = [&plays](eng::GameObject* g) {
    ++plays;
    return eng::Sequence::Create(g->transform());
  };
  go->AddComponent<NoPathWarning>()->gameController = board;
  Frame();
  board->NoPath.Invoke();
  Frame();
  board->NoPath.Invoke();
  Frame();
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(animator->CurrentClip(), "Play");
  // gone with its object
  eng::Object::DestroyImmediate(go);
  // The warning must drop its subscription when it is destroyed, or the next Invoke would call
  // into a dead object.
  EXPECT_EQ(board->NoPath.Count(), 0u);

  // a controller that reports no paths is named in a line
  eng::Debug::BeginCapture();
  eng::GameObject* lost = UB::CreateObject("NoPath", canvas->transform(), UB::Stretch());
  // A canvas is a valid component but no NoPathSource, so the warning has nothing to listen to and
  // must say so in the log.
  lost->AddComponent<NoPathWarning>()->gameController = canvas->GetComponent<eng::Canvas>();
  Frame();
  EXPECT_TRUE(eng::Debug::CapturedContains("[NoPathWarning]"));
  eng::Debug::EndCapture();
}

TEST_F(SceneWidgets, LinkAndQuitButtonsActWhenTapped) {
  platform::LinkOpener::SetKnownLinks(Data::Links());
  std::vector<std::string> opened;
  // Replacing the opener keeps the test from starting a browser and records which addresses get
  // that far.
  platform::LinkOpener::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  eng::Button* link = UB::AddButton("Terms", canvas->transform(), UB::Stretch(), {}, eng::Color::white(), "");
  link->gameObject()->AddComponent<OpenUrlButton>()->url = Data::url_terms_of_Service;
  eng::Button* bad = UB::AddButton("Bad", canvas->transform(), UB::Stretch(), {}, eng::Color::white(), "");
  bad->gameObject()->AddComponent<OpenUrlButton>()->url = "http://elsewhere.example";
  eng::Button* quit = UB::AddButton("Quit", canvas->transform(), UB::Stretch(), {}, eng::Color::white(), "");
  quit->gameObject()->AddComponent<QuitButton>();
  Frame();
  link->Press();
  bad->Press();
  // One entry is expected after two presses: the address outside the known links must be turned
  // away before it reaches the opener.
  EXPECT_EQ(opened, std::vector<std::string>{Data::url_terms_of_Service});
  EXPECT_FALSE(engine->QuitRequested());
  quit->Press();
  EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(SceneWidgets, TheBoardsCanvasGetsTheMainCamera) {
  auto* camera = eng::GameObject::Create("Main Camera");
  // The camera is found by this tag, so it has to be set before the frame in which the setter
  // runs.
  camera->tag = "MainCamera";
  auto* cam = camera->AddComponent<eng::Camera>();
  eng::GameObject* board = UB::CreateObject("Board", canvas->transform(), UB::Stretch());
  eng::GameObject* inner = UB::CreateObject("Inner", board->transform(), UB::Stretch());
  auto* innerCanvas = inner->AddComponent<eng::Canvas>();
  // The setter's canvas field is left empty and the board has no canvas of its own, so it has to
  // find the one on its child.
  auto* setter = board->AddComponent<SetCameraToCanvas>();
  Frame();
  EXPECT_EQ(setter->canvas.get(), innerCanvas);
  EXPECT_EQ(innerCanvas->worldCamera.get(), cam);
}

}  // namespace
