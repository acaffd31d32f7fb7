// Synthesises the game's sound clips and music loops into 16-bit mono PCM WAV files.
// Everything is deterministic (fixed seeds), so regenerating gives the same files.
// usage: sound_gen [out_dir]   (default data/Sounds)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Buf = std::vector<float>;

// A silent buffer that the voices are mixed into. The length is cut to whole samples, so 0.25 s
// gives 5512, and what a voice plays past the end is dropped unless it wraps.
Buf Make(double seconds) { return Buf(static_cast<size_t>(seconds * kRate), 0.f); }
// Equal temperament around note 69 = 440 Hz: 12 more doubles the frequency, so 81 gives 880 Hz.
// Fractions are fine.
double Midi(double n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

// A xorshift generator. A state of 0 would stay 0 for ever, hence the replacement of seed 0 by 1.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed ? seed : 1) {}
  double Uniform() {  // [0, 1)
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The low 8 bits are dropped and the other 24 divided by 2^24, so the result stays below 1 and
    // Int(n) stays within 0..n-1 for a positive n.
    return (s >> 8) / 16777216.0;
  }
  double Bipolar() { return Uniform() * 2 - 1; }
  int Int(int n) { return static_cast<int>(Uniform() * n); }
};

// ---------------------------------------------------------------- voices

enum class Wave { Sine, Triangle, Soft, Bell, Marimba, EPiano, Pluck };

// The calls below fill this by position, so the order of the fields is part of its interface:
// inserting or swapping one changes the sound of the clips without a compile error. A lone 0
// before the last two numbers of a bell note is its vibrato.
struct Note {
  double freq;
  double dur;
  double gain = 1;
  Wave wave = Wave::Sine;
  double freqEnd = 0;  // glide target (exponential), 0 = none
  double attack = 0.004;
  double decay = 0;  // time constant of the exponential decay, 0 = held
  double release = 0.03;
  double vibrato = 0;  // depth in semitones, at 5.5 Hz
  // Read by the Bell wave only; the other waves ignore both.
  double fmRatio = 3.5, fmIndex = 1.2;
};

// Adds a sample into the buffer; with wrap, what runs past the end comes in again at the start
// (music loops are rendered that way, so they join without a seam).
inline void Put(Buf& b, long i, double v, bool wrap) {
  long n = static_cast<long>(b.size());
  // The second remainder handles negative positions: with n = 10, -1 % 10 is -1, and adding 10
  // gives 9, the last sample. Wrapping needs a buffer that is not empty, because a remainder by
  // zero is undefined.
  if (wrap) i = ((i % n) + n) % n;
  if (i >= 0 && i < n) b[i] += static_cast<float>(v);
}

// Shapes a note with three factors multiplied together: a raised-cosine attack, an exponential
// decay that begins when the attack ends, and a raised-cosine release over the last part of dur.
// An attack or release of 0 skips its branch, so nothing is divided by zero.
double Envelope(const Note& n, double t) {
  double e = t < n.attack ? 0.5 - 0.5 * std::cos(kPi * t / n.attack) : 1.0;
  // The decay value is the time to fall to about 37%: with attack 0.002 and decay 0.03 the level
  // is there at 0.032 s.
  if (n.decay > 0 && t > n.attack) e *= std::exp(-(t - n.attack) / n.decay);
  double left = n.dur - t;
  if (left < n.release) e *= 0.5 - 0.5 * std::cos(kPi * std::max(0.0, left) / n.release);
  return e;
}

void Add(Buf& b, double start, const Note& n, bool wrap = false) {
  long i0 = std::lround(start * kRate);
  long len = std::lround(n.dur * kRate);
  // The phase is summed sample by sample instead of being computed from f * t, so a glide or
  // vibrato changes the pitch without making the waveform jump.
  double phase = 0;
  // Limit for added harmonics, 9922.5 Hz. A partial above half the sample rate would fold back as
  // a wrong, lower tone.
  double nyq = kRate * 0.45;
  for (long k = 0; k < len; ++k) {
    double t = static_cast<double>(k) / kRate;
    // The glide covers equal musical intervals in equal times. From 520 to 900 Hz it is at their
    // geometric mean, about 684 Hz, halfway through.
    double f = n.freqEnd > 0 ? n.freq * std::pow(n.freqEnd / n.freq, t / n.dur) : n.freq;
    // The vibrato fades in over the first quarter second, so a note starts on its true pitch.
    if (n.vibrato > 0) f *= std::pow(2.0, n.vibrato / 12 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t * 4));
    phase += kTwoPi * f / kRate;
    double v = 0;
    switch (n.wave) {
      case Wave::Sine: v = std::sin(phase); break;
      // asin(sin(x)) is already a triangle between -pi/2 and pi/2; the factor brings it to -1..1.
      case Wave::Triangle: v = 2 / kPi * std::asin(std::sin(phase)); break;
      case Wave::Soft:  // a few harmonics: warm, never buzzy
        v = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
        if (4 * f < nyq) v += 0.05 * std::sin(4 * phase);
        v *= 0.75;
        break;
      case Wave::Bell: {
        // The modulation depth dies away with a time constant of 0.15 s, so the tone is bright
        // when struck and then settles to nearly a pure sine.
        double idx = n.fmIndex * std::exp(-t / 0.15);
        v = std::sin(phase + idx * std::sin(n.fmRatio * phase));
        break;
      }
      case Wave::Marimba:
        // The fourth harmonic lasts only some 30 ms and gives the knock of the mallet; the
        // fundamental carries on under the note's own envelope.
        v = std::sin(phase) + (4 * f < nyq ? 0.3 * std::sin(4 * phase) * std::exp(-t / 0.03) : 0);
        break;
      case Wave::EPiano:
        v = std::sin(phase + 0.9 * std::exp(-t / 0.4) * std::sin(phase)) +
            (7 * f < nyq ? 0.08 * std::sin(7 * phase) * std::exp(-t / 0.03) : 0);
        v *= 0.8;
        break;
      case Wave::Pluck:  // plucked string: upper harmonics die away first
        // Harmonic h fades at 2 + 5(h - 1) per second: 2 for the fundamental, 7 for the second, 57
        // for the twelfth. A plucked note therefore dies away even with a decay of 0. At 880 Hz
        // the limit stops the loop after h = 11.
        for (int h = 1; h <= 12 && h * f < nyq; ++h)
          v += std::sin(h * phase) / std::pow(h, 1.3) * std::exp(-t * (2.0 + 5.0 * (h - 1)));
        v *= 0.8;
        break;
    }
    Put(b, i0 + k, v * n.gain * Envelope(n, t), wrap);
  }
}

// Noise through a state-variable filter whose centre glides from f0 to f1.
struct NoiseHit {
  // Filled by position like Note: duration, gain, centre, glide target, q, mode, then attack,
  // decay and release.
  double dur;
  double gain = 1;
  double f0 = 1000, f1 = 0;  // filter centre, glide target (0 = none)
  double q = 1.0;
  enum Mode { Low, Band, High } mode = Band;
  double attack = 0.002, decay = 0, release = 0.02;
};

