/*
 * Plays clips through SDL_mixer, or only records the requests when the back end is silent. Loading
 * a clip, playing it or firing a one-shot opens the back end if nothing has yet. A play request is
 * checked, recorded, turned into device-format samples at the source's pitch, and put on a mixer
 * channel whose table entry names the owner. The table, the clip cache and the record sit in one
 * shared Backend. Its generation number changes on each open and shutdown, which lets clips and
 * sources tell that their samples or channel belong to an earlier device.
 */
#include "engine/audio.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/late_libs.h"
#include "engine/log.h"
#include "engine/time.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr int kChannels = 32;
constexpr int kReserved = 8;  // main voices of the sources; one-shots use the rest
constexpr size_t kRecordCap = 4096;
constexpr size_t kPitchCacheCap = 16;

using ChunkPtr = std::shared_ptr<Mix_Chunk>;

struct Channel {
  // Zero means no source has claimed the channel. The id stays after the sound ends, so it alone
  // doesn't show that something is playing.
  uint64_t owner = 0;  // instance id of the source that last played here
  bool main = false;
  float scale = 1;  // one-shot volume scale
  ChunkPtr chunk;   // keeps the sample data alive while it may still play
};

// State shared by all clips and sources. The table is indexed by mixer channel and has entries
// only while a real device is open, so check silent before indexing it.
struct Backend {
  bool initialized = false;
  bool firstUseSilent = true;  // what a sound used before Init opens
  bool silent = true;
  uint32_t generation = 0;
  int channels = 2;
  std::vector<AudioEvent> record;
  // Weak pointers let a clip be freed once its last user drops it; an expired entry is replaced at
  // the next load.
  std::map<std::string, std::weak_ptr<AudioClip>> cache;
  std::vector<Channel> table;
};

Backend& B() {
  static Backend b;
  return b;
}

double Now() { return Time::unscaledTimeAsDouble(); }

void EnsureInit() {
  if (!B().initialized) Audio::Init(B().firstUseSilent);
}

// Maps 0..1 to the mixer's 0..128 with rounding: 0.25 gives 32, and anything above 1 gives 128.
int ToMix(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// Until the engine's resource lookup is shared: "Sounds/x" -> <data>/Sounds/x.wav, kept inside.
std::optional<fs::path> ResolveClip(const std::string& rel, bool& refused) {
  refused = false;
  // An absolute path would replace the root when joined, and ".." could climb out of it. The test
  // is on the text, so a name such as "a..b" is refused too.
  if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string::npos ||
      rel.find("..") != std::string::npos) {
    Debug::LogWarning("[Audio] Refused clip path '" + rel + "'");
    // Tells the caller that the refusal is already logged, so a failed load writes one line, not
    // two.
    refused = true;
    return std::nullopt;
  }
  const char* env = std::getenv("MB_DATA_ROOT");
  fs::path root = (env && *env) ? fs::path(env) : fs::path(MB_SOURCE_DATA_DIR);
  std::error_code ec;
  // The suffix is appended as text, so dots in a name survive: "Sounds/a.b" becomes "a.b.wav".
  fs::path p = root / (rel + ".wav");
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  return p;
}

// Ties a chunk to the mixer's own free function. Clips and channel entries share the pointer, so
// the samples go when the last of them lets go.
ChunkPtr Wrap(Mix_Chunk* c) { return ChunkPtr(c, [](Mix_Chunk* x) { late::Mixer()->FreeChunk(x); }); }

// The mixer converts a clip to the device's format in a buffer sized for the widest step of the
// conversion (a 22 kHz mono clip: 16 times the file, a 30 s loop 21 MB) and keeps all of it;
// only the converted samples are kept here.
Mix_Chunk* KeepSamplesOnly(Mix_Chunk* c) {
  // Only a buffer the chunk owns may be resized. If the shrink fails, the larger block is still
  // valid and stays in use.
  if (c && c->allocated && c->abuf && c->alen > 0)
    if (void* tight = SDL_realloc(c->abuf, c->alen)) c->abuf = static_cast<Uint8*>(tight);
  return c;
}

