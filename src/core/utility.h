#pragma once
// The game's own small helpers: numbers with thousands separators, colours from and to hex text,
// sprite lookup, reachability, list shuffling.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"
#include "engine/sprite.h"

namespace eng {
class Canvas;
}  // namespace eng

class Utility {
 public:
  // "{0:n0}" under the invariant culture: 1234567 -> "1,234,567", -1234 -> "-1,234".
  static std::string ChangeThousandsSeparator(int value);

  // "#RRGGBB", "RRGGBB", "0xRRGGBBAA"...; alpha is read only when exactly eight digits remain.
  // Text that is not a colour is logged and gives opaque white.
  static eng::Color HexToColor(std::string_view hex);
  // Eight upper-case digits RRGGBBAA, no "#"; channels clamped, halves rounded to even.
  static std::string ColorToHex(eng::Color color);

  // The first sprite of that name; a null sprite when none.
  static eng::Sprite GetItemSprite(const std::vector<eng::Sprite>& sprites, std::string_view name);

  // The world point the canvas's camera sees at the screen point, 100 units deep.
  static eng::Vector3 GetScreenToWorldPosition(const eng::Canvas* canvas, eng::Vector2 screenPoint);

  // Whether the device reports the network as reachable.
  static bool CheckInternet();

  // A new list with the elements of `list` in random order; `list` ends empty.
  template <class T>
  static std::vector<T> ShuffleList(std::vector<T>& list) {
    std::vector<T> out;
    out.reserve(list.size());
    while (!list.empty()) {
      const auto i = static_cast<size_t>(eng::Random::Range(0, static_cast<int>(list.size())));
      out.push_back(std::move(list[i]));
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
  }
};