// The generator is shared by reference and gives one value per sample. Adding, removing,
// lengthening or reordering noise therefore changes the random values that later calls with the
// same generator receive.
void AddNoise(Buf& b, double start, const NoiseHit& h, Rng& rng, bool wrap = false) {
  long i0 = std::lround(start * kRate), len = std::lround(h.dur * kRate);
  double low = 0, band = 0;
  // A throwaway Note that lets the noise reuse Envelope, which reads only its duration, attack,
  // decay and release.
  Note env{1, h.dur, 1, Wave::Sine, 0, h.attack, h.decay, h.release};
  for (long k = 0; k < len; ++k) {
    double t = static_cast<double>(k) / kRate;
    double fc = h.f1 > 0 ? h.f0 * std::pow(h.f1 / h.f0, t / h.dur) : h.f0;
    // The centre is capped at a fifth of the sample rate, 4410 Hz, because this filter form
    // becomes unstable at high tunings. A request for 7000 Hz therefore plays as 4410 Hz.
    double f = 2 * std::sin(kPi * std::min(fc, kRate * 0.2) / kRate);
    double in = rng.Bipolar();
    // The order of the three updates matters: low uses the previous band, high uses the new low,
    // and band then takes in the new high. A larger q means less damping and a narrower band.
    low += f * band;
    double high = in - low - band / h.q;
    band += f * high;
    double v = h.mode == NoiseHit::Low ? low : h.mode == NoiseHit::High ? high : band;
    Put(b, i0 + k, v * h.gain * Envelope(env, t), wrap);
  }
}

// A soft percussive tick: a tiny filtered noise burst with a short pitched body.
void Tick(Buf& b, double start, double freq, double gain, Rng& rng) {
  // The noise sits an octave above the body and lasts 20 ms against 60 ms, so it is heard as the
  // attack of the tick.
  AddNoise(b, start, {0.02, gain * 0.6, freq * 2, 0, 2.0, NoiseHit::Band, 0.0005, 0.004, 0.01}, rng);
  Add(b, start, {freq, 0.06, gain, Wave::Marimba, 0, 0.001, 0.012, 0.02});
}

// Sparkle dust: many tiny high pings, thinning out.
void Shimmer(Buf& b, double start, double dur, double gain, Rng& rng, int count = 14) {
  static const double kPenta[] = {84, 86, 88, 91, 93, 96, 98, 100};
  for (int i = 0; i < count; ++i) {
    // The exponent pushes the start times towards the beginning: a draw of 0.5 lands at about 0.38
    // of the span, which leaves fewer pings near the end.
    double t = start + dur * std::pow(rng.Uniform(), 1.4);
    // The draw range must match the eight entries of kPenta.
    double f = Midi(kPenta[rng.Int(8)]);
    // Later pings are quieter. As the time stays below dur, the last factor falls from 1 to about
    // 1/6 and never turns negative.
    double g = gain * (0.5 + 0.5 * rng.Uniform()) * (1 - (t - start) / (dur * 1.2));
    Add(b, t, {f, 0.16, g, Wave::Sine, 0, 0.002, 0.04, 0.03});
  }
}

// ---------------------------------------------------------------- effects on whole buffers

// A small Schroeder reverb (four combs, two all-passes). With wrap the buffer is treated as
// endless, so a loop's tail rings into its own start.
void Reverb(Buf& b, double wet, double feedback = 0.78, double damp = 0.3, bool wrap = false) {
  // Delays in samples, tied to kRate: 558 to 678 are about 25 to 31 ms, and the all-passes take
  // about 13 and 10 ms. The lengths differ so that the echoes spread out and do not pile up on the
  // same moments.
  const int combLen[4] = {558, 594, 638, 678};
  const int apLen[2] = {278, 220};
  std::vector<std::vector<float>> comb(4), ap(2);
  for (int i = 0; i < 4; ++i) comb[i].assign(combLen[i], 0.f);
  for (int i = 0; i < 2; ++i) ap[i].assign(apLen[i], 0.f);
  int ci[4] = {0, 0, 0, 0}, ai[2] = {0, 0};
  float store[4] = {0, 0, 0, 0};
  Buf out(b.size());
  // With wrap the first pass only fills the delay lines. The second begins with the tail from the
  // buffer's end and overwrites out, so the start of the loop already contains that tail.
  int passes = wrap ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t n = 0; n < b.size(); ++n) {
      float in = b[n] * 0.25f, acc = 0;
      for (int i = 0; i < 4; ++i) {
        float y = comb[i][ci[i]];
        // A one-pole low-pass inside the feedback path makes high frequencies die out sooner; a
        // larger damp gives a darker tail. It passes a steady level unchanged, so feedback has to
        // stay below 1 for the tail to fade.
        store[i] = static_cast<float>(y * (1 - damp) + store[i] * damp);
        comb[i][ci[i]] = static_cast<float>(in + store[i] * feedback);
        ci[i] = (ci[i] + 1) % combLen[i];
        acc += y;
      }
      for (int i = 0; i < 2; ++i) {
        float bufout = ap[i][ai[i]];
        // The all-pass stages smear the summed comb output in time, which makes the echoes denser;
        // the first one feeds the second through acc.
        float y = -acc + bufout;
        ap[i][ai[i]] = acc + bufout * 0.5f;
        ai[i] = (ai[i] + 1) % apLen[i];
        acc = y;
      }
      out[n] = acc;
    }
  }
  // The wet signal is mixed in only after the passes are done, because the second pass has to read
  // the same dry input as the first.
  for (size_t n = 0; n < b.size(); ++n) b[n] += static_cast<float>(wet * out[n]);
}

void LowPass(Buf& b, double cutoff, bool wrap = false) {
  // Turns the cutoff into a smoothing step: 4000 Hz gives about 0.68, so each sample moves y
  // roughly two thirds of the way to the input.
  double a = 1 - std::exp(-kTwoPi * cutoff / kRate);
  double y = 0;
  // In the wrapped case the filter enters the second pass with the state the end of the buffer
  // left, so start and end match. That pass works on samples already filtered once, which makes a
  // loop duller than a one-shot clip at the same cutoff.
  for (int pass = 0; pass < (wrap ? 2 : 1); ++pass)
    for (float& s : b) s = static_cast<float>(y += a * (s - y));
}

void Normalise(Buf& b, double peakDb) {
  float peak = 0;
  for (float s : b) peak = std::max(peak, std::fabs(s));
  // A silent buffer is left as it is; dividing by its peak would fill it with invalid numbers.
  if (peak <= 0) return;
  // Decibels to a linear factor: -6 dB gives a peak of about 0.5.
  float g = static_cast<float>(std::pow(10.0, peakDb / 20) / peak);
  for (float& s : b) s *= g;
}

// One-shot clip: no DC, gentle edges (no click at start or end), peak at about -6 dBFS.
void Finish(Buf& b, double peakDb = -6) {
  // The order of the steps matters: removing DC and fading the edges both change the peak, so the
  // level is set last.
  double y = 0, x1 = 0;
  for (float& s : b) {  // DC blocker
    double x = s;
    y = x - x1 + 0.995 * y;
    x1 = x;
    s = static_cast<float>(y);
  }
  // The fade-in takes 44 samples (2 ms) and the fade-out 882 (40 ms), but no more than a quarter
  // and a third of the clip. A clip of 0.1 s has 2205 samples, so its fade-out shrinks to 735.
  // Both fades reach exactly 0 at the outermost sample.
  size_t in = std::min<size_t>(b.size() / 4, kRate / 500), out = std::min<size_t>(b.size() / 3, kRate / 25);
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
  Normalise(b, peakDb);
}

