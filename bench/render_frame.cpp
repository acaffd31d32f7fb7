// One headless frame of a play-like screen: 300 images and 80 texts at 1080 x 1920, on one
// raster thread and on the default pool. Time is the frame's wall time; cpu_all_ms is the CPU
// of every thread of the process per frame; redrawn, the bands per frame drawn again because
// their thread was late.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdlib>
#include <string>

#include "engine/camera.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/software_raster.h"
#include "engine/text.h"
#include "engine/ui_builder.h"

using namespace eng;

namespace {

Sprite Rounded() {
  const int n = 64, r = 18;
  Bitmap b;
  b.width = b.height = n;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float cx = std::clamp(x + 0.5f, float(r), float(n - r)), cy = std::clamp(y + 0.5f, float(r), float(n - r));
      float a = std::clamp(r - std::hypot(x + 0.5f - cx, y + 0.5f - cy) + 0.5f, 0.f, 1.f);
      uint32_t A = uint32_t(a * 255 + 0.5f);
      b.pixels.push_back((A << 24) | (A << 16) | (A << 8) | A);
    }
  return Sprite::FromBitmap("bench_rounded", std::move(b), {float(r), float(r), float(r), float(r)});
}

void BuildPlayScreen() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->AddComponent<Camera>()->backgroundColor = Color::FromRGBA8(0x30, 0x2b, 0x45);
  GameObject* canvas = UIBuilder::CreateCanvas("Canvas");
  Transform* root = canvas->transform();
  Sprite tile = Rounded();
  UIBuilder::AddImage("Background", root, UIBuilder::Stretch(), {}, Color::FromRGBA8(0xf4, 0xf1, 0xea));
  // A 7 x 7 board: cell backs, bricks and their marks (147 images), numbers on the bricks.
  int texts = 0, images = 1;
  for (int i = 0; i < 49; ++i) {
    float x = 120 + (i % 7) * 140.f, y = 500 + (i / 7) * 140.f;
    Image* cell = UIBuilder::AddImage("Cell", root, UIBuilder::FromTopLeft(x, y, 132, 132), tile, Color(0.85f, 0.83f, 0.9f));
    cell->type = Image::Type::Sliced;
    Image* brick = UIBuilder::AddImage("Brick", cell->transform(), UIBuilder::Stretch(6, 6, 6, 6), tile, Color::FromRGBA8(0xff, 0x8a, 0x3d));
    brick->type = Image::Type::Sliced;
    UIBuilder::AddImage("Mark", brick->transform(), UIBuilder::Anchored({1, 1}, {-16, -16}, {28, 28}), tile, Color(1, 0.85f, 0.2f));
    images += 3;
    if (texts < 49) {
      UIBuilder::AddText("Number", brick->transform(), UIBuilder::Stretch(), std::to_string(1 + i % 7), 64, Color::white());
      ++texts;
    }
  }
  // HUD, booster panel and next pieces: the rest of the images and texts.
  for (; images < 300; ++images) {
    float x = 60 + (images % 12) * 88.f, y = 1560 + ((images / 12) % 4) * 88.f;
    if (images % 3 == 0) y = 80 + ((images / 12) % 4) * 88.f;
    UIBuilder::AddImage("Hud", root, UIBuilder::FromTopLeft(x, y, 80, 80), tile, Color(0.4f, 0.6f, 0.9f))->type = Image::Type::Sliced;
  }
  for (; texts < 80; ++texts) {
    float x = 140 + (texts % 4) * 260.f, y = 420 + ((texts / 4) % 8) * 22.f;
    if (texts % 2) y = 1500 - ((texts / 4) % 8) * 40.f;
    UIBuilder::AddText("Label", root, UIBuilder::FromTopLeft(x, y, 250, 40), "Score " + std::to_string(texts * 37), 30, Color(0.15f, 0.15f, 0.25f));
  }
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

const int kPoolThreads = raster::Threads();

void BM_RenderPlayScreenFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  raster::SetThreads(int(state.range(0)));
  Engine engine;
  if (!Display::Init(true)) {
    state.SkipWithError("no display");
    return;
  }
  BuildPlayScreen();
  engine.StepFrames(2);
  Display::RenderFrame();  // textures made once, as in play
  const double cpu0 = ProcessCpuSeconds();
  const unsigned long long redrawn0 = raster::PartsRedrawn();
  for (auto _ : state) {
    engine.Step(1.f / 60.f);
    Display::RenderFrame();
  }
  state.counters["cpu_all_ms"] = (ProcessCpuSeconds() - cpu0) * 1e3 / double(state.iterations());
  state.counters["draw_calls"] = Display::lastDrawCalls();
  state.counters["redrawn"] = double(raster::PartsRedrawn() - redrawn0) / double(state.iterations());
  raster::SetThreads(kPoolThreads);
}
BENCHMARK(BM_RenderPlayScreenFrame)->ArgName("threads")->Arg(1)->Arg(kPoolThreads)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