// A copy at another pitch: the samples read faster or slower (linear interpolation).
ChunkPtr Resample(const Mix_Chunk* src, float pitch, int channels) {
  const auto* in = reinterpret_cast<const Sint16*>(src->abuf);
  size_t frames = src->alen / (sizeof(Sint16) * static_cast<size_t>(channels));
  if (frames == 0) return nullptr;
  // Higher pitch means fewer frames: 1000 frames give 500 at pitch 2 and 2000 at pitch 0.5. At
  // least one frame is made.
  auto out = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / pitch));
  size_t bytes = out * sizeof(Sint16) * static_cast<size_t>(channels);
  // Both blocks come from SDL's allocator because the mixer's free function releases them with
  // SDL's.
  auto* buf = static_cast<Sint16*>(SDL_malloc(bytes));
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (!buf || !chunk) {
    SDL_free(buf);
    SDL_free(chunk);
    return nullptr;
  }
  for (size_t i = 0; i < out; ++i) {
    double pos = static_cast<double>(i) * pitch;
    // At pitch 1.5, output frame 1 reads position 1.5, halfway between input frames 1 and 2. Both
    // indexes stop at the last frame, so the tail of a slowed clip repeats it instead of reading
    // past the end.
    size_t j = std::min(static_cast<size_t>(pos), frames - 1);
    size_t j1 = std::min(j + 1, frames - 1);
    double f = pos - static_cast<double>(j);
    for (int c = 0; c < channels; ++c) {
      double a = in[j * channels + c], b = in[j1 * channels + c];
      buf[i * channels + c] = static_cast<Sint16>(std::lround(a + (b - a) * f));
    }
  }
  // Marks the buffer as owned by the chunk, so freeing the chunk frees the samples as well.
  chunk->allocated = 1;
  chunk->abuf = reinterpret_cast<Uint8*>(buf);
  chunk->alen = static_cast<Uint32>(bytes);
  chunk->volume = MIX_MAX_VOLUME;
  return Wrap(chunk);
}

}  // namespace

// Samples made for one device opening. ChunkFor fills them on first play and discards them when
// the generation no longer matches.
struct AudioClip::Impl {
  uint32_t generation = 0;
  ChunkPtr chunk;
  std::map<int, ChunkPtr> pitched;  // by pitch in hundredths
};

namespace {

// The clip's samples at this pitch on the open device; null on the silent back end.
ChunkPtr ChunkFor(const AudioClip& clip, float pitch) {
  Backend& b = B();
  if (b.silent) return nullptr;
  AudioClip::Impl* im = clip.impl();
  // Samples are converted to the format of the device open at load time, so a new generation needs
  // a fresh load. A clip that failed to load has no chunk and is tried again at its next play.
  if (im->generation != b.generation || !im->chunk) {
    im->pitched.clear();
    im->chunk = nullptr;
    im->generation = b.generation;
    if (Mix_Chunk* c = late::Mixer()->LoadWAV(clip.path().c_str())) im->chunk = Wrap(KeepSamplesOnly(c));
    else Debug::LogWarning("[Audio] Can't load clip '" + clip.name() + "': " + SDL_GetError());
  }
  if (!im->chunk) return nullptr;
  // Rounding to hundredths lets near-equal pitches share a copy: 1.256 uses key 126, and 1.004
  // becomes 100, which plays the original samples.
  int key = static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 4.f) * 100.f));
  if (key == 100) return im->chunk;
  auto it = im->pitched.find(key);
  if (it != im->pitched.end()) return it->second;
  if (im->pitched.size() >= kPitchCacheCap) im->pitched.clear();  // playing copies live on in the channel table
  ChunkPtr c = Resample(im->chunk.get(), static_cast<float>(key) / 100.f, b.channels);
  if (c) im->pitched[key] = c;
  return c;
}

}  // namespace

// --- back end ----------------------------------------------------------------------------