// Music loop: no DC, and the loop starts on a rising zero crossing, so the last sample runs
// straight into the first.
// Music sits a little under the effects, which play on top of it at the same volume setting.
constexpr double kMusicPeakDb = -8;

void FinishLoop(Buf& b, double peakDb) {
  // Subtracting one constant treats the first and the last sample alike, so the join stays closed.
  // A running filter or edge fades as in Finish would disturb it. The buffer must not be empty,
  // since the sum is divided by its size.
  double mean = 0;
  for (float s : b) mean += s;
  mean /= b.size();
  for (float& s : b) s -= static_cast<float>(mean);
  size_t best = 0;
  float bestErr = 1e9f;
  // Looks through the first tenth of a second for the upward zero crossing with the smallest step.
  // If there is none, best stays 0 and the rotation changes nothing.
  for (size_t i = 1; i < std::min<size_t>(b.size(), kRate / 10); ++i)
    if (b[i - 1] <= 0 && b[i] > 0 && b[i] - b[i - 1] < bestErr) {
      bestErr = b[i] - b[i - 1];
      best = i;
    }
  // The sample before the crossing becomes the last one and the sample after it the first, so the
  // point where the player jumps back is the gentlest step found.
  std::rotate(b.begin(), b.begin() + best, b.end());
  Normalise(b, peakDb);
}

