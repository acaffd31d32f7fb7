// The sound manager's three players, its music changes and fades, and the sound list.
#include "app_state_fixture.h"
#include "core/data.h"
#include "core/game_data.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"

namespace {

class SoundManagerTest : public AppStateTest {
 protected:
  SoundManager* sm = nullptr;
  void SetUp() override {
    AppStateTest::SetUp();
    sm = SoundManager::Instance();
    // Lets the manager's start-up finish before the record is cleared, so a test sees only the
    // sounds it caused.
    engine->StepFrames(1);
    eng::Audio::ClearRecord();
  }
  // Copies the matching events in the order they were recorded, so back() is the latest. The copy
  // stays valid after the record is cleared.
  std::vector<eng::AudioEvent> Actions(const std::string& action) const {
    std::vector<eng::AudioEvent> out;
    for (const auto& e : eng::Audio::Record())
      if (e.action == action) out.push_back(e);
    return out;
  }
};

TEST_F(SoundManagerTest, ThreePlayersWithTheVolumeSettings) {
  Data::SetVolumeMusic(0.4f);
  Data::SetVolumeEffect(0.7f);
  // The old engine has to be gone before the next is built; a plain assignment would have both
  // alive for a moment. From here on sm is dangling, so the test uses fresh.
  engine.reset();
  engine = std::make_unique<eng::Engine>();
  SoundManager* fresh = SoundManager::Instance();
  EXPECT_EQ(fresh->gameObject()->GetComponents<eng::AudioSource>().size(), 3u);
  engine->StepFrames(1);
  EXPECT_FLOAT_EQ(fresh->activeBGM->volume(), 0.4f);
  EXPECT_FLOAT_EQ(fresh->activeEffect->volume(), 0.7f);
  // The loop player ignores the effect setting of 0.7 and stays at full volume.
  EXPECT_FLOAT_EQ(fresh->activeEffectLoop->volume(), 1.f);
}

TEST_F(SoundManagerTest, TheFirstMusicStartsAtFullVolumeUntilTheSettingIsApplied) {
  Data::SetVolumeMusic(0.f);
  sm->PlayBGM(SoundList::sound_play_bgm_main, true);
  ASSERT_TRUE(sm->activeBGM->clip());
  EXPECT_EQ(sm->activeBGM->clip()->name(), "pizz_menu_basic_loop");
  EXPECT_TRUE(sm->activeBGM->isPlaying());
  EXPECT_TRUE(sm->activeBGM->loop());
  // The setting is 0, yet starting the first music does not read it. A caller that wants it
  // respected must call SetBgmVolume().
  EXPECT_FLOAT_EQ(sm->activeBGM->volume(), 1.f);
  sm->SetBgmVolume();
  EXPECT_FLOAT_EQ(sm->activeBGM->volume(), 0.f);
}

TEST_F(SoundManagerTest, AskingForTheMusicThatPlaysChangesNothing) {
  sm->PlayBGM(SoundList::sound_play_bgm_main, true);
  // 0.3 serves as a mark: a restart or a fade would move the volume or leave an event in the
  // record.
  sm->activeBGM->SetVolume(0.3f);
  eng::Audio::ClearRecord();
  sm->PlayBGM(SoundList::sound_play_bgm_main, true);
  engine->StepSeconds(0.5f);
  EXPECT_TRUE(eng::Audio::Record().empty());
  EXPECT_FLOAT_EQ(sm->activeBGM->volume(), 0.3f);
}

TEST_F(SoundManagerTest, AnotherMusicFadesTheCurrentOneOutOnRealTime) {
  sm->PlayBGM(SoundList::sound_play_bgm_main, true);
  eng::Time::SetTimeScale(0.f);  // the fade runs while the game's time stands still
  sm->PlayBGM("sound_play_bgm1", true);
  // After 0.05 s the old clip is still on, partly faded. By 0.15 s in all, the new clip plays at
  // full volume.
  engine->StepSeconds(0.05f);
  EXPECT_EQ(sm->activeBGM->clip()->name(), "pizz_menu_basic_loop");
  EXPECT_GT(sm->activeBGM->volume(), 0.2f);
  EXPECT_LT(sm->activeBGM->volume(), 0.8f);
  engine->StepSeconds(0.1f);
  eng::Time::SetTimeScale(1.f);
  ASSERT_TRUE(sm->activeBGM->clip());
  EXPECT_EQ(sm->activeBGM->clip()->name(), "sound_play_bgm1");
  EXPECT_TRUE(sm->activeBGM->isPlaying());
  EXPECT_FLOAT_EQ(sm->activeBGM->volume(), 1.f);
  // The old clip is stopped exactly once, and the new one starts on the same manager player field.
  ASSERT_EQ(Actions("Stop").size(), 1u);
  EXPECT_EQ(Actions("Stop")[0].clip, "pizz_menu_basic_loop");
}

TEST_F(SoundManagerTest, PauseAndResumeFollowTheMusicSetting) {
  // Both ends are tried because resuming must fade up to the setting, not to full volume: with 0
  // the music plays again but stays silent.
  for (float setting : {0.f, 1.f}) {
    Data::SetVolumeMusic(setting);
    sm->PlayBGM(SoundList::sound_play_bgm_main, true);
    sm->SetBgmVolume();
    sm->PauseBGM();
    // Playback counts as stopped at once; the volume is checked only after the fade has had time
    // to run.
    EXPECT_FALSE(sm->activeBGM->isPlaying());
    engine->StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(sm->activeBGM->volume(), 0.f);
    sm->ResumeBGM();
    EXPECT_TRUE(sm->activeBGM->isPlaying());
    engine->StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(sm->activeBGM->volume(), setting) << "music setting " << setting;
  }
}

TEST_F(SoundManagerTest, PauseResumeAndStopDoNothingBeforeAnyMusic) {
  sm->PauseBGM();
  sm->ResumeBGM();
  sm->StopBGM();
  // Waits longer than a fade takes, so a late action by one of the three calls would show up in
  // the record.
  engine->StepSeconds(0.2f);
  EXPECT_TRUE(eng::Audio::Record().empty());
  EXPECT_FALSE(sm->activeBGM->clip());
}

TEST_F(SoundManagerTest, MusicCanStartAgainAfterItWasStopped) {
  sm->PlayBGM(SoundList::sound_play_bgm_main, true);
  sm->StopBGM();
  engine->StepSeconds(0.2f);
  // Once the stop has finished, activeBGM is empty, not just without a clip. Code that runs after
  // StopBGM() must test it before use, and PlayBGM() has to supply a player again.
  EXPECT_FALSE(sm->activeBGM);
  sm->PlayBGM("sound_play_bgm0", true);
  ASSERT_TRUE(sm->activeBGM);
  EXPECT_TRUE(sm->activeBGM->isPlaying());
  EXPECT_EQ(sm->activeBGM->clip()->name(), "sound_play_bgm0");
}

TEST_F(SoundManagerTest, EffectsOverlapAndTheLoopPlaysAtFullVolume) {
  Data::SetVolumeEffect(0.5f);
  sm->SetEffectVolume();
  sm->PlayEffect(SoundList::items_dice_03);
  sm->PlayEffect(SoundList::sound_common_sfx_coin);
  // Each effect is a separate one-shot on the same player, so the second does not cut off the
  // first.
  const auto shots = Actions("PlayOneShot");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].clip, "items_dice_03");
  EXPECT_EQ(shots[1].clip, "sound_common_sfx_coin");
  EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);

  sm->PlayEffectLoop(SoundList::sound_play_sfx_timer_tick);
  EXPECT_TRUE(sm->activeEffectLoop->isPlaying());
  EXPECT_TRUE(sm->activeEffectLoop->loop());
  // The effect setting is still 0.5 here, but the loop starts at 1.
  EXPECT_FLOAT_EQ(Actions("Play").back().volume, 1.f);
  sm->StopEffectLoop();
  EXPECT_FALSE(sm->activeEffectLoop->isPlaying());
}