bool Audio::Init(bool silent) {
  Backend& b = B();
  if (b.initialized) return !b.silent;
  // Set before the device is tried, so a failed open settles on the silent back end and later
  // calls don't retry until Shutdown.
  b.initialized = true;
  ++b.generation;
  // Stays true until the device is fully open, so each early return below leaves the silent back
  // end in force.
  b.silent = true;
  if (silent) {
    Debug::Log("[Audio] Silent back end: sounds are recorded, not played");
    return false;
  }
  if (!late::Mixer()) {
    Debug::LogWarning("[Audio] No sound mixer; using the silent back end");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("[Audio] No audio device (") + SDL_GetError() + "); using the silent back end");
    return false;
  }
  // The zero at the end forbids the device to change the requested format; the mixer converts
  // instead. Resample relies on this for its 16-bit samples.
  if (late::Mixer()->OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    Debug::LogWarning(std::string("[Audio] Can't open the audio device (") + SDL_GetError() +
                      "); using the silent back end");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  late::Mixer()->AllocateChannels(kChannels);
  late::Mixer()->ReserveChannels(kReserved);
  int freq = 0, ch = 2;
  Uint16 fmt = 0;
  late::Mixer()->QuerySpec(&freq, &fmt, &ch);
  b.channels = ch;
  b.table.assign(kChannels, Channel{});
  b.silent = false;
  const char* driver = SDL_GetCurrentAudioDriver();
  Debug::Log(std::string("[Audio] SDL_mixer back end on '") + (driver ? driver : "?") + "' at " +
             std::to_string(freq) + " Hz");
  return true;
}

void Audio::ChooseBackEnd(bool silent) { B().firstUseSilent = silent; }

void Audio::Shutdown() {
  Backend& b = B();
  if (!b.initialized) return;
  if (!b.silent) {
    // Playback stops before the table drops its chunks, so the mixer isn't reading samples as they
    // are released.
    late::Mixer()->HaltChannel(-1);
    b.table.clear();
    late::Mixer()->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  b.cache.clear();
  b.initialized = false;
  b.silent = true;
  // The lazy-open choice goes back to silent too; call ChooseBackEnd again if the next first use
  // should open a device.
  b.firstUseSilent = true;
  // Makes voices started before the shutdown count as stopped, even before another Init.
  ++b.generation;
}

bool Audio::IsInitialized() { return B().initialized; }
bool Audio::IsSilent() { return B().silent; }
const std::vector<AudioEvent>& Audio::Record() { return B().record; }
void Audio::ClearRecord() { B().record.clear(); }

// --- clips -------------------------------------------------------------------------------

AudioClip::~AudioClip() = default;

// Asks the allocator for real block sizes, which can exceed the sample length. The pitch 1 chunk
// is never in the pitched map, so it isn't counted twice.
size_t AudioClip::heldBytes() const {
  size_t n = 0;
  auto add = [&n](const ChunkPtr& c) {
    if (c && c->abuf) n += c->allocated ? malloc_usable_size(c->abuf) : 0;
  };
  add(impl_->chunk);
  for (const auto& [key, c] : impl_->pitched) add(c);
  return n;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
  EnsureInit();
  Backend& b = B();
  if (auto it = b.cache.find(resourcePath); it != b.cache.end())
    if (auto clip = it->second.lock()) return clip;
  bool refused = false;
  std::optional<fs::path> file = ResolveClip(resourcePath, refused);
  if (!file) {
    if (!refused) Debug::LogWarning("[Audio] No clip '" + resourcePath + "'");
    return nullptr;
  }
  // Reading the header tells a bad file and the length on either back end.
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(file->c_str(), &spec, &data, &len)) {
    Debug::LogWarning("[Audio] Can't read clip '" + resourcePath + "': " + SDL_GetError());
    return nullptr;
  }
  int bytesPerFrame = SDL_AUDIO_BITSIZE(spec.format) / 8 * std::max<int>(1, spec.channels);
  // Bytes over frame size over rate: 176400 bytes of 16-bit stereo at 44100 Hz is 176400 / 4 /
  // 44100 = 1 second. A zero rate gives length 0.
  float length = spec.freq > 0 && bytesPerFrame > 0 ? static_cast<float>(len) / bytesPerFrame / spec.freq : 0.f;
  SDL_FreeWAV(data);

  // The constructor is private, which rules out make_shared here.
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = file->stem().string();
  clip->path_ = file->string();
  clip->length_ = length;
  clip->impl_ = std::make_unique<Impl>();
  b.cache[resourcePath] = clip;
  return clip;
}

