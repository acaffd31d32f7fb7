// Checks the shipped sound clips: every name the game plays is there, each file is plain PCM WAV,
// levels leave headroom, one-shots start and end silent, and music loops join without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// MB_SOURCE_DATA_DIR has to be defined by the build, so the clips are found whatever folder the
// tests run from.
const fs::path kDir = fs::path(MB_SOURCE_DATA_DIR) / "Sounds";

// The clip names the game asks for under "Sounds/" (the sound list, the names it computes,
// and the clips of the boards' sound collections and the wheel pointer).
const std::vector<std::string> kRequired = {
    "sound_common_btn_in", "sound_common_btn_close", "pizz_menu_basic_loop", "sound_play_sfx_in",
    "sound_common_sfx_swipe", "sound_skin_btn_equip", "sound_result_sfx_levelup", "sound_common_sfx_coin",
    "sound_common_sfx_gem", "sound_common_sfx_error", "sound_common_sfx_get_skinmp3",
    "sound_play_sfx_allclearbonus0", "items_cards_shuffle_01", "items_dice_01", "items_dice_02",
    "items_dice_03", "items_stone_grab_01", "special_6", "special_powerup_5", "special_powerup_6",
    "special_powerup_11", "special_powerup_12", "special_powerup_13", "special_powerup_19",
    "voxel_explosion_lightning", "voxel_shoot_lightning", "voxel_shoot_lightning2", "you_win_4",
    "firework_1", "firework_2", "firework_3", "sound_play_sfx_coin", "sound_play_sfx_star",
    "sound_play_sfx_timer_start", "sound_play_sfx_timer_tick", "sound_play_sfx_timer_end",
    "sound_play_sfx_made_number", "sound_gameover_sfx_newhighscore", "sound_play_sfx_combo_merge0",
    "sound_play_sfx_combo_merge1", "sound_play_bgm0", "sound_play_bgm1", "board_click", "board_landing",
    "board_merging", "board_destroying", "spin_tick"};
// File stems, without ".wav". A name here skips the one-shot length and silence checks and gets
// the seam and loudness checks instead. Each one is also in kRequired.
const std::set<std::string> kLoops = {"pizz_menu_basic_loop", "sound_play_bgm0", "sound_play_bgm1"};

struct Wav {
  int channels = 0, rate = 0, bits = 0;
  std::vector<float> samples;  // first channel, -1..1
  // Only one channel is stored, so the sample count is the frame count and the length holds for
  // stereo files too.
  double Seconds() const { return static_cast<double>(samples.size()) / rate; }
};

// Little-endian, as WAV stores its numbers: 44 AC 00 00 in hex gives 44100. The top byte is cast
// before the shift because a byte of 0x80 or more, promoted to int, would run into the sign bit.
uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// A strict reader: RIFF/WAVE, a PCM fmt chunk, a data chunk that fits in the file.
std::optional<Wav> ReadWav(const fs::path& path, std::string& why) {
  // A file that cannot be opened leaves f empty, so it is reported by the size check below as "not
  // RIFF/WAVE".
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 44 bytes is the least a PCM file needs: 12 of RIFF header, 24 of fmt chunk and 8 of data
  // header. Testing the size first also keeps the two compares inside the buffer.
  if (f.size() < 44 || std::memcmp(f.data(), "RIFF", 4) || std::memcmp(f.data() + 8, "WAVE", 4)) {
    why = "not RIFF/WAVE";
    return std::nullopt;
  }
  // The stored size leaves out the first 8 bytes, so a file of 1044 bytes must say 1036.
  if (U32(&f[4]) + 8 != f.size()) {
    why = "RIFF size does not match the file";
    return std::nullopt;
  }
  Wav w;
  bool haveFmt = false;
  // Chunks start after the 12-byte header. The loop goes on only while a whole 8-byte chunk header
  // is left to read.
  for (size_t pos = 12; pos + 8 <= f.size();) {
    uint32_t size = U32(&f[pos + 4]);
    const unsigned char* body = &f[pos + 8];
    // Must come before any read through body: the fmt fields and the samples below rely on the
    // chunk lying inside the file.
    if (pos + 8 + size > f.size()) {
      why = "chunk runs past the end";
      return std::nullopt;
    }
    if (!std::memcmp(&f[pos], "fmt ", 4)) {
      // The size test goes first because the fields read below reach up to byte 15 of the chunk.
      // Format tag 1 is plain PCM.
      if (size < 16 || U16(body) != 1) {
        why = "not PCM";
        return std::nullopt;
      }
      w.channels = U16(body + 2);
      w.rate = static_cast<int>(U32(body + 4));
      w.bits = U16(body + 14);
      // Both values follow from the other fields: mono 16-bit at 44100 Hz needs a block align of 2
      // and a byte rate of 88200.
      if (U16(body + 12) != w.channels * w.bits / 8 || U32(body + 8) != static_cast<uint32_t>(w.rate) * U16(body + 12)) {
        why = "inconsistent block align or byte rate";
        return std::nullopt;
      }
      haveFmt = true;
    } else if (!std::memcmp(&f[pos], "data", 4)) {
      // The frame stride comes from fmt, so samples cannot be decoded until that chunk has been
      // seen.
      if (!haveFmt || w.bits != 16 || w.channels < 1) {
        why = "data before fmt, or not 16-bit";
        return std::nullopt;
      }
      // Counts whole frames: 4000 bytes of stereo are 1000 frames, and a partial frame at the end
      // is dropped.
      size_t frames = size / (2 * w.channels);
      // Steps a frame at a time and takes its first two bytes, the first channel. Dividing by
      // 32768 maps -32768 to exactly -1 and keeps 32767 just below 1.
      for (size_t i = 0; i < frames; ++i)
        w.samples.push_back(static_cast<int16_t>(U16(body + i * 2 * w.channels)) / 32768.f);
      return w;
    }
    // RIFF pads odd chunks to an even length without counting the pad byte: a size of 5 moves on
    // by 14. Without this the next chunk id would be read one byte early.
    pos += 8 + size + (size & 1);
  }
  why = "no data chunk";
  return std::nullopt;
}

