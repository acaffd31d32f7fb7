#pragma once
// The rules' random draws taken from the engine's one seeded generator.
#include "board/random_source.h"
#include "engine/random.h"

struct EngineRandomSource : RandomSource {
  int Range(int minInclusive, int maxExclusive) override { return eng::Random::Range(minInclusive, maxExclusive); }
  float Value() override { return eng::Random::Value(); }

  static EngineRandomSource& Instance() {
    static EngineRandomSource source;
    return source;
  }
};
