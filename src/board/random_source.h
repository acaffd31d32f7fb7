#pragma once
// The rules draw every random number through this, so tests can script the draws;
// the game hands in an adapter over the engine's one seeded generator.

struct RandomSource {
  virtual ~RandomSource() = default;
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  // Uniform float in [0, 1).
  virtual float Value() = 0;
};