// --- sources -----------------------------------------------------------------------------

void AudioSource::Note(const char* action, const AudioClip* c, float vol) const {
  auto& rec = B().record;
  // At 4096 events the oldest 2048 go in one step, so the cost of shifting the rest is paid
  // rarely. Indexes into the record don't survive this.
  if (rec.size() >= kRecordCap) rec.erase(rec.begin(), rec.begin() + kRecordCap / 2);
  rec.push_back({action, name(), c ? c->name() : std::string(), vol, pitch_, loop_, Now()});
}

// Updates every channel this source owns. A one-shot keeps its own scale: volume 0.5 with scale
// 0.5 plays at 0.25, or 32 for the mixer.
void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.f, 1.f);
  Backend& b = B();
  if (b.silent || !b.initialized) return;
  uint64_t me = GetInstanceID();
  for (int ch = 0; ch < static_cast<int>(b.table.size()); ++ch)
    if (b.table[ch].owner == me) late::Mixer()->Volume(ch, ToMix(Effective(b.table[ch].main ? 1.f : b.table[ch].scale)));
}

void AudioSource::SetPitch(float p) { pitch_ = std::clamp(p, 0.1f, 4.f); }

void AudioSource::SetMute(bool m) {
  mute_ = m;
  // Reapplies the unchanged volume so that sounding channels pick up the mute. Since volume_ is
  // kept, unmuting restores the old level.
  SetVolume(volume_);
}

void AudioSource::Play() {
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("[Audio] Can't play a disabled audio source '" + name() + "'");
    return;
  }
  EnsureInit();
  Backend& b = B();
  // Restarting cuts the source's own main voice first. The owner check matters because a borrowed
  // channel may have passed to another sound since.
  if (!b.silent && channel_ >= 0 && b.table[channel_].owner == GetInstanceID() && b.table[channel_].main)
    late::Mixer()->HaltChannel(channel_);
  // The clip, pitch and loop flag are copied, so later setter calls don't alter how the running
  // voice is timed or reported.
  playingClip_ = clip_;
  playPitch_ = pitch_;
  playLoop_ = loop_;
  playing_ = true;
  paused_ = false;
  startedAt_ = Now();
  generation_ = b.generation;
  Note("Play", clip_.get(), Effective());
  if (b.silent) return;

  ChunkPtr chunk = ChunkFor(*clip_, pitch_);
  if (!chunk) return;
  uint64_t me = GetInstanceID();
  int ch = channel_;
  // A reserved channel stays with its source between plays. A source without one, or last on a
  // borrowed channel, looks for an unclaimed reserved channel again.
  if (ch < 0 || ch >= kReserved || b.table[ch].owner != me) {
    ch = -1;
    for (int i = 0; i < kReserved; ++i)
      if (b.table[i].owner == 0) {
        ch = i;
        break;
      }
  }
  if (ch < 0) {  // more voices than reserved channels: borrow a free one
    for (int i = kReserved; i < kChannels; ++i)
      if (!late::Mixer()->Playing(i)) {
        ch = i;
        break;
      }
  }
  if (ch < 0) return;
  // A mixer channel keeps the volume of its previous sound, so it is set before the new one
  // starts.
  late::Mixer()->Volume(ch, ToMix(Effective()));
  if (late::Mixer()->PlayChannel(ch, chunk.get(), loop_ ? -1 : 0) < 0) {
    Debug::LogWarning(std::string("[Audio] Can't play '") + clip_->name() + "': " + SDL_GetError());
    return;
  }
  // Recorded only after a successful start, so the previous chunk is held until the channel has
  // switched away from it.
  b.table[ch] = {me, true, 1.f, chunk};
  channel_ = ch;
}

