#include "engine/prefs_chunks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

namespace eng::prefs_chunks {
namespace {

constexpr std::array<uint64_t, 256> MakeGear() {
  std::array<uint64_t, 256> g{};
  uint64_t x = 0x6d65726765626f61ull;
  for (auto& v : g) {  // splitmix64
    x += 0x9e3779b97f4a7c15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    v = z ^ (z >> 31);
  }
  return g;
}
constexpr std::array<uint64_t, 256> kGear = MakeGear();

// Room left between the ords of pieces written together.
constexpr int64_t kGap = int64_t(1) << 32;
// How many old pieces ahead a match is looked for (whole pieces dropped from the text).
constexpr size_t kLookAhead = 8;

}  // namespace

size_t Cut(std::string_view text, size_t from) {
  const size_t rest = text.size() - from;
  if (rest <= kMin) return text.size();
  const size_t limit = std::min(rest, kMax);
  const auto* d = reinterpret_cast<const unsigned char*>(text.data() + from);
  // the hash at a byte depends on the 64 bytes up to it only, so it is warmed on those
  uint64_t h = 0;
  size_t i = kMin - 64;
  for (; i < kMin; ++i) h = (h << 1) + kGear[d[i]];
  for (; i < limit; ++i) {
    h = (h << 1) + kGear[d[i]];
    if ((h >> 56) == 0) return from + i + 1;
  }
  return from + limit;
}

Plan Fresh(std::string_view text) {
  Plan plan;
  plan.fresh = true;
  int64_t ord = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t end = Cut(text, at);
    ord += kGap;
    plan.put.push_back(static_cast<uint32_t>(plan.pieces.size()));
    plan.pieces.push_back({ord, static_cast<uint32_t>(at), static_cast<uint32_t>(end - at)});
    at = end;
  }
  return plan;
}

Plan Replan(std::string_view prev, const std::vector<Piece>& old, std::string_view next) {
  Plan plan;
  const size_t n = next.size();
  const size_t m = old.size();
  // An old piece is kept where the new text has its very bytes at a cut. Its end is a cut of the
  // new text too, since a cut depends only on the bytes before it; except for the old last piece,
  // which ended with its text.
  auto same = [&](size_t k, size_t at) {
    const Piece& q = old[k];
    if (q.len > n - at) return false;
    if (k + 1 == m && at + q.len != n) return false;
    return std::memcmp(next.data() + at, prev.data() + q.off, q.len) == 0;
  };

  std::optional<int64_t> lo;     // ord of the last kept piece
  std::vector<Piece> made;       // new pieces since then
  std::vector<int64_t> freed;    // ords of the old pieces between
  // Gives the new pieces of a gap the freed ords first (a piece changed in place keeps its row),
  // then fresh ones between their neighbours; false when there is no room left.
  auto closeGap = [&](std::optional<int64_t> hi) {
    const size_t reuse = std::min(made.size(), freed.size());
    for (size_t i = 0; i < reuse; ++i) made[i].ord = freed[i];
    plan.drop.insert(plan.drop.end(), freed.begin() + static_cast<std::ptrdiff_t>(reuse), freed.end());
    const std::optional<int64_t> from = reuse ? std::optional<int64_t>(freed[reuse - 1]) : lo;
    const int64_t rest = static_cast<int64_t>(made.size() - reuse);
    if (rest > 0) {
      constexpr int64_t kEdge = std::numeric_limits<int64_t>::max() / 2;
      for (int64_t i = 0; i < rest; ++i) {
        int64_t ord;
        if (from && hi) {
          const int64_t step = (*hi - *from) / (rest + 1);
          if (step < 1) return false;
          ord = *from + step * (i + 1);
        } else if (from) {
          if (*from > kEdge) return false;
          ord = *from + kGap * (i + 1);
        } else if (hi) {
          if (*hi < -kEdge) return false;
          ord = *hi - kGap * (rest - i);
        } else {
          ord = kGap * (i + 1);
        }
        made[reuse + static_cast<size_t>(i)].ord = ord;
      }
    }
    for (const Piece& p : made) {
      plan.put.push_back(static_cast<uint32_t>(plan.pieces.size()));
      plan.pieces.push_back(p);
    }
    made.clear();
    freed.clear();
    return true;
  };

  size_t j = 0;
  for (size_t at = 0; at < n;) {
    size_t k = m;
    for (size_t t = j; t < m && t < j + kLookAhead; ++t)
      if (same(t, at)) {
        k = t;
        break;
      }
    if (k < m) {
      for (size_t t = j; t < k; ++t) freed.push_back(old[t].ord);
      if (!closeGap(old[k].ord)) return Fresh(next);
      Piece kept = old[k];
      kept.off = static_cast<uint32_t>(at);
      plan.pieces.push_back(kept);
      lo = kept.ord;
      at += kept.len;
      j = k + 1;
      continue;
    }
    const size_t end = Cut(next, at);
    made.push_back({0, static_cast<uint32_t>(at), static_cast<uint32_t>(end - at)});
    at = end;
  }
  for (size_t t = j; t < m; ++t) freed.push_back(old[t].ord);
  if (!closeGap(std::nullopt)) return Fresh(next);
  return plan;
}

}  // namespace eng::prefs_chunks
