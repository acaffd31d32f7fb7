// One frame of the engine loop with a busy scene: 2,000 behaviours with a trivial Update
// and 500 running tweens (endless, so the count stays the same across iterations).
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"

namespace {

struct Spinner : eng::Component {
  float angle = 0;
  void Update() override { angle += 1.f; }
};

void BM_EngineFrame(benchmark::State& state) {
  const int components = static_cast<int>(state.range(0));
  const int tweens = static_cast<int>(state.range(1));
  eng::Engine engine;
  std::vector<eng::Transform*> targets;
  for (int i = 0; i < components; ++i) {
    auto* go = eng::GameObject::Create("c" + std::to_string(i));
    go->AddComponent<Spinner>();
    targets.push_back(go->transform());
  }
  for (int i = 0; i < tweens; ++i) {
    eng::Transform* t = targets[static_cast<size_t>(i) % targets.size()];
    if (i % 2)
      eng::DOLocalMove(t, eng::Vector3(100, 50, 0), 0.5f).SetLoops(-1, eng::LoopType::Yoyo).SetEase(eng::Ease::InOutSine);
    else
      eng::DOScale(t, 1.2f, 0.3f).SetLoops(-1, eng::LoopType::Yoyo).SetEase(eng::Ease::OutBack);
  }
  engine.Step(1.f / 60.f);  // Start hooks
  for (auto _ : state) engine.Step(1.f / 60.f);
  state.counters["tweens"] = eng::Tweens::ActiveCount();
}
BENCHMARK(BM_EngineFrame)->Args({2000, 500})->Args({2000, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