TEST_F(SoundManagerTest, AClipThatDoesNotExistPlaysNothing) {
  sm->PlayEffect("no_such_sound");
  sm->PlayBGM("no_such_music", true);
  EXPECT_TRUE(Actions("PlayOneShot").empty());
  EXPECT_TRUE(Actions("Play").empty());
  // The player itself is still there; only its clip is missing.
  EXPECT_FALSE(sm->activeBGM->clip());
}

TEST(SoundListTest, ComputedNames) {
  eng::Engine engine;
  // The stored number is appended to the name, so 3 gives sound_play_bgm3.
  eng::PlayerPrefs::SetInt("BgmCount", 3);
  EXPECT_EQ(SoundList::sound_play_bgm(), "sound_play_bgm3");
  eng::PlayerPrefs::DeleteKey("BgmCount");
  bool seen[2] = {false, false};
  // The name is drawn from two variants. With even odds, 200 draws would miss one of them about
  // once in 2^199 runs.
  for (int i = 0; i < 200; ++i) {
    const std::string name = SoundList::sound_play_sfx_combo_merge();
    ASSERT_TRUE(name == "sound_play_sfx_combo_merge0" || name == "sound_play_sfx_combo_merge1") << name;
    // The last character, '0' or '1', becomes the index. The assertion above keeps it inside the
    // array.
    seen[name.back() - '0'] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  EXPECT_EQ(SoundList::sound_play_bgm_main, "pizz_menu_basic_loop");
  EXPECT_EQ(SoundList::sound_gameover_sfx_newhighscore, "sound_gameover_sfx_newhighscore");
}

}  // namespace
