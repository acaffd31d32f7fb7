/*
 * Feeds queued ints to Range and queued floats to Value in the order given, and keeps answering
 * when the script does not fit the draws. A mismatch is only noted in Errors and fails nothing by
 * itself, so a test has to check Errors, and Left for values that were never drawn.
 */
#pragma once
// A RandomSource that hands out scripted values, so a test states every draw it expects.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "board/random_source.h"

class ScriptedRandom : public RandomSource {
 public:
  ScriptedRandom() = default;
  explicit ScriptedRandom(std::vector<int> ints, std::vector<float> floats = {})
      : ints_(ints.begin(), ints.end()), floats_(floats.begin(), floats.end()) {}

  void Push(int v) { ints_.push_back(v); }

  // A draw outside its range, or with nothing left, is recorded and answered with the minimum.
  int Range(int minInclusive, int maxExclusive) override {
    // Noted before the checks, so Ranges also lists the draws that end in an error.
    ranges_.emplace_back(minInclusive, maxExclusive);
    if (ints_.empty()) {
      errors_.push_back("no scripted int for Range(" + std::to_string(minInclusive) + ", " +
                        std::to_string(maxExclusive) + ")");
      return minInclusive;
    }
    const int v = ints_.front();
    ints_.pop_front();
    // The bad value is already off the queue: with 9, 1 scripted, Range(0, 5) answers 0 and the
    // next draw gets the 1. An empty range skips this check and returns the scripted value as it
    // is.
    if (maxExclusive > minInclusive && (v < minInclusive || v >= maxExclusive)) {
      errors_.push_back("scripted " + std::to_string(v) + " outside Range(" + std::to_string(minInclusive) + ", " +
                        std::to_string(maxExclusive) + ")");
      return minInclusive;
    }
    return v;
  }
  float Value() override {
    if (floats_.empty()) {
      errors_.push_back("no scripted float");
      return 0.f;
    }
    const float v = floats_.front();
    floats_.pop_front();
    return v;
  }

  std::size_t Left() const { return ints_.size() + floats_.size(); }
  const std::vector<std::string>& Errors() const { return errors_; }
  const std::vector<std::pair<int, int>>& Ranges() const { return ranges_; }

 private:
  std::deque<int> ints_;
  std::deque<float> floats_;
  std::vector<std::string> errors_;
  std::vector<std::pair<int, int>> ranges_;
};