bool WriteWav(const std::filesystem::path& path, const Buf& b) {
  FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return false;
  // Numbers are written as they lie in memory, while WAV is little-endian, so the tool relies on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  uint32_t data = static_cast<uint32_t>(b.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The size field leaves out its own 4 bytes and the RIFF tag's 4, so the 44-byte header counts
  // as 36.
  u32(36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  // Bytes per second: one channel of two bytes per sample. The next two values, 2 bytes per frame
  // and 16 bits per sample, have to agree with it.
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(data);
  for (float s : b) {
    // Clamping comes before scaling, so a sample beyond full scale is cut to plus or minus 32767
    // and does not wrap round in 16 bits.
    long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767);
    u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  // Closing writes out what is still buffered, so a failure at that point is reported to the
  // caller too.
  return std::fclose(f) == 0;
}

// ---------------------------------------------------------------- the clips

// Buttons and UI

Buf BtnIn() {  // slider released, small confirm
  Rng rng(11);
  Buf b = Make(0.25);
  Tick(b, 0, 1800, 0.5, rng);
  Add(b, 0.004, {Midi(88), 0.09, 0.8, Wave::Sine, 0, 0.002, 0.03, 0.03});
  Reverb(b, 0.2);
  Finish(b, -8);
  return b;
}

Buf BtnClose() {  // a soft two-step drop
  Buf b = Make(0.35);
  // Each of the two notes also glides down a little, 81 to 79 and then 76 to 72, so the fall is
  // heard within the notes as well as between them.
  Add(b, 0.0, {Midi(81), 0.12, 0.8, Wave::Triangle, Midi(79), 0.003, 0.05, 0.04});
  Add(b, 0.07, {Midi(76), 0.16, 0.8, Wave::Triangle, Midi(72), 0.003, 0.06, 0.05});
  LowPass(b, 4000);
  Reverb(b, 0.2);
  Finish(b, -7);
  return b;
}

Buf Tap() {  // the main button tap: a round bubble pop
  Rng rng(3);
  Buf b = Make(0.22);
  // The rise from 520 to 900 Hz within 0.1 s makes the bubble; the quiet marimba note and the 15
  // ms of noise only sharpen its start.
  Add(b, 0, {520, 0.1, 1.0, Wave::Sine, 900, 0.002, 0.035, 0.04});
  Add(b, 0.01, {Midi(81), 0.1, 0.3, Wave::Marimba, 0, 0.001, 0.04, 0.04});
  AddNoise(b, 0, {0.015, 0.2, 3000, 0, 1.5, NoiseHit::Band, 0.0005, 0.004, 0.008}, rng);
  Reverb(b, 0.15);
  Finish(b, -7);
  return b;
}

Buf Tock() {  // secondary buttons (home, close, links): a soft wooden knock
  Rng rng(4);
  Buf b = Make(0.22);
  Add(b, 0, {620, 0.12, 0.8, Wave::Marimba, 0, 0.001, 0.04, 0.04});
  Add(b, 0, {420, 0.1, 0.5, Wave::Sine, 300, 0.001, 0.03, 0.04});
  AddNoise(b, 0, {0.012, 0.25, 1800, 0, 2.0, NoiseHit::Band, 0.0005, 0.003, 0.006}, rng);
  Reverb(b, 0.15);
  Finish(b, -7);
  return b;
}

Buf Swipe() {
  Rng rng(5);
  Buf b = Make(0.45);
  // No decay is used: the noise swells for 0.13 s and fades for 0.17 s, which leaves about 0.02 s
  // at full level, while the filter climbs from 450 to 2600 Hz.
  AddNoise(b, 0, {0.32, 1.0, 450, 2600, 2.5, NoiseHit::Band, 0.13, 0, 0.17}, rng);
  LowPass(b, 6000);
  Reverb(b, 0.2);
  Finish(b, -8);
  return b;
}

Buf Equip() {  // picking an avatar: two rising bell notes
  Buf b = Make(0.8);
  Add(b, 0.0, {Midi(79), 0.4, 0.8, Wave::Bell, 0, 0.003, 0.18, 0.1, 0, 2.0, 1.0});
  Add(b, 0.09, {Midi(84), 0.5, 0.9, Wave::Bell, 0, 0.003, 0.22, 0.12, 0, 2.0, 1.0});
  Reverb(b, 0.3);
  Finish(b);
  return b;
}

Buf Error() {  // gentle "no": two low soft notes
  Buf b = Make(0.45);
  Add(b, 0.0, {Midi(57), 0.14, 0.9, Wave::Soft, Midi(56), 0.005, 0.08, 0.05});
  Add(b, 0.13, {Midi(53), 0.2, 0.9, Wave::Soft, Midi(52), 0.005, 0.09, 0.07});
  LowPass(b, 1800);
  Reverb(b, 0.15);
  Finish(b, -7);
  return b;
}

// Rewards

Buf Coin(double n1, double n2, double tail) {  // the classic two-step clink
  // Leaves room for the reverb: with a tail of 0.4 the clip is 0.85 s long and the second note
  // ends at 0.47 s.
  Buf b = Make(0.15 + tail + 0.3);
  Add(b, 0, {Midi(n1), 0.09, 0.7, Wave::Bell, 0, 0.003, 0.05, 0.03, 0, 3.5, 1.2});
  Add(b, 0.07, {Midi(n2), tail, 0.8, Wave::Bell, 0, 0.003, tail / 2.5, tail / 2, 0, 3.5, 1.2});
  Add(b, 0.07, {Midi(n2 + 12), tail * 0.6, 0.15, Wave::Sine, 0, 0.003, tail / 4, tail / 3});
  Reverb(b, 0.2);
  Finish(b);
  return b;
}

Buf Gem() {  // glassy sparkle
  Rng rng(8);
  Buf b = Make(0.9);
  double notes[] = {88, 95, 100};
  for (int i = 0; i < 3; ++i)
    Add(b, i * 0.05, {Midi(notes[i]), 0.45, 0.6, Wave::Bell, 0, 0.002, 0.14, 0.1, 0, 2.0, 0.8});
  Shimmer(b, 0.05, 0.4, 0.15, rng, 8);
  Reverb(b, 0.35);
  Finish(b);
  return b;
}

Buf Arpeggio(std::vector<double> notes, double step, double noteDur, Wave wave, double reverb, uint32_t seed,
             double shimmer, double extra = 0.6) {
  Rng rng(seed);
  // The extra time is for the last note, which rings longer, and for the reverb. Four notes at
  // 0.06 s with 0.35 s each give 1.19 s, while the last one ends at 0.18 + 0.63 = 0.81 s.
  Buf b = Make(step * notes.size() + noteDur + extra);
  for (size_t i = 0; i < notes.size(); ++i) {
    bool last = i + 1 == notes.size();
    double d = last ? noteDur * 1.8 : noteDur;
    // The last note is 1.8 times as long and a little louder, and its decay and release grow with
    // it.
    Add(b, i * step, {Midi(notes[i]), d, last ? 0.9 : 0.7, wave, 0, 0.003, d / 3, d / 3, 0, 2.0, 0.9});
  }
  if (shimmer > 0) Shimmer(b, step * notes.size() * 0.5, step * notes.size() + noteDur, shimmer, rng);
  Reverb(b, reverb);
  Finish(b);
  return b;
}

// Takes the buffer by value and returns the changed copy, so callers have to assign the result
// back; without that the chord is lost. Each note starts strum seconds after the one before.
Buf Chord(Buf b, double start, std::vector<double> notes, double dur, double gain, Wave wave, double strum = 0.02) {
  for (size_t i = 0; i < notes.size(); ++i)
    Add(b, start + i * strum, {Midi(notes[i]), dur, gain, wave, 0, 0.005, dur / 3, dur / 2.5, 0, 2.0, 0.7});
  return b;
}

Buf LevelUp() {
  Rng rng(21);
  Buf b = Make(2.0);
  double notes[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i) Add(b, i * 0.09, {Midi(notes[i]), 0.4, 0.7, Wave::Bell, 0, 0.003, 0.16, 0.12, 0, 2.0, 0.9});
  // The fifth bell note starts at 0.36 s, so the chord at 0.47 s lands just after the run. Its
  // last tone ends near 1.72 s, inside the 2 s buffer.
  b = Chord(b, 0.47, {72, 76, 79, 84}, 1.2, 0.35, Wave::EPiano, 0.015);
  Shimmer(b, 0.45, 0.8, 0.12, rng);
  Reverb(b, 0.35);
  Finish(b);
  return b;
}

Buf GetSkin() {  // a reward shimmer
  Rng rng(22);
  Buf b = Arpeggio({79, 83, 86, 91}, 0.06, 0.35, Wave::Bell, 0.35, 22, 0.14);
  return b;
}

Buf AllClear() {
  Rng rng(23);
  Buf b = Make(1.8);
  double notes[] = {72, 76, 79, 84, 88, 91};
  for (int i = 0; i < 6; ++i) Add(b, i * 0.06, {Midi(notes[i]), 0.3, 0.6, Wave::Bell, 0, 0.002, 0.12, 0.1, 0, 2.0, 1.0});
  b = Chord(b, 0.38, {84, 88, 91}, 0.9, 0.35, Wave::Pluck, 0.02);
  Shimmer(b, 0.3, 0.9, 0.14, rng);
  Reverb(b, 0.35);
  Finish(b);
  return b;
}

Buf Fanfare() {  // "you win": a short, bright brass-like figure and a held chord
  Buf b = Make(2.8);
  struct N {
    double t, n, d;
  } line[] = {{0, 67, 0.14}, {0.15, 72, 0.14}, {0.3, 76, 0.14}, {0.45, 79, 0.3}, {0.8, 76, 0.14}, {0.95, 79, 1.0}};
  // A decay of 0 holds the level like a blown note until the release, and 0.15 semitones of
  // vibrato keep it alive.
  for (auto& n : line) Add(b, n.t, {Midi(n.n), n.d, 0.55, Wave::Soft, 0, 0.02, 0, 0.08, 0.15});
  // The chord and the bass start at 0.95 s together with the last, long note of the melody.
  b = Chord(b, 0.95, {60, 64, 67, 72}, 1.4, 0.3, Wave::EPiano, 0.01);
  Add(b, 0.95, {Midi(48), 1.3, 0.45, Wave::Pluck, 0, 0.003, 0, 0.4});
  LowPass(b, 5000);
  Reverb(b, 0.35);
  Finish(b);
  return b;
}

Buf MadeNumber() {  // the level-complete popup: "ta-da"
  Rng rng(27);
  Buf b = Make(2.2);
  // The pickup chord ends at about 0.18 s, just before the three layers that all enter at 0.2 s.
  b = Chord(b, 0.0, {67, 71, 74}, 0.16, 0.45, Wave::Pluck, 0.01);
  b = Chord(b, 0.2, {72, 76, 79, 84}, 1.4, 0.45, Wave::Bell, 0.02);
  b = Chord(b, 0.2, {60, 64, 67}, 1.5, 0.25, Wave::EPiano, 0.0);
  Add(b, 0.2, {Midi(48), 1.2, 0.4, Wave::Pluck, 0, 0.003, 0, 0.4});
  Shimmer(b, 0.25, 1.0, 0.13, rng);
  Reverb(b, 0.35);
  Finish(b);
  return b;
}

Buf NewHighScore() {  // a quick two-octave sweep up and a bright chord
  Rng rng(28);
  Buf b = Make(2.0);
  double penta[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};
  // Eleven notes 0.04 s apart climb from 72 to 96, so the last starts at 0.4 s and the chord
  // follows at 0.46 s.
  for (int i = 0; i < 11; ++i) Add(b, i * 0.04, {Midi(penta[i]), 0.25, 0.5, Wave::Bell, 0, 0.002, 0.09, 0.08, 0, 2.0, 0.8});
  b = Chord(b, 0.46, {84, 88, 91, 96}, 1.0, 0.35, Wave::Bell, 0.015);
  Shimmer(b, 0.4, 1.0, 0.15, rng, 18);
  Reverb(b, 0.35);
  Finish(b);
  return b;
}

Buf StarsFly() {  // stars flying to the counter: twinkles
  Rng rng(31);
  Buf b = Make(1.1);
  Shimmer(b, 0, 0.55, 0.6, rng, 10);
  Add(b, 0, {Midi(91), 0.5, 0.4, Wave::Bell, 0, 0.003, 0.15, 0.15, 0, 2.0, 0.6});
  Reverb(b, 0.35);
  Finish(b);
  return b;
}

Buf StarPing() {
  Rng rng(32);
  Buf b = Make(0.9);
  Add(b, 0, {Midi(88), 0.3, 0.7, Wave::Bell, 0, 0.002, 0.1, 0.1, 0, 2.0, 0.8});
  Add(b, 0.07, {Midi(95), 0.4, 0.7, Wave::Bell, 0, 0.002, 0.14, 0.12, 0, 2.0, 0.8});
  Shimmer(b, 0.05, 0.35, 0.15, rng, 6);
  Reverb(b, 0.3);
  Finish(b);
  return b;
}

// Power-ups: a rising sweep that lands on a chord, in a few colours.
Buf PowerUp(double from, double to, double sweep, std::vector<double> chord, Wave sweepWave, uint32_t seed,
            double shimmer) {
  Rng rng(seed);
  Buf b = Make(sweep + 1.2);
  // The sweep's release takes the last 40% of its length, so it is already fading when the chord
  // arrives.
  Add(b, 0, {from, sweep, 0.5, sweepWave, to, 0.02, 0, sweep * 0.4, 0.25});
  // Starting at 85% of the sweep joins the two: with 0.32 s the fade begins at 0.192 s and the
  // chord enters at 0.272 s.
  b = Chord(b, sweep * 0.85, chord, 0.8, 0.45, Wave::Bell, 0.03);
  if (shimmer > 0) Shimmer(b, sweep * 0.8, 0.6, shimmer, rng);
  LowPass(b, 6000);
  Reverb(b, 0.3);
  Finish(b);
  return b;
}

Buf Bubbles() {  // rising bubbles
  Rng rng(41);
  Buf b = Make(1.0);
  for (int i = 0; i < 7; ++i) {
    // Each bubble is three semitones above the last, plus a random 0 or 1, so the line always
    // rises; each one also glides up to 1.6 times its own pitch.
    double f = Midi(72 + i * 3 + rng.Int(2));
    Add(b, i * 0.06, {f, 0.09, 0.6, Wave::Sine, f * 1.6, 0.003, 0.03, 0.04});
  }
  Add(b, 0.45, {Midi(96), 0.4, 0.4, Wave::Bell, 0, 0.002, 0.12, 0.12, 0, 2.0, 0.6});
  Reverb(b, 0.3);
  Finish(b);
  return b;
}

Buf LatchFly() {  // soft whoosh with a chime at the end
  Rng rng(42);
  Buf b = Make(0.9);
  AddNoise(b, 0, {0.35, 0.6, 700, 3500, 1.5, NoiseHit::Band, 0.12, 0, 0.2}, rng);
  // The chime enters while the whoosh, which lasts 0.35 s and fades from 0.15 s on, is still
  // audible.
  Add(b, 0.25, {Midi(88), 0.4, 0.5, Wave::Bell, 0, 0.002, 0.12, 0.12, 0, 2.0, 0.8});
  Reverb(b, 0.3);
  Finish(b);
  return b;
}

Buf PlayIn() {  // entering a new game
  Rng rng(43);
  Buf b = Make(1.0);
  AddNoise(b, 0, {0.3, 0.5, 500, 3000, 1.4, NoiseHit::Band, 0.12, 0, 0.16}, rng);
  Add(b, 0.2, {Midi(84), 0.3, 0.6, Wave::Bell, 0, 0.002, 0.1, 0.1, 0, 2.0, 0.8});
  Add(b, 0.28, {Midi(91), 0.45, 0.6, Wave::Bell, 0, 0.002, 0.15, 0.14, 0, 2.0, 0.8});
  Reverb(b, 0.3);
  Finish(b);
  return b;
}

// Boosters and fireworks

Buf Explosion() {  // round and deep, not a harsh crash
  Rng rng(51);
  Buf b = Make(1.6);
  Add(b, 0, {110, 0.9, 1.0, Wave::Sine, 34, 0.004, 0.28, 0.3});
  // Low mode with a centre falling from 1400 to 180 Hz turns the blast into a rumble as it dies
  // away.
  AddNoise(b, 0, {1.0, 1.4, 1400, 180, 0.8, NoiseHit::Low, 0.003, 0.25, 0.3}, rng);
  for (int i = 0; i < 26; ++i) {  // debris crackle
    double t = 0.05 + 0.7 * std::pow(rng.Uniform(), 1.5);
    // Later debris is quieter. As t stays below 0.75, the factor 1 - t remains positive.
    AddNoise(b, t, {0.012, 0.25 * (1 - t), 2500 + 2000 * rng.Uniform(), 0, 3, NoiseHit::Band, 0.0005, 0.003, 0.006}, rng);
  }
  LowPass(b, 5000);
  Reverb(b, 0.3);
  Finish(b);
  return b;
}

Buf Zap(double f0, double f1, double dur, uint32_t seed, int repeats) {  // lightning: a falling FM zap
  Rng rng(seed);
  Buf b = Make(dur * repeats + 0.6);
  for (int r = 0; r < repeats; ++r) {
    // A repeat starts after 70% of the one before, so they overlap: with 0.18 s the second zap
    // begins at 0.126 s.
    double t0 = r * dur * 0.7;
    Add(b, t0, {f0, dur, 0.7, Wave::Bell, f1, 0.002, dur / 2.5, dur / 3, 0, 1.5, 3.0});
    AddNoise(b, t0, {dur * 0.8, 0.35, 4000, 900, 1.2, NoiseHit::Band, 0.002, dur / 4, dur / 3}, rng);
  }
  LowPass(b, 6500);
  Reverb(b, 0.25);
  Finish(b);
  return b;
}

Buf Firework(bool whistle, int pops, uint32_t seed) {
  Rng rng(seed);
  Buf b = Make(2.4);
  double t = 0;
  if (whistle) {
    Add(b, 0, {900, 0.6, 0.18, Wave::Sine, 2000, 0.05, 0, 0.05, 0.3});
    // The first bang waits for the whistle, which lasts 0.6 s. Pops and crackle are all placed
    // relative to t, so without a whistle they simply start at once.
    t = 0.62;
  }
  for (int p = 0; p < pops; ++p) {
    double tp = t + p * 0.22;
    Add(b, tp, {180, 0.35, 0.9, Wave::Sine, 55, 0.002, 0.09, 0.15});
    AddNoise(b, tp, {0.3, 1.0, 2500, 400, 0.9, NoiseHit::Low, 0.001, 0.06, 0.15}, rng);
  }
  for (int i = 0; i < 60; ++i) {  // the falling sparkle crackle
    double tc = t + 0.08 + 1.1 * std::pow(rng.Uniform(), 1.2);
    // The crackle begins less than 1.18 s after t, so the factor stays above about 0.15 and the
    // grains fade without changing sign.
    double g = 0.22 * (1 - (tc - t) / 1.4);
    AddNoise(b, tc, {0.01, g, 3500 + 2500 * rng.Uniform(), 0, 4, NoiseHit::Band, 0.0005, 0.002, 0.005}, rng);
  }
  Reverb(b, 0.35);
  Finish(b);
  return b;
}

// Timer

Buf TimerTick() {
  Rng rng(61);
  Buf b = Make(0.15);
  Tick(b, 0, 1500, 1.0, rng);
  Reverb(b, 0.1);
  Finish(b, -9);
  return b;
}

Buf TimerStart() {
  Buf b = Make(1.0);
  Add(b, 0.0, {Midi(81), 0.1, 0.6, Wave::Bell, 0, 0.003, 0.05, 0.04, 0, 2.0, 0.5});
  Add(b, 0.25, {Midi(81), 0.1, 0.6, Wave::Bell, 0, 0.003, 0.05, 0.04, 0, 2.0, 0.5});
  // Two equal beeps a quarter second apart lead to a longer note seven semitones higher, which
  // marks the start.
  Add(b, 0.5, {Midi(88), 0.35, 0.8, Wave::Bell, 0, 0.003, 0.14, 0.12, 0, 2.0, 0.5});
  Reverb(b, 0.25);
  Finish(b);
  return b;
}

Buf TimerEnd() {
  Buf b = Make(1.5);
  double notes[] = {88, 84, 81, 76};
  for (int i = 0; i < 4; ++i) Add(b, i * 0.15, {Midi(notes[i]), 0.5, 0.6, Wave::Bell, 0, 0.003, 0.2, 0.15, 0, 2.0, 0.7});
  Reverb(b, 0.3);
  Finish(b);
  return b;
}

// Dice, cards, stones

Buf DiceRoll() {
  Rng rng(71);
  Buf b = Make(0.7);
  double t = 0, gap = 0.075;
  for (int i = 0; i < 7; ++i) {
    Tick(b, t, 1100 + 700 * rng.Uniform(), 1.0 - i * 0.09, rng);
    t += gap;
    // Every gap is 0.8 of the one before (0.075, 0.06, 0.048 s), so the seven ticks speed up as a
    // die does when it settles. The last falls at about 0.28 s with a gain of 0.46.
    gap *= 0.8;
  }
  Reverb(b, 0.15);
  Finish(b, -7);
  return b;
}

Buf CardShuffle() {
  Rng rng(72);
  Buf b = Make(0.75);
  double t = 0;
  for (int i = 0; i < 16; ++i) {
    // The grains swell towards the middle and fall again. The half step keeps the first and last
    // from being silent: their gain is sin(pi/32), about 0.1.
    double g = std::sin(kPi * (i + 0.5) / 16);
    AddNoise(b, t, {0.02, g, 2500 + 2000 * rng.Uniform(), 0, 1.2, NoiseHit::Band, 0.001, 0.006, 0.01}, rng);
    t += 0.028 + 0.012 * rng.Uniform();
  }
  Reverb(b, 0.12);
  Finish(b, -8);
  return b;
}

Buf StoneGrab() {
  Rng rng(73);
  Buf b = Make(0.45);
  Add(b, 0, {150, 0.22, 0.9, Wave::Sine, 70, 0.002, 0.07, 0.08});
  AddNoise(b, 0, {0.15, 0.7, 900, 300, 0.8, NoiseHit::Low, 0.001, 0.04, 0.05}, rng);
  AddNoise(b, 0.01, {0.1, 0.3, 1600, 0, 1.5, NoiseHit::Band, 0.001, 0.03, 0.04}, rng);
  Reverb(b, 0.15);
  Finish(b, -7);
  return b;
}

// Board sounds (the board's sound collection: Click, Landing, Merging, Destroying) and the wheel

Buf BoardClick() {
  Rng rng(81);
  Buf b = Make(0.15);
  Add(b, 0, {1000, 0.06, 0.8, Wave::Sine, 800, 0.001, 0.018, 0.025});
  Tick(b, 0, 1600, 0.4, rng);
  // There is no reverb on this clip, so it ends dry and short.
  Finish(b, -9);
  return b;
}

Buf BoardLanding() {  // a soft plop
  Rng rng(82);
  Buf b = Make(0.3);
  Add(b, 0, {330, 0.15, 1.0, Wave::Sine, 160, 0.002, 0.05, 0.06});
  Add(b, 0, {Midi(67), 0.12, 0.3, Wave::Marimba, 0, 0.001, 0.04, 0.05});
  AddNoise(b, 0, {0.04, 0.3, 900, 0, 0.8, NoiseHit::Low, 0.001, 0.015, 0.02}, rng);
  Reverb(b, 0.12);
  Finish(b, -7);
  return b;
}

Buf MergeChime(double n1, double n2) {
  Buf b = Make(0.8);
  Add(b, 0, {Midi(n1), 0.35, 0.7, Wave::Bell, 0, 0.002, 0.12, 0.12, 0, 2.0, 1.0});
  Add(b, 0.05, {Midi(n2), 0.45, 0.6, Wave::Bell, 0, 0.002, 0.16, 0.15, 0, 2.0, 0.8});
  // A quiet undertone rises from an octave below n1 by seven semitones, for example from 72 to 79
  // when n1 is 84, and gives the two bells some body.
  Add(b, 0, {Midi(n1 - 12), 0.2, 0.4, Wave::Sine, Midi(n1 - 5), 0.002, 0.06, 0.06});
  Reverb(b, 0.3);
  Finish(b);
  return b;
}

Buf BoardDestroying() {  // a pop with crumbs
  Rng rng(84);
  Buf b = Make(0.55);
  Add(b, 0, {700, 0.12, 0.9, Wave::Sine, 220, 0.001, 0.04, 0.05});
  for (int i = 0; i < 8; ++i) {
    // The crumbs are scattered between 0.02 and 0.2 s, so they follow the pop instead of covering
    // its start.
    double t = 0.02 + 0.18 * rng.Uniform();
    AddNoise(b, t, {0.03, 0.5, 1200 + 1500 * rng.Uniform(), 0, 2, NoiseHit::Band, 0.001, 0.01, 0.015}, rng);
  }
  Reverb(b, 0.2);
  Finish(b, -7);
  return b;
}

Buf SpinTick() {
  Rng rng(85);
  Buf b = Make(0.1);
  Tick(b, 0, 2100, 1.0, rng);
  Finish(b, -10);
  return b;
}

// ---------------------------------------------------------------- music loops

struct ChordSpec {
  int root;  // MIDI note of the bass root
  std::vector<int> tones;  // intervals above the root
};

const std::vector<int> kMajor = {0, 4, 7}, kMinor = {0, 3, 7};

// Picks melody notes from a scale, moving mostly by step and landing on chord tones on strong beats.
struct Melody {
  std::vector<int> scale;  // MIDI notes allowed
  // Position of the last note in the scale. It is kept between calls, so each note continues from
  // the one before.
  int idx;
  Rng rng;
  int Next(const ChordSpec& c, bool strong) {
    int step = rng.Int(5) - 2;  // -2 .. 2
    idx = std::clamp(idx + step, 0, static_cast<int>(scale.size()) - 1);
    if (strong) {  // nearest chord tone
      // Searches outwards up to three scale steps, the lower side first, comparing pitch without
      // regard to octave. Over root 48 major, note 74 is 26 above the root, remainder 2, and not
      // in the chord; one step down, 72 leaves 0 and is chosen. When nothing fits, the plain step
      // is kept.
      for (int d = 0; d < 4; ++d)
        for (int s : {idx - d, idx + d})
          if (s >= 0 && s < static_cast<int>(scale.size()))
            for (int t : c.tones)
              if ((scale[s] - c.root - t) % 12 == 0) return scale[idx = s];
    }
    return scale[idx];
  }
};

// The main menu and play music: pizzicato strings over a soft pad, with a bell melody.
Buf PizzLoop() {
  const double beat = 60.0 / 96;
  const std::vector<ChordSpec> bars = {{48, kMajor}, {45, kMinor}, {41, kMajor}, {43, kMajor},
                                       {48, kMajor}, {45, kMinor}, {38, kMinor}, {43, kMajor},
                                       {41, kMajor}, {40, kMinor}, {38, kMinor}, {43, kMajor}};
  // Exactly twelve bars of four beats at 0.625 s, which is 30 s or 661500 samples. A whole number
  // of bars is needed for the wrapped notes to fall on the beat again.
  Buf b(static_cast<size_t>(std::lround(bars.size() * 4 * beat * kRate)), 0.f);
  Rng rng(101);
  // The melody's pitches have their own generator, so changing the accompaniment does not alter
  // the steps it draws.
  Melody mel{{67, 69, 72, 74, 76, 79, 81, 84}, 3, Rng(102)};
  // The durations in each row add up to four beats, so any of them fills a bar exactly.
  static const std::vector<std::vector<double>> kRhythms = {
      {1, 1, 2}, {0.5, 0.5, 1, 2}, {1.5, 0.5, 2}, {1, 0.5, 0.5, 1, 1}, {2, 1, 1}};
  for (size_t i = 0; i < bars.size(); ++i) {
    const ChordSpec& c = bars[i];
    double t0 = i * 4 * beat;
    // Each pad note outlasts its bar by 0.6 s while the next one swells for 0.5 s, so the chords
    // blend. The overhang of the last bar wraps into the first.
    for (int t : c.tones)  // pad
      Add(b, t0, {Midi(c.root + 24 + t), 4 * beat + 0.6, 0.05, Wave::Soft, 0, 0.5, 0, 0.7}, true);
    Add(b, t0, {Midi(c.root + 12), 1.8 * beat, 0.5, Wave::Pluck, 0, 0.004, 0, 0.3}, true);  // bass
    Add(b, t0 + 2 * beat, {Midi(c.root + 19), 1.8 * beat, 0.38, Wave::Pluck, 0, 0.004, 0, 0.3}, true);
    static const int kArp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int k = 0; k < 8; ++k) {  // pizzicato eighths
      // The pattern indexes tones 0 to 2, so every chord here needs at least three. The sixth
      // eighth is lifted an octave.
      int tone = c.tones[kArp[k]] + (k == 5 ? 12 : 0);
      double g = (k % 2 == 0 ? 0.2 : 0.14) * (0.85 + 0.3 * rng.Uniform());
      Add(b, t0 + k * beat / 2, {Midi(c.root + 24 + tone), 0.45, g, Wave::Pluck, 0, 0.003, 0, 0.15}, true);
    }
    if (i % 4 == 3) {  // phrase end: one held note on the chord
      Add(b, t0, {Midi(mel.Next(c, true)), 3 * beat, 0.2, Wave::Bell, 0, 0.01, 0.9, 0.5, 0, 2.0, 0.5}, true);
      continue;
    }
    const auto& rhythm = kRhythms[rng.Int(static_cast<int>(kRhythms.size()))];
    double t = 0;
    for (size_t k = 0; k < rhythm.size(); ++k) {
      // Notes that fall on beat 0 or 2 of the bar are steered to chord tones. With the rhythm 1.5,
      // 0.5, 2 these are the first and the third note.
      int n = mel.Next(c, k == 0 || std::fmod(t, 2.0) == 0);
      double d = rhythm[k] * beat;
      Add(b, t0 + t * beat, {Midi(n), d + 0.3, 0.22, Wave::Bell, 0, 0.008, 0.5, 0.25, 0, 2.0, 0.5}, true);
      t += rhythm[k];
    }
  }
  for (size_t q = 0; q < bars.size() * 8; ++q)  // a quiet shaker on the off-beats
    if (q % 2 == 1)
      AddNoise(b, q * beat / 2, {0.06, 0.035, 7000, 0, 1.0, NoiseHit::High, 0.004, 0.02, 0.03}, rng, true);
  // The filter and the reverb both run in wrap mode to keep the seam closed. FinishLoop comes last
  // because it rotates the buffer and sets the final level.
  LowPass(b, 7000, true);
  Reverb(b, 0.3, 0.8, 0.35, true);
  FinishLoop(b, kMusicPeakDb);
  return b;
}

