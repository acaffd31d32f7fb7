#pragma once
// Small helpers shared by the flight managers.
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace flights {

// The world position of a target transform; `fallback` when it is unset.
eng::Vector2 PositionOf(const eng::Ref<eng::Transform>& target, eng::Vector2 fallback);
inline eng::Vector2 XY(eng::Vector3 p) { return {p.x, p.y}; }
void PlaySound(const std::string& effect);
// The play type is the Daily challenge, whose counters sit on the right.
bool DailyChallenge();

}  // namespace flights

class CoinGem;
namespace flights {
// The overlay's coin and gem bar, or null.
CoinGem* CoinBar();
// A coin or gem flight holds its amount off the bar until it lands, then counts it up; the
// landing comes `landAt` seconds later even if the overlay is gone by then.
void HoldUntilLanded(bool coins, int value, float landAt);
}  // namespace flights
