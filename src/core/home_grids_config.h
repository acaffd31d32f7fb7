#pragma once
// How many cells the home level grids hold ("Config/HomeGrids"): the Classic stage levels, which
// are also the highest stage level any board allows, and the journey challenges.
struct HomeGridsConfig {
  int classicLevels = 10000;
  int journeyChallenges = 50;

  template <class V>
  void Visit(V& v) {
    v("classicLevels", classicLevels);
    v("journeyChallenges", journeyChallenges);
  }

  // Read once; a missing or bad file, or a count below 1, keeps the default with a log line.
  static const HomeGridsConfig& Get();
};