// A slow, warm electric-piano loop.
Buf KeysLoop() {
  const double beat = 60.0 / 80;
  const std::vector<ChordSpec> bars = {{53, {0, 4, 7, 11}}, {52, {0, 3, 7, 10}}, {50, {0, 3, 7, 10}},
                                       {48, {0, 4, 7, 11}}, {53, {0, 4, 7, 11}}, {52, {0, 3, 7, 10}},
                                       {50, {0, 3, 7, 10}}, {43, {0, 4, 7, 10}}};
  Buf b(static_cast<size_t>(std::lround(bars.size() * 4 * beat * kRate)), 0.f);
  Rng rng(201);
  Melody mel{{69, 72, 74, 76, 79, 81, 84}, 3, Rng(202)};
  for (size_t i = 0; i < bars.size(); ++i) {
    const ChordSpec& c = bars[i];
    double t0 = i * 4 * beat;
    // A low root is raised an octave for the chord only, so 43 is played from 55, close to the
    // other chords. The bass notes below still use the unraised root.
    int lift = c.root < 48 ? 12 : 0;
    for (size_t k = 0; k < c.tones.size(); ++k) {
      int n = c.root + lift + c.tones[k];
      // The tones start 12 ms apart, like a hand rolling the chord slightly; the softer repeat at
      // beat 2.5 is rolled the same way.
      Add(b, t0 + k * 0.012, {Midi(n), 2.2 * beat, 0.16, Wave::EPiano, 0, 0.006, 1.6, 0.4}, true);
      Add(b, t0 + 2.5 * beat + k * 0.012, {Midi(n), 1.4 * beat, 0.1, Wave::EPiano, 0, 0.006, 1.0, 0.3}, true);
    }
    Add(b, t0, {Midi(c.root - 12), 1.8 * beat, 0.45, Wave::Sine, 0, 0.01, 1.5, 0.3}, true);
    Add(b, t0 + 2 * beat, {Midi(c.root - 5), 1.6 * beat, 0.32, Wave::Sine, 0, 0.01, 1.5, 0.3}, true);
    // Every fourth bar gets one long note as a rest for the phrase; the others get two or three.
    int notes = (i % 4 == 3) ? 1 : 2 + rng.Int(2);
    for (int k = 0; k < notes; ++k) {
      double at = notes == 1 ? 0.5 : (k == 0 ? 0.5 : k == 1 ? 2.0 : 3.0);
      double d = notes == 1 ? 3.0 : 1.2;
      Add(b, t0 + at * beat, {Midi(mel.Next(c, k == 0)), d * beat, 0.2, Wave::Bell, 0, 0.01, 0.8, 0.4, 0, 1.0, 0.4},
          true);
    }
  }
  LowPass(b, 5000, true);
  Reverb(b, 0.35, 0.82, 0.4, true);
  FinishLoop(b, kMusicPeakDb);
  return b;
}