// Halts the main voice and one-shots alike but leaves ownership in the table, so the next Play can
// reuse the same reserved channel.
void AudioSource::Stop() {
  Backend& b = B();
  if (playing_ || paused_) Note("Stop", playingClip_.get(), Effective());
  playing_ = paused_ = false;
  if (b.silent || !b.initialized || generation_ != b.generation) return;
  uint64_t me = GetInstanceID();
  for (int ch = 0; ch < static_cast<int>(b.table.size()); ++ch)
    if (b.table[ch].owner == me) late::Mixer()->HaltChannel(ch);
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  pausedAt_ = Now();
  Note("Pause", playingClip_.get(), Effective());
  Backend& b = B();
  if (!b.silent && channel_ >= 0 && generation_ == b.generation && b.table[channel_].owner == GetInstanceID())
    late::Mixer()->Pause(channel_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Moves the start forward by the length of the pause: started at 10, paused at 12 and resumed at
  // 15 gives 13, so 2 seconds still count as played.
  startedAt_ += Now() - pausedAt_;
  Note("UnPause", playingClip_.get(), Effective());
  Backend& b = B();
  if (!b.silent && channel_ >= 0 && generation_ == b.generation && b.table[channel_].owner == GetInstanceID())
    late::Mixer()->Resume(channel_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) {
    Debug::LogWarning("[Audio] PlayOneShot without a clip on '" + name() + "'");
    return;
  }
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("[Audio] Can't play a disabled audio source '" + name() + "'");
    return;
  }
  EnsureInit();
  Note("PlayOneShot", c.get(), Effective(volumeScale));
  Backend& b = B();
  if (b.silent) return;
  // The pitch is built into the samples, so changing it later doesn't affect a one-shot already
  // sounding.
  ChunkPtr chunk = ChunkFor(*c, pitch_);
  if (!chunk) return;
  for (int ch = kReserved; ch < kChannels; ++ch) {
    // The mixer counts a paused channel as playing, so a paused voice on a borrowed channel isn't
    // overwritten.
    if (late::Mixer()->Playing(ch)) continue;
    late::Mixer()->Volume(ch, ToMix(Effective(volumeScale)));
    if (late::Mixer()->PlayChannel(ch, chunk.get(), 0) < 0) return;
    b.table[ch] = {GetInstanceID(), false, volumeScale, chunk};
    return;
  }
  // Every channel busy: this one is dropped, as on a phone with all voices in use.
}

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_) return false;
  Backend& b = B();
  if (generation_ != b.generation) return false;
  if (b.silent) {
    if (playLoop_) return true;
    float len = playingClip_ ? playingClip_->length() : 0.f;
    // With no mixer to ask, the end is worked out from the clock: a 3 second clip at pitch 1.5
    // lasts 2 seconds.
    return (Now() - startedAt_) * playPitch_ < len;
  }
  // Ownership is checked because a borrowed channel can be reused by another source once this
  // voice has ended.
  return channel_ >= 0 && b.table[channel_].owner == GetInstanceID() && late::Mixer()->Playing(channel_) &&
         !late::Mixer()->Paused(channel_);
}

void AudioSource::OnDisable() { Stop(); }

// Unlike Stop, this clears the entries, which frees a reserved channel for another source and
// drops its hold on the samples.
void AudioSource::OnDestroy() {
  Backend& b = B();
  if (b.silent || !b.initialized) return;
  uint64_t me = GetInstanceID();
  for (int ch = 0; ch < static_cast<int>(b.table.size()); ++ch)
    if (b.table[ch].owner == me) {
      late::Mixer()->HaltChannel(ch);
      b.table[ch] = {};
    }
}

Tween DOFade(AudioSource* source, float to, float duration) {
  // A null source gives an empty tween. Otherwise both callbacks hold the raw pointer, so they may
  // run only while the source exists.
  if (!source) return Tween();
  return Tween::To(source, std::function<float()>([source] { return source->volume(); }),
                   std::function<void(float)>([source](float v) { source->SetVolume(v); }), to, duration);
}

}  // namespace eng
