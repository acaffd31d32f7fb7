/*
 * Exercises audio sources and clips on two back ends: a silent one that keeps track of calls and
 * time, and SDL's mixer on a driver chosen through the environment. The fixture writes small wave
 * files to a temporary folder and points MB_DATA_ROOT at it, so clips load by names such as
 * "Sounds/half". The back end and the record of calls are static state that outlives a test, so
 * the fixture shuts audio down on both sides of each one. The last test uses no fixture and loads
 * a clip from the data folder itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A 16-bit mono PCM file of `seconds` of a quiet square wave.
void WriteWav(const fs::path& p, float seconds, int rate = 22050) {
  // Half a second at 22050 Hz gives 11025 frames, and at 2 bytes each 22050 bytes of data.
  auto frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
  uint32_t data = frames * 2;
  std::ofstream f(p, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
  // samples.
  u32(36 + data);
  f.write("WAVEfmt ", 8);
  // The format chunk is 16 bytes long: PCM, one channel, the sample rate, bytes per second, bytes
  // per frame and bits per sample. The order and widths are fixed by the format.
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(data);
  // The sign flips every 50 samples, which is a 220.5 Hz tone at the default rate. The cast keeps
  // the bit pattern of -2000, which is what a signed 16-bit sample needs.
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 2000 : -2000));
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Init keeps the first back end opened, so one left from an earlier test would decide this
    // test's too.
    Audio::Shutdown();
    Audio::ClearRecord();
    // The process id keeps test programs running side by side out of each other's folder.
    root = fs::temp_directory_path() / ("mb_audio_" + std::to_string(::getpid()));
    fs::create_directories(root / "Sounds");
    WriteWav(root / "Sounds" / "half.wav", 0.5f);
    WriteWav(root / "Sounds" / "loop_bgm.wav", 1.0f);
    std::ofstream(root / "Sounds" / "broken.wav") << "not a wave file";
    setenv("MB_DATA_ROOT", root.c_str(), 1);
    go = GameObject::Create("SoundManager");
    src = go->AddComponent<AudioSource>();
  }
  void TearDown() override {
    Audio::Shutdown();
    unsetenv("MB_DATA_ROOT");
    // Some tests choose a driver through this variable, and the choice must not reach the next
    // test.
    unsetenv("SDL_AUDIODRIVER");
    fs::remove_all(root);
  }
  // Flattens the record to "action:clip" texts, so a whole sequence of calls can be compared at
  // once.
  std::vector<std::string> Actions() const {
    std::vector<std::string> out;
    for (auto& e : Audio::Record()) out.push_back(e.action + ":" + e.clip);
    return out;
  }
  fs::path root;
  Engine engine;
  GameObject* go = nullptr;
  AudioSource* src = nullptr;
};

TEST_F(AudioTest, SilentBackEndSaysSoOnceAndRecordsCalls) {
  Debug::BeginCapture();
  EXPECT_FALSE(Audio::Init(true));
  // The result tells whether a real device is in use, so it is false here although a device was
  // asked for.
  EXPECT_FALSE(Audio::Init(false));  // the first choice stays
  auto lines = Debug::EndCapture();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].second.find("[Audio] Silent back end"), std::string::npos);
  EXPECT_TRUE(Audio::IsSilent());

  auto clip = AudioClip::Load("Sounds/loop_bgm");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "loop_bgm");
  EXPECT_NEAR(clip->length(), 1.f, 1e-3f);
  EXPECT_EQ(AudioClip::Load("Sounds/loop_bgm"), clip);  // shared while in use

  src->SetClip(clip);
  src->SetLoop(true);
  src->SetVolume(0.5f);
  src->Play();
  auto fx = AudioClip::Load("Sounds/half");
  src->PlayOneShot(fx, 0.5f);
  src->PlayOneShot(fx);  // two in the same frame: both go out
  src->Pause();
  src->UnPause();
  src->Stop();
  EXPECT_EQ(Actions(), (std::vector<std::string>{"Play:loop_bgm", "PlayOneShot:half", "PlayOneShot:half",
                                                 "Pause:loop_bgm", "UnPause:loop_bgm", "Stop:loop_bgm"}));
  const auto& rec = Audio::Record();
  EXPECT_TRUE(rec[0].loop);
  EXPECT_EQ(rec[0].source, "SoundManager");
  // The source's volume multiplies the call's own: 0.5 times 0.5. The second call gives no scale
  // and goes out at the source's 0.5.
  EXPECT_FLOAT_EQ(rec[1].volume, 0.25f);
  EXPECT_FLOAT_EQ(rec[2].volume, 0.5f);
}

TEST_F(AudioTest, PlayingFollowsTheClipOnUnscaledTime) {
  Audio::Init(true);
  src->SetClip(AudioClip::Load("Sounds/half"));
  src->Play();
  Time::SetTimeScale(0);  // the game's pause does not stop sounds
  // The clip lasts 0.5 s. This plays 0.25 s, the paused second doesn't count, 0.2 s more reaches
  // 0.45 s and the last 0.1 s passes the end.
  engine.StepSeconds(0.25f);
  EXPECT_TRUE(src->isPlaying());
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  engine.StepSeconds(1.f);
  src->UnPause();
  engine.StepSeconds(0.2f);
  EXPECT_TRUE(src->isPlaying());
  engine.StepSeconds(0.1f);
  EXPECT_FALSE(src->isPlaying());
  Time::SetTimeScale(1);

  src->SetPitch(2.f);  // twice as fast: over in half the time
  src->Play();
  // At double pitch the clip is over after 0.25 s, so 0.2 s is still inside it and 0.3 s is not.
  engine.StepSeconds(0.2f);
  EXPECT_TRUE(src->isPlaying());
  engine.StepSeconds(0.1f);
  EXPECT_FALSE(src->isPlaying());

  src->SetPitch(1.f);
  src->SetLoop(true);
  src->Play();
  // Six lengths of the clip, so only looping can keep it playing.
  engine.StepSeconds(3.f);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, UnscaledFadeRunsWhileTheGameIsStopped) {
  Audio::Init(true);
  auto* other = GameObject::Create("fx")->AddComponent<AudioSource>();
  // SetUpdate(true) puts this fade on unscaled time; the other one lacks it and must stay at full
  // volume while the time scale is 0.
  DOFade(src, 0.f, 0.1f).SetEase(Ease::Linear).SetUpdate(true);
  DOFade(other, 0.f, 0.1f).SetEase(Ease::Linear);
  Time::SetTimeScale(0);
  // Three frames are half of the 0.1 s fade, so a linear ease has brought the volume to 0.5.
  engine.StepFrames(3);
  EXPECT_NEAR(src->volume(), 0.5f, 1e-3f);
  engine.StepFrames(3);
  EXPECT_EQ(src->volume(), 0.f);
  EXPECT_EQ(other->volume(), 1.f);
  Time::SetTimeScale(1);
  src->SetMute(true);
  src->SetVolume(0.8f);
  // Muting leaves the stored volume readable and settable; only what goes out drops to zero.
  EXPECT_FLOAT_EQ(src->volume(), 0.8f);
  src->SetClip(AudioClip::Load("Sounds/half"));
  src->Play();
  EXPECT_EQ(Audio::Record().back().volume, 0.f);  // muted: plays at nothing
}

TEST_F(AudioTest, MissingOrBadClipsLogAndPlayNothing) {
  Audio::Init(true);
  Debug::BeginCapture();
  EXPECT_EQ(AudioClip::Load("Sounds/nope"), nullptr);
  EXPECT_EQ(AudioClip::Load("Sounds/broken"), nullptr);
  // A path that climbs out of the data folder is refused with a message of its own.
  EXPECT_EQ(AudioClip::Load("../etc/passwd"), nullptr);
  src->SetClip(nullptr);
  src->Play();
  src->PlayOneShot(nullptr);
  auto lines = Debug::EndCapture();
  // The three loads and the one-shot log a line each; setting a null clip and playing without one
  // stay quiet.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].second.find("[Audio] No clip 'Sounds/nope'"), std::string::npos);
  EXPECT_NE(lines[1].second.find("Can't read clip 'Sounds/broken'"), std::string::npos);
  EXPECT_NE(lines[2].second.find("Refused"), std::string::npos);
  EXPECT_NE(lines[3].second.find("PlayOneShot without a clip"), std::string::npos);
  EXPECT_TRUE(Audio::Record().empty());
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, DisabledSourceDoesNotPlayAndDisablingStops) {
  Audio::Init(true);
  src->SetClip(AudioClip::Load("Sounds/half"));
  src->SetLoop(true);
  src->Play();
  go->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  Debug::BeginCapture();
  src->Play();
  EXPECT_TRUE(Debug::CapturedContains("Can't play a disabled audio source 'SoundManager'"));
  Debug::EndCapture();
  // Deactivating the object stops the looping sound and records a Stop, while the refused Play
  // leaves only a log line.
  EXPECT_EQ(Actions(), (std::vector<std::string>{"Play:half", "Stop:half"}));
}

TEST_F(AudioTest, NoDeviceFallsBackToSilent) {
  // SDL has no driver of this name, so opening the device fails on a machine with sound hardware
  // too.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  Debug::BeginCapture();
  EXPECT_FALSE(Audio::Init(false));
  EXPECT_TRUE(Debug::CapturedContains("using the silent back end"));
  Debug::EndCapture();
  EXPECT_TRUE(Audio::IsSilent());
  src->SetClip(AudioClip::Load("Sounds/half"));
  src->Play();
  // The fallback still tracks playback, so code that waits on isPlaying behaves as it would with a
  // device.
  EXPECT_TRUE(src->isPlaying());
}

// SDL's dummy driver mixes without a device, so the mixer path runs headless too.
TEST_F(AudioTest, MixerBackEndPlaysOnChannels) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(Audio::Init(false));
  auto music = AudioClip::Load("Sounds/loop_bgm");
  src->SetClip(music);
  src->SetLoop(true);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  auto* fx = GameObject::Create("fx")->AddComponent<AudioSource>();
  fx->SetPitch(1.5f);
  fx->PlayOneShot(AudioClip::Load("Sounds/half"));
  // Changes the volume right after the one-shot was started at another pitch.
  fx->SetVolume(0.3f);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  Object::Destroy(fx->gameObject());
  engine.Step(1 / 60.f);
  // Play, PlayOneShot, Pause, UnPause and Stop make five; destroying the second source adds no
  // entry.
  EXPECT_EQ(Audio::Record().size(), 5u);
}

// A clip played on the device keeps its samples in the device's format (44.1 kHz stereo, 16 bits)
// and no more: the mixer converts in a buffer many times larger than that.
TEST_F(AudioTest, APlayedClipKeepsOnlyItsConvertedSamples) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(Audio::Init(false));
  for (const char* name : {"Sounds/loop_bgm", "Sounds/half"}) {
    SCOPED_TRACE(name);
    auto clip = AudioClip::Load(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->heldBytes(), 0u);  // nothing decoded before it plays
    src->SetClip(clip);
    src->Play();
    // 44100 frames a second, 2 channels and 2 bytes a sample: 88200 bytes for the half-second clip
    // and 176400 for the one-second clip.
    const double converted = clip->length() * 44100.0 * 2 * 2;
    EXPECT_GE(double(clip->heldBytes()), converted);
    // The allowance of 4096 bytes leaves room for a slightly longer conversion but not for a
    // buffer of a multiple of the size.
    EXPECT_LE(double(clip->heldBytes()), converted + 4096);
  }
}

// The executable opens the device after its first frame; a sound used before then opens the
// back end that was chosen, and a shut-down back end forgets the choice.
TEST_F(AudioTest, ASoundBeforeInitOpensTheChosenBackEnd) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const struct {
    bool choose, chosenSilent;
    bool wantSilent;
  } cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "chosen " << c.choose << " silent " << c.chosenSilent);
    // Each row needs audio closed and the previous row's choice forgotten.
    Audio::Shutdown();
    if (c.choose) Audio::ChooseBackEnd(c.chosenSilent);
    ASSERT_FALSE(Audio::IsInitialized());
    src->SetClip(AudioClip::Load("Sounds/half"));
    EXPECT_TRUE(Audio::IsInitialized());
    EXPECT_EQ(Audio::IsSilent(), c.wantSilent);
    // Asks for the opposite of what is open. The result still describes the open back end: true
    // for the device, false for silence.
    EXPECT_EQ(Audio::Init(!c.wantSilent), !c.wantSilent);  // the first opening stays
  }
}

}  // namespace

namespace {

TEST(AudioData, TheMusicLoopLoadsFromTheDataFolder) {
  // Without the fixture there is no MB_DATA_ROOT folder of generated clips, and this test has to
  // shut audio down itself on both sides.
  Engine engine;
  Audio::Shutdown();
  Audio::Init(true);
  auto clip = AudioClip::Load("Sounds/pizz_menu_basic_loop");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "pizz_menu_basic_loop");
  EXPECT_GT(clip->length(), 1.f);
  Audio::Shutdown();
}

}  // namespace
