#pragma once
// What an item costs: coins or watching a rewarded video. A value of 0 or less is free.
enum class PriceType { Coins = 0, Ads = 1 };

struct Price {
  PriceType type = PriceType::Coins;
  int value = 0;

  bool IsFree() const { return value <= 0; }

  template <class V>
  void Visit(V& v) {
    v("type", type);
    v("value", value);
  }
};