// A light marimba loop with a plucked bass.
Buf MarimbaLoop() {
  const double beat = 60.0 / 112;
  const std::vector<ChordSpec> bars = {{43, kMajor}, {38, kMajor}, {40, kMinor}, {36, kMajor},
                                       {43, kMajor}, {38, kMajor}, {36, kMajor}, {38, kMajor},
                                       {43, kMajor}, {40, kMinor}, {36, kMajor}, {38, kMajor}};
  Buf b(static_cast<size_t>(std::lround(bars.size() * 4 * beat * kRate)), 0.f);
  Rng rng(301);
  Melody mel{{74, 76, 79, 81, 83, 86, 88}, 2, Rng(302)};
  static const int kUpDown[8] = {0, 1, 2, 3, 2, 1, 0, 1};
  for (size_t i = 0; i < bars.size(); ++i) {
    const ChordSpec& c = bars[i];
    double t0 = i * 4 * beat;
    std::vector<int> tones = c.tones;
    // Works on a copy and adds the octave as a fourth tone, because the pattern kUpDown reaches
    // index 3.
    tones.push_back(12);
    for (int k = 0; k < 8; ++k) {
      double g = (k % 2 == 0 ? 0.2 : 0.13) * (0.85 + 0.3 * rng.Uniform());
      Add(b, t0 + k * beat / 2, {Midi(c.root + 24 + tones[kUpDown[k]]), 0.4, g, Wave::Marimba, 0, 0.002, 0.12, 0.15},
          true);
    }
    Add(b, t0, {Midi(c.root + 12), 1.6 * beat, 0.5, Wave::Pluck, 0, 0.004, 0, 0.3}, true);
    Add(b, t0 + 2 * beat, {Midi(c.root + 12), 0.9 * beat, 0.35, Wave::Pluck, 0, 0.004, 0, 0.25}, true);
    Add(b, t0 + 3 * beat, {Midi(c.root + 19), 0.9 * beat, 0.35, Wave::Pluck, 0, 0.004, 0, 0.25}, true);
    // Skipping here also leaves the melody's position and its generator untouched, so the next
    // phrase picks up where the last one stopped.
    if (i % 2 == 1) continue;  // the melody answers every other bar
    double t = 0;
    // The four durations add up to one bar of four beats; only the first note is steered to a
    // chord tone.
    for (double d : {1.0, 1.0, 0.5, 1.5}) {
      Add(b, t0 + t * beat, {Midi(mel.Next(c, t == 0)), d * beat + 0.2, 0.2, Wave::Bell, 0, 0.006, 0.35, 0.2, 0, 2.0, 0.5},
          true);
      t += d;
    }
  }
  for (size_t q = 0; q < bars.size() * 4; ++q)
    AddNoise(b, q * beat + beat / 2, {0.05, 0.032, 7500, 0, 1.0, NoiseHit::High, 0.003, 0.015, 0.03}, rng, true);
  LowPass(b, 7000, true);
  Reverb(b, 0.28, 0.78, 0.35, true);
  FinishLoop(b, kMusicPeakDb);
  return b;
}

