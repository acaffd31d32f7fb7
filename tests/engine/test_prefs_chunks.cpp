#include "engine/prefs_chunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace pc = eng::prefs_chunks;

namespace {

// Looks like a saved board: a head, then undo snapshots that differ only a little.
std::string Snapshot(int n) {
  std::string s = "{\"score\":" + std::to_string(4000 + n * 7) + ",\"field\":[";
  for (int c = 0; c < 25; ++c) s += std::to_string((c * 3 + n) % 9) + (c < 24 ? "," : "");
  return s + "],\"nextBricks\":[" + std::to_string(n % 6 + 1) + "]}";
}
std::string Board(int first, int last, int head = 0) {
  std::string s = "{\"score\":" + std::to_string(9000 + head) + ",\"fieldSaves\":[";
  for (int n = first; n < last; ++n) s += Snapshot(n) + (n + 1 < last ? "," : "");
  return s + "],\"stars\":" + std::to_string(head % 10) + "}";
}

using Rows = std::map<int64_t, std::string>;

Rows RowsOf(const std::string& text, const std::vector<pc::Piece>& pieces) {
  Rows rows;
  for (const pc::Piece& p : pieces) rows[p.ord] = text.substr(p.off, p.len);
  return rows;
}

// What the store does with a plan: the rows it leaves must read back as the new text, and the
// pieces must be the ones a fresh cut of that text makes.
void ExpectPlanHolds(const std::string& prev, const std::vector<pc::Piece>& old, const std::string& next,
                     const pc::Plan& plan, const std::string& what) {
  Rows rows = RowsOf(prev, old);
  if (plan.fresh) rows.clear();
  for (int64_t ord : plan.drop) EXPECT_EQ(rows.erase(ord), 1u) << what << ": dropped a row that is not there";
  for (uint32_t i : plan.put) {
    ASSERT_LT(i, plan.pieces.size()) << what;
    rows[plan.pieces[i].ord] = next.substr(plan.pieces[i].off, plan.pieces[i].len);
  }
  std::string joined;
  for (const auto& [ord, data] : rows) joined += data;
  EXPECT_EQ(joined, next) << what;
  ASSERT_EQ(rows.size(), plan.pieces.size()) << what;
  size_t at = 0;
  auto row = rows.begin();
  for (const pc::Piece& p : plan.pieces) {
    EXPECT_EQ(p.off, at) << what;
    EXPECT_EQ(row->first, p.ord) << what;
    at += p.len;
    ++row;
  }
  const pc::Plan fresh = pc::Fresh(next);
  ASSERT_EQ(fresh.pieces.size(), plan.pieces.size()) << what << ": not the cuts of a fresh write";
  for (size_t i = 0; i < fresh.pieces.size(); ++i) {
    EXPECT_EQ(fresh.pieces[i].off, plan.pieces[i].off) << what << " piece " << i;
    EXPECT_EQ(fresh.pieces[i].len, plan.pieces[i].len) << what << " piece " << i;
  }
}

TEST(PrefsChunks, CutsFallWithinTheirBoundsAndDependOnlyOnTheBytesBefore) {
  const std::string text = Board(0, 100);
  const pc::Plan plan = pc::Fresh(text);
  ASSERT_GT(plan.pieces.size(), 10u);
  for (size_t i = 0; i + 1 < plan.pieces.size(); ++i) {
    EXPECT_GT(plan.pieces[i].len, pc::kMin);
    EXPECT_LE(plan.pieces[i].len, pc::kMax);
    // whatever follows a cut, the piece before it is cut the same
    const size_t end = plan.pieces[i].off + plan.pieces[i].len;
    EXPECT_EQ(pc::Cut(text.substr(0, end) + "tail that differs" + text.substr(end), plan.pieces[i].off), end);
  }
}

// Each edit keeps every row that lies well away from it, and the rows left read as the new text.
TEST(PrefsChunks, AnEditRewritesOnlyThePiecesNearIt) {
  const std::string base = Board(0, 100);
  const size_t mid = base.size() / 2;
  struct Case {
    const char* name;
    size_t from, to;  // bytes of base the edit touches
    std::function<std::string(std::string)> edit;
  } cases[] = {
      {"a digit at the start", 10, 11, [](std::string s) { s[10] = '7'; return s; }},
      {"bytes put in at the start", 0, 1, [](std::string s) { return "{\"new\":1," + s.substr(1); }},
      {"bytes taken out at the start", 1, 40, [](std::string s) { return s.erase(1, 39); }},
      {"a digit in the middle", mid, mid + 1, [mid](std::string s) { s[mid] = s[mid] == '1' ? '2' : '1'; return s; }},
      {"a snapshot put in the middle", mid, mid,
       [mid](std::string s) { return s.insert(s.find('{', mid), Snapshot(500) + ","); }},
      {"bytes taken out in the middle", mid, mid + 700, [mid](std::string s) { return s.erase(mid, 700); }},
      {"a digit at the end", base.size() - 2, base.size() - 1,
       [](std::string s) { s[s.size() - 2] = '9'; return s; }},
      {"a snapshot added at the end", base.size() - 12, base.size(),
       [](std::string) { return Board(0, 101); }},
      {"bytes added after the end", base.size() - 1, base.size(), [](std::string s) { return s + ",\"more\":[1,2]"; }},
      {"grown by half", base.size() - 12, base.size(), [](std::string) { return Board(0, 150); }},
      {"the end cut off", 6000, base.size(), [](std::string s) { return s.substr(0, 6000); }},
      {"nothing", base.size(), base.size(), [](std::string s) { return s; }},
  };
  const pc::Plan first = pc::Fresh(base);
  for (const Case& c : cases) {
    const std::string next = c.edit(base);
    const pc::Plan plan = pc::Replan(base, first.pieces, next);
    ExpectPlanHolds(base, first.pieces, next, plan, c.name);
    EXPECT_FALSE(plan.fresh) << c.name;
    std::set<int64_t> written;
    for (uint32_t i : plan.put) written.insert(plan.pieces[i].ord);
    std::set<int64_t> kept;
    for (const pc::Piece& p : plan.pieces)
      if (!written.count(p.ord)) kept.insert(p.ord);
    for (const pc::Piece& p : first.pieces) {
      const bool before = p.off + p.len <= c.from;
      const bool wellAfter = p.off >= c.to + 2 * pc::kMax && c.to < base.size();
      if (before || wellAfter) EXPECT_TRUE(kept.count(p.ord)) << c.name << ": rewrote the piece at " << p.off;
    }
    if (next == base) EXPECT_TRUE(plan.put.empty() && plan.drop.empty()) << c.name;
  }
}

// A game's run of saves: the head changes, a snapshot is added, the oldest dropped past a
// hundred, now and then an undo or a burst of edits at one place. Each plan is made from the
// last one, never from a fresh cut, so a fault that builds up shows.
TEST(PrefsChunks, ALongRunOfEditsKeepsTheRowsRightAndTheCutsFresh) {
  std::mt19937 rng(23);
  int first = 0, last = 60;
  std::string text = Board(first, last);
  std::vector<pc::Piece> pieces = pc::Fresh(text).pieces;
  std::string spot;  // grows at one place, so the room between two ords runs out
  for (int move = 1; move <= 400; ++move) {
    const int kind = static_cast<int>(rng() % 10);
    if (kind < 6) {
      ++last;
      if (last - first > 100) ++first;
    } else if (kind < 8 && last - first > 1) {
      --last;  // undo
    }
    if (move % 50 == 0) spot.clear();
    spot += std::string(1 + rng() % 40, static_cast<char>('a' + move % 26));
    std::string next = Board(first, last, move);
    next.insert(next.size() / 3, spot);
    const pc::Plan plan = pc::Replan(text, pieces, next);
    ExpectPlanHolds(text, pieces, next, plan, "move " + std::to_string(move));
    if (HasFailure()) return;
    text = next;
    pieces = plan.pieces;
  }
}

}  // namespace