// Decibels relative to full scale: a peak of 0.5 gives about -6. The 1e-9 floor turns pure silence
// into -180 instead of minus infinity.
double PeakDb(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  return 20 * std::log10(std::max(peak, 1e-9f));
}

// The caller must pass a count above zero and a range that lies inside s.
double Rms(const std::vector<float>& s, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / count);
}

// Sorted because directory order is unspecified. A missing folder gives an empty list, which the
// PCM test below refuses.
std::vector<fs::path> WavFiles() {
  std::vector<fs::path> out;
  if (fs::is_directory(kDir))
    for (auto& e : fs::directory_iterator(kDir))
      if (e.path().extension() == ".wav") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(SoundClips, EveryClipTheGamePlaysIsThere) {
  for (const std::string& n : kRequired) EXPECT_TRUE(fs::is_regular_file(kDir / (n + ".wav"))) << n;
}

TEST(SoundClips, EveryFileIsCleanPcmWithHeadroom) {
  auto files = WavFiles();
  ASSERT_FALSE(files.empty());
  uintmax_t total = 0;
  for (const fs::path& p : files) {
    SCOPED_TRACE(p.filename().string());
    total += fs::file_size(p);
    std::string why;
    auto w = ReadWav(p, why);
    // Stops the whole test at the first unreadable file, since every check after it dereferences
    // w.
    ASSERT_TRUE(w) << why;
    EXPECT_EQ(w->channels, 1);
    EXPECT_GE(w->rate, 22050);
    EXPECT_LE(w->rate, 48000);
    ASSERT_GT(w->samples.size(), 0u);
    double peak = PeakDb(w->samples);
    // As amplitudes, the peak must lie between about 0.2 and 0.71 of full scale.
    EXPECT_LT(peak, -3.0) << "too close to full scale";
    EXPECT_GT(peak, -14.0) << "too quiet";
    if (kLoops.count(p.stem().string())) continue;
    EXPECT_GT(w->Seconds(), 0.05);
    EXPECT_LT(w->Seconds(), 4.0);
    // no click at either end
    EXPECT_LT(std::fabs(w->samples.front()), 0.005f);
    // 0.005 of full scale is a 16-bit value of at most 163.
    EXPECT_LT(std::fabs(w->samples.back()), 0.005f);
  }
  EXPECT_LT(total, 6u * 1024 * 1024) << "the clips should stay small";
}

TEST(SoundClips, MusicLoopsJoinWithoutAJump) {
  for (const std::string& n : kLoops) {
    SCOPED_TRACE(n);
    std::string why;
    auto w = ReadWav(kDir / (n + ".wav"), why);
    ASSERT_TRUE(w) << why;
    const auto& s = w->samples;
    EXPECT_GE(w->Seconds(), 20.0);
    EXPECT_LE(w->Seconds(), 40.0);
    EXPECT_LT(std::fabs(s.front()), 0.02f);
    EXPECT_LT(std::fabs(s.back()), 0.02f);
    // the step across the seam is no bigger than the steps the music makes anyway
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    // Puts the 99th percentile step at its sorted place without a full sort. Using the maximum
    // instead would let one sharp attack excuse a jump at the seam.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    EXPECT_LE(std::fabs(s.front() - s.back()), steps[steps.size() * 99 / 100]);
    // and the loop neither fades out at its end nor in at its start: its first and last second
    // are about as loud as a typical second of it
    size_t win = static_cast<size_t>(w->rate);
    std::vector<double> seconds;
    // Whole seconds only; a shorter remainder is left out here, but the last-second check below is
    // measured back from the very end.
    for (size_t i = 0; i + win <= s.size(); i += win) seconds.push_back(Rms(s, i, win));
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    // The median, so a few loud or quiet seconds do not move the reference.
    double typical = seconds[seconds.size() / 2];
    EXPECT_GT(Rms(s, 0, win), typical / 3);
    EXPECT_GT(Rms(s, s.size() - win, win), typical / 3);
  }
}

// The backticks make the match exact, so a clip is not taken as listed because a longer name
// contains its own. Names in the README that have no file go unnoticed.
TEST(SoundClips, ReadmeListsEveryClip) {
  std::ifstream in(kDir / "README.md");
  ASSERT_TRUE(in) << "data/Sounds/README.md is missing";
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const fs::path& p : WavFiles()) EXPECT_NE(text.find("`" + p.stem().string() + "`"), std::string::npos) << p;
}