// The name becomes the file name without its extension. The function is called only when the
// clip's turn comes, so a single buffer is held at a time.
struct Clip {
  const char* name;
  std::function<Buf()> make;
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = argc > 1 ? argv[1] : "data/Sounds";
  std::error_code ec;
  // The overload with an error code reports failure through ec and does not throw, so the message
  // below can name the folder and the reason.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  const std::vector<Clip> clips = {
      // the game's sound list
      {"sound_common_btn_in", BtnIn},
      {"sound_common_btn_close", BtnClose},
      {"pizz_menu_basic_loop", PizzLoop},
      {"sound_play_sfx_in", PlayIn},
      {"sound_common_sfx_swipe", Swipe},
      {"sound_skin_btn_equip", Equip},
      {"sound_result_sfx_levelup", LevelUp},
      {"sound_common_sfx_coin", [] { return Coin(83, 88, 0.4); }},
      {"sound_common_sfx_gem", Gem},
      {"sound_common_sfx_error", Error},
      {"sound_common_sfx_get_skinmp3", GetSkin},
      {"sound_play_sfx_allclearbonus0", AllClear},
      {"items_cards_shuffle_01", CardShuffle},
      {"items_dice_01", DiceRoll},
      {"items_dice_02", Tock},
      {"items_dice_03", Tap},
      {"items_stone_grab_01", StoneGrab},
      {"special_6", StarsFly},
      {"special_powerup_5", [] { return PowerUp(330, 1050, 0.32, {79, 84, 88}, Wave::Sine, 91, 0.12); }},
      {"special_powerup_6", [] { return PowerUp(260, 780, 0.28, {76, 81, 84}, Wave::Triangle, 92, 0.1); }},
      {"special_powerup_11", [] { return PowerUp(440, 1320, 0.4, {81, 86, 90}, Wave::Sine, 93, 0.15); }},
      {"special_powerup_12", Bubbles},
      {"special_powerup_13", LatchFly},
      {"special_powerup_19", [] { return PowerUp(160, 640, 0.5, {72, 79, 84, 88}, Wave::Soft, 94, 0.16); }},
      {"voxel_explosion_lightning", Explosion},
      {"voxel_shoot_lightning", [] { return Zap(1800, 220, 0.28, 95, 1); }},
      {"voxel_shoot_lightning2", [] { return Zap(2400, 380, 0.18, 96, 2); }},
      {"you_win_4", Fanfare},
      {"firework_1", [] { return Firework(true, 1, 97); }},
      {"firework_2", [] { return Firework(false, 1, 98); }},
      {"firework_3", [] { return Firework(false, 2, 99); }},
      {"sound_play_sfx_coin", [] { return Coin(91, 96, 0.25); }},
      {"sound_play_sfx_star", StarPing},
      {"sound_play_sfx_timer_start", TimerStart},
      {"sound_play_sfx_timer_tick", TimerTick},
      {"sound_play_sfx_timer_end", TimerEnd},
      {"sound_play_sfx_made_number", MadeNumber},
      {"sound_gameover_sfx_newhighscore", NewHighScore},
      // names the sound list computes
      {"sound_play_sfx_combo_merge0", [] { return MergeChime(84, 91); }},
      {"sound_play_sfx_combo_merge1", [] { return MergeChime(86, 93); }},
      {"sound_play_bgm0", KeysLoop},
      {"sound_play_bgm1", MarimbaLoop},
      // clips of the boards' sound collections and the spin wheel's pointer
      {"board_click", BoardClick},
      {"board_landing", BoardLanding},
      {"board_merging", [] { return MergeChime(81, 88); }},
      {"board_destroying", BoardDestroying},
      {"spin_tick", SpinTick},
  };
  size_t total = 0;
  for (const Clip& c : clips) {
    Buf b = c.make();
    std::filesystem::path path = dir / (std::string(c.name) + ".wav");
    // The first file that cannot be written ends the run with exit code 1; clips written before it
    // stay on disk.
    if (!WriteWav(path, b)) {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      return 1;
    }
    float peak = 0;
    for (float s : b) peak = std::max(peak, std::fabs(s));
    total += 44 + b.size() * 2;
    // The floor of 1e-9 keeps the logarithm finite, so a silent clip would be listed at -180 dBFS.
    std::printf("%-34s %6.2f s  peak %5.1f dBFS\n", c.name, static_cast<double>(b.size()) / kRate,
                20 * std::log10(std::max(peak, 1e-9f)));
  }
  std::printf("%zu clips, %.2f MB\n", clips.size(), total / 1048576.0);
  return 0;
}
