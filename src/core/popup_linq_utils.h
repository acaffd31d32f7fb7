#pragma once
// Small query helpers over lists, in the style of the sequence operators the popups were
// written with. Random picks draw from the game's one random source, so a seeded run repeats.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/random.h"

namespace popupLinqUtils {

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<eng::Ref<T>> : std::true_type {};

// Null, or a handle on a destroyed object.
template <class T>
bool IsNull(const T& v) {
  if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
    return v == nullptr;
  } else if constexpr (IsRef<T>::value) {
    return !v;
  } else if constexpr (requires { v == nullptr; }) {
    return v == nullptr;
  } else {
    return false;
  }
}
}  // namespace detail

template <class T>
T Addd(std::vector<T>& list, T item) {
  list.push_back(item);
  return item;
}

template <class T>
bool AllNull(const std::vector<T>& sequence) {
  return std::all_of(sequence.begin(), sequence.end(), [](const T& v) { return detail::IsNull(v); });
}

// The first element of each key, in order.
template <class T, class KeySelector>
std::vector<T> DistinctBy(const std::vector<T>& source, KeySelector keySelector) {
  using K = std::decay_t<std::invoke_result_t<KeySelector, const T&>>;
  std::vector<K> seen;
  std::vector<T> out;
  for (const T& e : source) {
    K key = keySelector(e);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(std::move(key));
    out.push_back(e);
  }
  return out;
}

template <class T>
T ElementAtOrDefault(const std::vector<T>& list, int index, T fallback) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : fallback;
}

// Runs `action` on a copy of the list, so the action may change the list; returns the list.
template <class Seq, class Action>
Seq& ForEachY(Seq& sequence, Action action) {
  std::vector<typename Seq::value_type> copy(sequence.begin(), sequence.end());
  for (auto& e : copy) action(e);
  return sequence;
}

template <class Seq>
bool InsideBounds(const Seq& sequence, int index) {
  return index >= 0 && index < static_cast<int>(std::size(sequence));
}

// One element picked uniformly; an empty list is logged and gives T{}.
template <class T>
T NextRandom(const std::vector<T>& source) {
  if (source.empty()) {
    eng::Debug::LogError("[popupLinqUtils] NextRandom of an empty list");
    return T{};
  }
  return source[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(source.size())))];
}

// The elements ordered by a random key each; equal keys keep their order.
template <class T>
std::vector<T> Randomize(const std::vector<T>& source) {
  std::vector<std::pair<int, size_t>> keys;
  keys.reserve(source.size());
  for (size_t i = 0; i < source.size(); ++i)
    keys.emplace_back(eng::Random::Range(0, std::numeric_limits<int>::max()), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> out;
  out.reserve(source.size());
  for (const auto& k : keys) out.push_back(source[k.second]);
  return out;
}

// Every element once, in an order of random picks.
template <class T>
std::vector<T> SelectRandom(const std::vector<T>& source) {
  std::vector<T> rest = source;
  std::vector<T> out;
  out.reserve(source.size());
  while (!rest.empty()) {
    const auto i = static_cast<size_t>(eng::Random::Range(0, static_cast<int>(rest.size())));
    out.push_back(std::move(rest[i]));
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return out;
}

template <class T>
T TryGetElement(const std::vector<T>& sequence, int index, T ifnull) {
  return index >= 0 && index < static_cast<int>(sequence.size()) ? sequence[static_cast<size_t>(index)] : ifnull;
}

template <class T>
std::vector<T> WhereNotNull(const std::vector<T>& sequence) {
  std::vector<T> out;
  for (const T& e : sequence)
    if (!detail::IsNull(e)) out.push_back(e);
  return out;
}

}  // namespace popupLinqUtils
