// The vector loops of the software raster (the widest the CPU has is chosen at start) must leave
// exactly the pixels of the one-pixel-at-a-time loop: screenshots are compared byte for byte.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/software_raster.h"

using namespace eng;
using namespace eng::raster;

namespace {

constexpr int kW = 61, kH = 23, kStride = 67;  // odd sizes, stride wider than the frame

struct SimdScope {
  Simd saved = ActiveSimd();
  ~SimdScope() { UseSimd(saved); }
};

std::vector<uint32_t> Background(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint32_t> px(size_t(kStride) * kH);
  for (uint32_t& p : px) p = 0xFF000000u | (rng() & 0xFFFFFFu);
  return px;
}

// Premultiplied texels: alpha by `kind` (0 clear, 1 opaque, 2 mixed runs of clear, opaque and between).
std::vector<uint32_t> Texels(int w, int h, int kind, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint32_t> px(size_t(w) * h);
  for (size_t i = 0; i < px.size(); ++i) {
    uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 0;
    if (kind == 2) {
      const size_t run = (i / 5) % 4;  // runs that straddle every vector width
      a = run == 0 ? 0 : run == 1 ? 255 : rng() % 256;
    }
    const uint32_t r = a ? rng() % (a + 1) : 0, g = a ? rng() % (a + 1) : 0, b = a ? rng() % (a + 1) : 0;
    px[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
  return px;
}

std::vector<Simd> Paths() {
  std::vector<Simd> out;
  for (Simd s : {Simd::Sse2, Simd::Avx2})
    if (s <= BestSimd()) out.push_back(s);
  return out;
}

// Draws with each path and with the plain loop; every pixel must match.
void ExpectSameOnEveryPath(const std::string& what, const std::function<void(const Target&)>& draw) {
  SimdScope keep;
  auto run = [&](Simd s) {
    UseSimd(s);
    std::vector<uint32_t> px = Background(7);
    draw({px.data(), kW, kH, kStride});
    return px;
  };
  const std::vector<uint32_t> plain = run(Simd::None);
  EXPECT_NE(plain, Background(7)) << what << ": the case draws nothing";
  for (Simd s : Paths()) {
    const std::vector<uint32_t> fast = run(s);
    ASSERT_EQ(fast.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
      ASSERT_EQ(fast[i], plain[i]) << what << " path " << int(s) << " differs at x " << i % kStride << " y " << i / kStride;
  }
}

}  // namespace

TEST(RasterPaths, TheWidestPathCanBeNarrowedAndRestored) {
  SimdScope keep;
  UseSimd(Simd::None);
  EXPECT_EQ(ActiveSimd(), Simd::None);
  UseSimd(Simd::Avx2);
  EXPECT_EQ(ActiveSimd(), BestSimd());  // never beyond what the CPU runs
}

TEST(RasterPaths, BlitsMatchThePlainLoopForEveryWidthAlignmentAlphaTintAndClip) {
  const Color tints[] = {Color(1, 1, 1, 1), Color(0.9f, 0.5f, 0.2f, 1), Color(1, 1, 1, 0.5f), Color(0.3f, 0.8f, 1, 0.7f),
                         Color(1, 1, 1, 0.01f)};
  const ClipBox clips[] = {{0, 0, kW, kH}, {5, 3, 40, 20}, {-10, -10, 9, 100}};
  for (int w : {1, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 33, 58})
    for (int kind : {0, 1, 2}) {
      const int h = 9;
      const std::vector<uint32_t> tex = Texels(w, h, kind, uint32_t(w * 3 + kind));
      for (int x : {-3, 0, 1, 2, 3, 6})
        for (size_t t = 0; t < std::size(tints); ++t)
          for (size_t c = 0; c < std::size(clips); ++c) {
            const std::string what = "w " + std::to_string(w) + " alpha kind " + std::to_string(kind) + " x " +
                                     std::to_string(x) + " tint " + std::to_string(t) + " clip " + std::to_string(c);
            // A texel offset into the image, and a 1:1 draw that also hangs off the bottom.
            const float sx = w > 2 ? 1 : 0;
            ExpectSameOnEveryPath(what, [&](const Target& f) {
              Blit(f, clips[c], tex.data(), w, h, sx, 0, float(w) - sx, float(h), float(x), 2, float(x) + float(w) - sx, 2.f + h,
                   false, false, tints[t]);
              Blit(f, clips[c], tex.data(), w, h, 0, 0, float(w), float(h), float(x) + 0.3f, kH - 4.4f, float(x + w) + 0.3f,
                   kH - 4.4f + h, false, false, tints[t]);
              Fill(f, clips[c], 0, 12, 20, 14, Color(0.5f, 0.5f, 0.5f, 1));  // something drawn in every case
            });
          }
    }
}

TEST(RasterPaths, FillsMatchThePlainLoop) {
  const Color colours[] = {Color(0.2f, 0.4f, 0.6f, 1), Color(0.2f, 0.4f, 0.6f, 0.5f), Color(1, 0, 0, 0.01f)};
  for (const Color& c : colours)
    for (float x0 : {-2.f, 0.f, 1.f, 3.4f, 7.6f})
      for (float w : {1.f, 3.f, 8.f, 9.f, 17.f, 80.f})
        ExpectSameOnEveryPath("fill at " + std::to_string(x0) + " width " + std::to_string(w), [&](const Target& f) {
          Fill(f, {0, 0, kW, kH}, x0, 1, x0 + w, 20, c);
          Fill(f, {4, 4, 30, 10}, x0, 0, x0 + w + 20, kH, c);
        });
}

namespace {

// Texels with long runs of one value per row, as tiles and glyphs have: an opaque run, a
// translucent run, and clear and mixed texels around them.
std::vector<uint32_t> Runs(int w, int h, uint32_t seed) {
  std::vector<uint32_t> px = Texels(w, h, 2, seed);
  for (int y = 0; y < h; ++y)
    for (int x = 2; x < w - 2; ++x) px[size_t(y) * w + x] = y % 3 == 1 ? 0x80402010u : 0xFFC08040u;
  return px;
}

// Every other row clear.
std::vector<uint32_t> ClearRows(std::vector<uint32_t> px, int w) {
  for (size_t i = 0; i < px.size(); ++i)
    if ((i / size_t(w)) % 2 == 0) px[i] = 0;
  return px;
}

// Draws with the plain loop from the bare texels, then with every path from the described ones.
void ExpectDescribedSameAsPlain(const std::string& what, const std::function<void(const Target&, const SourceInfo*)>& draw,
                                const SourceInfo& info) {
  SimdScope keep;
  auto run = [&](Simd s, const SourceInfo* i) {
    UseSimd(s);
    std::vector<uint32_t> px = Background(11);
    draw({px.data(), kW, kH, kStride}, i);
    return px;
  };
  const std::vector<uint32_t> plain = run(Simd::None, nullptr);
  EXPECT_NE(plain, Background(11)) << what << ": the case draws nothing";
  std::vector<Simd> paths = Paths();
  paths.push_back(Simd::None);
  for (Simd s : paths) EXPECT_EQ(run(s, &info), plain) << what << " path " << int(s);
}

}  // namespace

// What a texture's rows are found to hold (clear ends, runs of one texel, one texel throughout)
// lets a draw skip or fill them; the pixels stay those of the plain loop.
TEST(RasterPaths, DescribedTexturesDrawAsTheBareTexelsDo) {
  struct Source {
    const char* name;
    std::vector<uint32_t> px;
  };
  const int w = 40, h = 9;
  const Source sources[] = {{"runs", Runs(w, h, 5)},
                            {"mixed", Texels(w, h, 2, 6)},
                            {"clear rows", ClearRows(Runs(w, h, 7), w)},
                            {"one opaque texel", std::vector<uint32_t>(size_t(w) * h, 0xFF336699u)},
                            {"one translucent texel", std::vector<uint32_t>(size_t(w) * h, 0x60203040u)}};
  const Color tints[] = {Color(1, 1, 1, 1), Color(0.9f, 0.5f, 0.2f, 1), Color(0.3f, 0.8f, 1, 0.7f), Color(1, 1, 1, 0.05f)};
  for (const Source& src : sources) {
    const SourceInfo info = Describe(src.px.data(), w, h);
    for (size_t t = 0; t < std::size(tints); ++t)
      for (float x : {-5.f, 3.f, 7.4f}) {
        const std::string what = std::string(src.name) + " tint " + std::to_string(t) + " x " + std::to_string(x);
        ExpectDescribedSameAsPlain(what, [&](const Target& f, const SourceInfo* i) {
          Blit(f, {0, 0, kW, kH}, src.px.data(), w, h, 0, 0, float(w), float(h), x, 1, x + w, 1.f + h, false, false, tints[t], i);
          // scaled, and a clipped part of the image
          Blit(f, {0, 0, kW, kH}, src.px.data(), w, h, 0, 0, float(w), float(h), x, 11, x + w * 1.4f, 11.f + h * 0.9f, true, false,
               tints[t], i);
          Blit(f, {4, 0, 50, kH}, src.px.data(), w, h, 3, 2, 20, 5, x + 20, 14, x + 40, 19, false, false, tints[t], i);
        }, info);
      }
  }
}

// A draw worked out once and run over any split of its box leaves what running it whole does.
TEST(RasterPaths, ADrawRunInPartsLeavesWhatItLeavesWhole) {
  const int w = 40, h = 14;
  const std::vector<uint32_t> tex = Runs(w, h, 9);
  const SourceInfo info = Describe(tex.data(), w, h);
  const Target probe{nullptr, kW, kH, kStride};
  const ClipBox all{0, 0, kW, kH};
  struct Case {
    const char* name;
    Op op;
  };
  const Case cases[] = {
      {"translucent fill", PrepareFill(probe, all, 2.4f, 1, 50, 20, Color(0.2f, 0.6f, 0.4f, 0.6f))},
      {"tinted copy", PrepareBlit(probe, all, tex.data(), w, h, 0, 0, w, h, 5, 3, 5.f + w, 3.f + h, false, false,
                                  Color(0.8f, 0.7f, 1, 0.9f), &info)},
      {"copy under a clip", PrepareBlit(probe, {9, 5, 30, 12}, tex.data(), w, h, 0, 0, w, h, 5, 3, 5.f + w, 3.f + h, false,
                                        false, Color(1, 1, 1, 1), &info)},
      {"scaled", PrepareBlit(probe, all, tex.data(), w, h, 0, 0, w, h, 1, 2, 1.f + w * 1.3f, 2.f + h * 1.2f, false, true,
                             Color(1, 1, 1, 0.8f), &info)},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.op.kind, Op::Kind::None) << c.name;
    std::vector<uint32_t> whole = Background(3), parts = Background(3);
    raster::Run({whole.data(), kW, kH, kStride}, c.op, 0, kH, 0, kW);
    const Target f{parts.data(), kW, kH, kStride};
    const int ys[] = {0, 3, 8, 11, kH}, xs[] = {0, 7, 13, 29, kW};
    for (size_t j = 0; j + 1 < std::size(ys); ++j)
      for (size_t i = 0; i + 1 < std::size(xs); ++i) raster::Run(f, c.op, ys[j], ys[j + 1], xs[i], xs[i + 1]);
    EXPECT_EQ(parts, whole) << c.name;
    EXPECT_NE(whole, Background(3)) << c.name << ": the case draws nothing";
  }
}

// The columns a draw says it covers come out the same whatever lay under them; draws that are
// not opaque say they cover nothing.
TEST(RasterPaths, WhatADrawCoversComesOutTheSameOverAnyBackground) {
  const int w = 40, h = 14;
  std::vector<uint32_t> tile = Runs(w, h, 4);
  for (int y = 0; y < h; ++y) tile[size_t(y) * w + 20] = 0x40101010u;  // a translucent column splits each row
  const SourceInfo info = Describe(tile.data(), w, h);
  const std::vector<uint32_t> solid(size_t(w) * h, 0xFF405060u);
  const SourceInfo solidInfo = Describe(solid.data(), w, h);
  const Target probe{nullptr, kW, kH, kStride};
  struct Case {
    const char* name;
    Op op;
    bool covers;
  };
  const Case cases[] = {
      {"opaque fill", PrepareFill(probe, {0, 0, kW, kH}, 3.4f, 2, 44, 19, Color(0.1f, 0.2f, 0.3f, 1)), true},
      {"tile, tinted", PrepareBlit(probe, {0, 0, kW, kH}, tile.data(), w, h, 0, 0, w, h, 6, 4, 6.f + w, 4.f + h, false, false,
                                   Color(0.5f, 1, 0.7f, 1), &info), true},
      {"tile, clipped", PrepareBlit(probe, {10, 6, 33, 12}, tile.data(), w, h, 0, 0, w, h, 6, 4, 6.f + w, 4.f + h, false,
                                    false, Color(1, 1, 1, 1), &info), true},
      {"one opaque texel, scaled", PrepareBlit(probe, {0, 0, kW, kH}, solid.data(), w, h, 0, 0, w, h, 2, 1, 2.f + w * 1.5f,
                                               1.f + h * 1.5f, false, false, Color(1, 0.5f, 1, 1), &solidInfo), true},
      {"translucent fill", PrepareFill(probe, {0, 0, kW, kH}, 0, 0, 30, 20, Color(0.1f, 0.2f, 0.3f, 0.99f)), false},
      {"tile at less than full alpha", PrepareBlit(probe, {0, 0, kW, kH}, tile.data(), w, h, 0, 0, w, h, 6, 4, 6.f + w,
                                                   4.f + h, false, false, Color(1, 1, 1, 0.99f), &info), false},
      {"tile, scaled", PrepareBlit(probe, {0, 0, kW, kH}, tile.data(), w, h, 0, 0, w, h, 6, 4, 6.f + w * 1.2f, 4.f + h,
                                   false, false, Color(1, 1, 1, 1), &info), false},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> a = Background(1), b = Background(2);
    raster::Run({a.data(), kW, kH, kStride}, c.op, 0, kH, 0, kW);
    raster::Run({b.data(), kW, kH, kStride}, c.op, 0, kH, 0, kW);
    int covered = 0;
    for (int y = 0; y < kH; ++y) {
      for (int rows : {1, 3}) {
        int x0, x1;
        if (!Covers(c.op, y, y + rows, x0, x1)) continue;
        for (int yy = y; yy < y + rows; ++yy)
          for (int x = x0; x < x1; ++x) {
            ASSERT_EQ(a[size_t(yy) * kStride + x], b[size_t(yy) * kStride + x]) << c.name << " x " << x << " y " << yy;
            ++covered;
          }
      }
    }
    EXPECT_EQ(covered > 0, c.covers) << c.name;
  }
}

namespace {

struct ThreadsScope {
  int saved = Threads();
  ~ThreadsScope() { SetThreads(saved); }
};

}  // namespace

// Every part is stored exactly once, right after a draw of it on the same thread, whether on the
// raster threads or here; work under the minimum never wakes a thread.
TEST(RasterPaths, PartsRunOnceEachOnAnyNumberOfThreads) {
  ThreadsScope keep;
  struct Case {
    int threads, count;
    long long pixels, minPixels;
    bool wakes;
  };
  const Case cases[] = {
      {1, 50, 1 << 22, 0, false}, {2, 50, 1 << 22, 0, true},   {4, 3, 1 << 22, 0, true},
      {8, 200, 1 << 22, 0, true}, {4, 1, 1 << 22, 0, false},   {4, 0, 1 << 22, 0, false},
      {4, 30, 999, 1000, false},  {4, 30, 1000, 1000, true},
  };
  struct Job {
    std::vector<std::atomic<int>> draws, stores, wrong;
    explicit Job(int n) : draws(size_t(n)), stores(size_t(n)), wrong(size_t(n)) {}
  };
  // The part this thread drew last.
  static thread_local int drawn = -1;
  Parts parts;
  for (const Case& c : cases) {
    SetThreads(c.threads, c.minPixels);
    for (int round = 0; round < 3; ++round) {  // the same workers again, frame after frame
      Job job(std::max(c.count, 1));
      const unsigned long long wakes = PoolWakes();
      ForEachPart(
          parts, c.count, c.pixels,
          [](void* ctx, int i) {
            drawn = i;
            static_cast<Job*>(ctx)->draws[size_t(i)]++;
          },
          [](void* ctx, int i) {
            Job& j = *static_cast<Job*>(ctx);
            j.stores[size_t(i)]++;
            if (drawn != i) j.wrong[size_t(i)]++;
          },
          &job);
      Settle(parts);
      for (int i = 0; i < c.count; ++i) {
        EXPECT_EQ(job.stores[size_t(i)].load(), 1) << c.threads << " threads, part " << i;
        EXPECT_GE(job.draws[size_t(i)].load(), 1) << c.threads << " threads, part " << i;
        EXPECT_EQ(job.wrong[size_t(i)].load(), 0) << c.threads << " threads, part " << i;
      }
      EXPECT_EQ(PoolWakes() - wakes, c.wakes ? 1u : 0u) << c.threads << " threads, " << c.count << " parts";
    }
  }
}

// A thread that stops in the middle of a part (preempted) does not hold up the rest: its part is
// drawn again and stored here, and what the late thread then draws is never stored. Settle waits
// for it.
TEST(RasterPaths, APartHeldByALateThreadIsDrawnAgainAndStoredOnce) {
  ThreadsScope keep;
  SetThreads(4, 0);
  struct Job {
    std::thread::id caller = std::this_thread::get_id();
    std::mutex m;
    std::condition_variable cv;
    int held = -1;
    bool release = false;
    std::atomic<int> draws[8] = {}, stores[8] = {};
  } job;
  Parts parts;
  const unsigned long long redrawn = PartsRedrawn();
  ForEachPart(
      parts, 8, 1 << 22,
      [](void* ctx, int i) {
        Job& j = *static_cast<Job*>(ctx);
        std::unique_lock<std::mutex> lk(j.m);
        if (std::this_thread::get_id() == j.caller) {
          // Here, only once a worker holds a part.
          j.cv.wait_for(lk, std::chrono::seconds(10), [&] { return j.held >= 0; });
        } else if (j.held < 0) {
          j.held = i;
          j.cv.notify_all();
          j.cv.wait_for(lk, std::chrono::seconds(10), [&] { return j.release; });
        }
        j.draws[i]++;
      },
      [](void* ctx, int i) { static_cast<Job*>(ctx)->stores[i]++; }, &job);
  int held;
  {
    std::lock_guard<std::mutex> lk(job.m);
    held = job.held;
    ASSERT_GE(held, 0);
    EXPECT_FALSE(job.release) << "returned only after the late thread went on";
    for (int i = 0; i < 8; ++i) EXPECT_EQ(job.stores[i].load(), 1) << "part " << i;
    EXPECT_EQ(job.draws[held].load(), 1) << "drawn again here";
    job.release = true;
    job.cv.notify_all();
  }
  Settle(parts);
  EXPECT_EQ(job.draws[held].load(), 2) << "the late thread finished its draw";
  EXPECT_EQ(job.stores[held].load(), 1) << "and it was not stored";
  // Other workers waiting for the draw's lock held parts too, which may have been drawn again
  // as well; a redraw is counted when it was the one stored, as the held part's always is.
  unsigned long long seconds = 0;
  for (int i = 0; i < 8; ++i) seconds += static_cast<unsigned long long>(job.draws[i].load() - 1);
  EXPECT_GE(PartsRedrawn() - redrawn, 1u);
  EXPECT_LE(PartsRedrawn() - redrawn, seconds);
}

// A tinted 1:1 copy may read its texels tinted once instead: on every path it leaves exactly the
// pixels of the tinted copy. Filtered, untinted and one-colour draws are not read that way.
TEST(RasterPaths, ACopyOfTexelsTintedOnceLeavesWhatTheTintedCopyLeaves) {
  SimdScope keep;
  const int w = 37, h = 11;
  const std::vector<uint32_t> sources[] = {Texels(w, h, 1, 3), Texels(w, h, 2, 4), Runs(w, h, 5), ClearRows(Runs(w, h, 6), w)};
  const Color tints[] = {Color(0.9f, 0.5f, 0.2f, 1), Color(1, 1, 1, 0.5f), Color(0.3f, 0.8f, 1, 0.7f), Color(1, 1, 1, 0.01f),
                         Color(1, 0.99f, 1, 1)};
  const Target probe{nullptr, kW, kH, kStride};
  std::vector<Simd> paths = Paths();
  paths.insert(paths.begin(), Simd::None);
  for (Simd s : paths) {
    UseSimd(s);
    for (size_t k = 0; k < std::size(sources); ++k) {
      const SourceInfo info = Describe(sources[k].data(), w, h);
      for (size_t t = 0; t < std::size(tints); ++t)
        for (float x : {-4.f, 0.f, 5.3f, 30.f}) {
          const Op op = PrepareBlit(probe, {2, 1, kW - 3, kH}, sources[k].data(), w, h, 0, 0, w, h, x, 3, x + w, 3.f + h, false,
                                    false, tints[t], &info);
          ASSERT_TRUE(TintsPerTexel(op)) << "source " << k << " tint " << t;
          std::vector<uint32_t> tinted;
          TintTexels(op, tinted);
          const SourceInfo tintedInfo = Describe(tinted.data(), w, h);
          Op once = op;
          ReadTinted(once, tinted.data(), &tintedInfo);
          std::vector<uint32_t> direct = Background(5), read = Background(5);
          raster::Run({direct.data(), kW, kH, kStride}, op, 0, kH, 0, kW);
          raster::Run({read.data(), kW, kH, kStride}, once, 0, kH, 0, kW);
          EXPECT_EQ(read, direct) << "path " << int(s) << " source " << k << " tint " << t << " x " << x;
          EXPECT_NE(direct, Background(5));
        }
    }
  }
  const std::vector<uint32_t>& src = sources[1];
  const SourceInfo info = Describe(src.data(), w, h);
  const std::vector<uint32_t> one(size_t(w) * h, 0xFF336699u);
  const SourceInfo oneInfo = Describe(one.data(), w, h);
  const Color tint(0.9f, 0.5f, 0.2f, 1);
  EXPECT_FALSE(TintsPerTexel(PrepareBlit(probe, {0, 0, kW, kH}, src.data(), w, h, 0, 0, w, h, 1, 1, 1.f + w * 1.5f, 1.f + h,
                                         false, false, tint, &info)));
  EXPECT_FALSE(TintsPerTexel(PrepareBlit(probe, {0, 0, kW, kH}, src.data(), w, h, 0, 0, w, h, 1, 1, 1.f + w, 1.f + h, false,
                                         false, Color::white(), &info)));
  EXPECT_FALSE(TintsPerTexel(PrepareBlit(probe, {0, 0, kW, kH}, one.data(), w, h, 0, 0, w, h, 1, 1, 1.f + w, 1.f + h, false,
                                         false, tint, &oneInfo)));
}
